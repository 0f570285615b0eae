"""The content every generator reads: the trucks, trailers and cargos of the showroom, the number
of levels, and the rigs' geometry (their builds, the hitch points, the parking sensors and the
target round them). The menu, the driving scene and the models all take their figures from here, so
the two scenes agree on the indices and a model always sits on the collider it dresses. It imports
no other tool."""


# Content of the showroom. Trucks 1 and 2 take no trailer.
TRUCKS = [
    {"name": "Rook 4x2", "power": 320, "speed": 95, "trailer": True, "paint": [0.85, 0.15, 0.12, 1]},
    {"name": "Tipper T6", "power": 280, "speed": 85, "trailer": False, "paint": [0.95, 0.7, 0.1, 1]},
    {"name": "Wrecker W2", "power": 300, "speed": 90, "trailer": False, "paint": [0.2, 0.2, 0.22, 1]},
    {"name": "Hauler H8", "power": 420, "speed": 100, "trailer": True, "paint": [0.1, 0.35, 0.8, 1]},
    {"name": "Ridge 6x4", "power": 510, "speed": 105, "trailer": True, "paint": [0.15, 0.55, 0.25, 1]},
    {"name": "Titan X", "power": 640, "speed": 110, "trailer": True, "paint": [0.9, 0.9, 0.92, 1]},
]
# The trailers' names and what each is built to carry; their cards give their length and axles from
# TRAILER_BUILD below, the driving scene's builds, so the card says what the player will tow.
TRAILERS = [
    {"name": "Flatbed", "carries": "Carries open loads"},
    {"name": "Lowboy", "carries": "Carries tall loads"},
    {"name": "Curtain box", "carries": "Carries dry goods"},
    {"name": "Container", "carries": "Carries long loads"},
    {"name": "Tanker", "carries": "Carries in its tank"},
]
# Cargo index, name and the reward paid per completed level: harder loads pay more.
CARGOS = [("Timber logs", 250), ("Crates", 400), ("Steel pipes", 600), ("Transformer", 900)]
LEVELS = 16

# The store's pages, which the menu's buttons and the driving scene's panels open.
LINKS = {
    "MoreGamesLink": "https://play.google.com/store/apps/developer?id=Haulage+Games",
    "RateUsLink": "market://details?id=com.haulage.garage",
    "StoreListingLink": "https://play.google.com/store/apps/details?id=com.haulage.quellmoor",
    "PrivacyPolicyLink": "https://haulage-games.example.com/privacy",
}

NO_TRAILER = {i for i, t in enumerate(TRUCKS) if not t["trailer"]}

# The fifth wheel of every truck and the kingpin of every trailer sit at the same place in their
# own frames, so one trailer marker per level fits all trucks: a hitched trailer's origin is 6.1 m
# behind its truck's.
COUPLING = [0, 1.2, -1.6]
KINGPIN = [0, 1.2, 4.5]
HITCH_GAP = 1.5  # metres the truck reverses to hitch at the start
TRAILER_START_Z = COUPLING[2] - HITCH_GAP - KINGPIN[2]
TRAILER_FRONT = 5.5  # the deck's front edge in the trailer's frame, 1 m ahead of the kingpin
TRUCK_WIDTH = 2.5
TRAILER_WIDTH = 2.55

# Parking needs a stop. Each body shows the target volumes one small sensor, at its hitch point
# (the truck's coupling, the trailer's kingpin: one place on a hitched rig, whatever its trucks and
# trailer), on a collision layer of its own that sees the targets' layer alone; the targets see
# that layer alone, so none of the bodies' other colliders reach the target's rules, while failure
# volumes and obstacles stay on the default layers and see the whole body. A target is a box of
# PARK_TOLERANCE either way round the place where the hitch point stands when the rig is parked: a
# pass through it at 10 km/h is over long before the gauge (0.005 a report, two reports a step
# from a hitched rig, 0.99 completes) fills, while standing in it fills the gauge in 2 s with a
# trailer and 4 s without.
SENSOR_LAYER = 1
TARGET_LAYER = 2
SENSOR_RADIUS = 0.2
PARK_TOLERANCE = 1.5


# Physical specs in keeping with the menu's showroom (name, power, top speed): the engine's pull is
# 125 N per horsepower, the reverse pull 2.5 N per kilogram (every truck backs under its trailer
# at the same walking pace), top speed from the menu's figure. Axles are z positions of wheel
# pairs; "front"/"rear" are the extents of the solid chassis. The cab's back stays ahead of
# z = 1.4 and the chassis behind the coupling below 1.1 m, so every truck fits under every
# trailer's nose.
TRUCK_BUILD = [
    {  # Rook 4x2: the all-round tractor
        "mass": 8000, "com": [0, 1.3, 0.4], "steer": [2.6], "drive": [-1.1, -2.4], "radius": 0.5,
        "front": 3.5, "rear": -3.0, "cab": [1.5, 3.5, 2.2], "roof": 3.0, "stacks": True,
    },
    {  # Tipper T6: a rigid tipper with its bed over the rear axles
        "mass": 9500, "com": [0, 1.4, 0.2], "steer": [2.9], "drive": [-1.2, -2.5], "radius": 0.5,
        "front": 3.8, "rear": -3.6, "cab": [1.6, 3.8, 2.1], "roof": 3.0, "bed": [-3.6, 1.3],
    },
    {  # Wrecker W2: two axles and a boom
        "mass": 7000, "com": [0, 1.2, 0.5], "steer": [2.6], "drive": [-2.0], "radius": 0.5,
        "front": 3.5, "rear": -3.6, "cab": [1.5, 3.5, 2.0], "roof": 2.9, "boom": True,
    },
    {  # Hauler H8: long wheelbase, high sleeper cab
        "mass": 9000, "com": [0, 1.35, 0.6], "steer": [3.1], "drive": [-1.1, -2.4], "radius": 0.5,
        "front": 4.0, "rear": -3.0, "cab": [1.8, 4.0, 2.6], "roof": 3.4, "stacks": True,
    },
    {  # Ridge 6x4: off-road tractor on big tyres
        "mass": 9500, "com": [0, 1.4, 0.5], "steer": [2.8], "drive": [-1.1, -2.4], "radius": 0.55,
        "front": 3.8, "rear": -3.0, "cab": [1.6, 3.8, 2.3], "roof": 3.2, "bullbar": True,
    },
    {  # Titan X: the heavy tractor, three driven axles
        "mass": 11000, "com": [0, 1.4, -0.3], "steer": [3.4], "drive": [-0.9, -2.1, -3.3],
        "radius": 0.55, "front": 4.5, "rear": -3.4, "cab": [2.0, 4.5, 2.6], "roof": 3.4,
        "stacks": True, "bullbar": True,
    },
]

# Trailers: the deck runs from TRAILER_FRONT back `length` metres; `decks` are (front z, rear z,
# bottom y, top y) of the solid parts, the nose over the truck at least 1.3 m up; `axles` carry the
# wheels. The longest is the hardest to take through a bend.
TRAILER_BUILD = [
    {"length": 11.3, "mass": 10000, "decks": [(5.5, -5.8, 1.3, 1.7)], "axles": [-3.6, -4.9],
     "radius": 0.5},
    {"length": 13.0, "mass": 11000, "decks": [(5.5, 2.3, 1.3, 1.9), (2.3, -7.5, 0.95, 1.3)],
     "axles": [-4.3, -5.5, -6.7], "radius": 0.45},
    {"length": 14.0, "mass": 10500, "decks": [(5.5, 1.5, 1.3, 1.75), (1.5, -8.5, 1.0, 1.4)],
     "axles": [-5.6, -6.9], "radius": 0.5},
    {"length": 16.0, "mass": 12000, "decks": [(5.5, -10.5, 1.3, 1.65)], "axles": [-7.3, -8.5, -9.7],
     "radius": 0.5},
    {"length": 14.5, "mass": 15000, "decks": [(5.5, 2.3, 1.3, 1.9), (2.3, -9.0, 1.0, 1.45)],
     "axles": [-4.4, -5.6, -6.8, -8.0], "radius": 0.45},
]
for _t in TRAILER_BUILD:
    assert abs(_t["decks"][0][0] - TRAILER_FRONT) < 1e-9 and abs(_t["decks"][-1][1] - (TRAILER_FRONT - _t["length"])) < 1e-9

# Metres from a truck's coupling to its bumper and to its tail, shortest and longest of all trucks;
# and from a trailer's kingpin to its tail, the longest.
TRUCK_NOSE = (min(b["front"] + 0.3 for b in TRUCK_BUILD) - COUPLING[2], max(b["front"] + 0.3 for b in TRUCK_BUILD) - COUPLING[2])
TRUCK_TAIL = (COUPLING[2] - max(b["rear"] for b in TRUCK_BUILD), COUPLING[2] - min(b["rear"] for b in TRUCK_BUILD))
TRAILER_TAIL = max(t["length"] for t in TRAILER_BUILD) - (TRAILER_FRONT - KINGPIN[2])
# Where the target lies, in metres from the road's end: driven in, the longest truck's bumper stops
# 1.5 m short of the end with its hitch point at the target's far side; backed in, the longest
# trailer's tail 1 m short of it with the hitch point at the target's near side.
PARK_SPOT_FORWARD = 1.5 + PARK_TOLERANCE + TRUCK_NOSE[1]
PARK_SPOT_BACKING = 1.0 + PARK_TOLERANCE + TRAILER_TAIL
