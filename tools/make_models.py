"""Writes the game's vehicle, cargo, prop and scenery models under assets/models/.

    tools/make_models.py          write the models
    tools/make_models.py --check  fail if a committed model differs from what this writes

Everything the player looks at in a window is built from unit shapes (see tools/model_kit.py):
the six trucks (each its own cab, colour and kit), their wheels, the five trailers and a model of
each cargo for each trailer (tools/vehicle_models.py), and the props and far scenery of the levels
and the garage (tools/scenery_models.py). The sizes come from tools/content.py, which the driving
scene's script reads too, so a model always sits on the collider it dresses; the models themselves
are only looks: nothing here reaches the physics."""

import argparse
import sys

from model_kit import remove, stale_files, write_all
from content import CARGOS, TRAILERS, TRAILER_BUILD, TRUCKS, TRUCK_BUILD
from model_palette import BASE
from vehicle_models import (TRAILER_STYLE, TRAILER_WHEEL, TRUCK_STYLE, TRUCK_WHEEL, cargo, trailer,
    trailer_lamps, truck, truck_lamps, wheel)
from scenery_models import (LAMP_POSTS, barrel, city_windows, cone, depot_yard, fan, farm, garage,
    garage_lamps, horizon_city, horizon_hills, lot_surface, moon, parked_car, rock, street_lamp_heads,
    street_lamp_posts, tree, turntable, unit_stripes, wall_block)


def all_models():
    models = {}
    for i in range(len(TRUCKS)):
        body = truck(i)
        # The windows on their own, which the driver's view leaves out to see the road through them.
        models["trucks/truck%d_glass" % i] = body.split("glass")
        models["trucks/truck%d" % i] = body
        models["trucks/truck%d_headlamps" % i] = truck_lamps(i)
        models["trucks/truck%d_taillamps" % i] = truck_lamps(i, tail=True)
        models[TRUCK_WHEEL % i] = wheel(TRUCK_BUILD[i]["radius"], TRUCK_STYLE[i]["rim"])
    for t in range(len(TRAILERS)):
        models["trailers/trailer%d" % t] = trailer(t)
        models["trailers/trailer%d_taillamps" % t] = trailer_lamps(t)
        models[TRAILER_WHEEL % t] = wheel(TRAILER_BUILD[t]["radius"], "steel")
        for c in range(len(CARGOS)):
            if TRAILER_STYLE[t]["kind"] != "tanker":
                models["cargo/trailer%d_cargo%d" % (t, c)] = cargo(t, c)
    models["props/cone"] = cone()
    models["props/tree_broad"] = tree("broad")
    models["props/tree_pine"] = tree("pine")
    models["props/rock"] = rock()
    models["props/stripes"] = unit_stripes(BASE["red"], BASE["white"], 8)
    models["props/post"] = unit_stripes(BASE["yellow"], BASE["black"], 6, axis=1)
    models["props/parked_car"] = parked_car()
    models["props/crate_wall"] = wall_block()
    models["props/barrel"] = barrel()
    models["garage/hall"] = garage()
    models["garage/turntable"] = turntable()
    models["garage/lamps"] = garage_lamps()
    models["garage/fan"] = fan()
    models["scenery/hills"] = horizon_hills()
    models["scenery/city"] = horizon_city()
    models["scenery/city_windows"] = city_windows()
    models["scenery/farm"] = farm()
    models["scenery/yard"] = depot_yard()
    models["scenery/lot"] = lot_surface()
    models["scenery/lamp_posts"] = street_lamp_posts(LAMP_POSTS)
    models["scenery/lamp_heads"] = street_lamp_heads(LAMP_POSTS)
    models["scenery/moon"] = moon()
    return models


FOLDERS = ("trucks", "trailers", "wheels", "cargo", "props", "garage", "scenery")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail if a committed model differs")
    args = parser.parse_args()
    models = all_models()
    stale = write_all(models, args.check)
    extra = [n for f in FOLDERS for n in stale_files(models, f)]
    if args.check:
        if stale or extra:
            print("models out of date (run tools/make_models.py and commit): " + ", ".join(stale + extra),
                  file=sys.stderr)
            return 1
        print("%d models are up to date" % len(models))
        return 0
    remove(extra)
    print("wrote %d models (%d changed)" % (len(models), len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
