"""The driving scene's canvas: the in-play buttons and pedals, the overlays and banners, the panels
(pause, level complete, game over), the tutorial, the readouts, the hitch notices and the
PlayHandler that runs a level, laid out in reference pixels with the menu's widgets."""

import ui_widgets
from content import LEVELS, LINKS, TRAILERS, TRUCKS
from scene_nodes import mat, node
from ui_widgets import (BOTTOM, BOTTOM_LEFT, BOTTOM_RIGHT, BUTTON_BORDER, BUTTON_FACE, CENTRE, TOP, TOP_LEFT,
    TOP_RIGHT, anchored, card, icon, image, rect, shares_spot, stretched, text)
from playground_paths import CANVAS, HANDLER, HITCH_NOTICES, trailer_path, truck_path


def call(method, arg=None):
    binding = {"target": HANDLER, "type": "PlayHandler", "method": method}
    if arg is not None:
        binding["arg"] = arg
    return binding


def sound():
    return call("OnButtonSound")


def play(name_arg, click=True):
    """The in-play dispatcher binding of a button name, after the click where a player expects one."""
    return ([sound()] if click else []) + [call("OnPlayUiButtons", name_arg)]


def button(name, x, y, w, h, label, bindings, kind="", active=True, size=40, children=None, picture=None,
           label_rect=None):
    return ui_widgets.button(name, x, y, w, h, label, bindings, kind, active, children, size, picture=picture,
                             label_rect=label_rect)


PEDAL_TINTS = {"Throttle": [0.16, 0.52, 0.24, 0.85], "Brake": [0.7, 0.14, 0.12, 0.85],
               "Handbrake": [0.82, 0.46, 0.08, 0.85], "Hitch": [0.55, 0.45, 0.05, 0.85]}


def pedal(name, x, y, w, h, control, label=None, picture=None):
    return {
        "name": name,
        "components": [
            rect(x, y, w, h),
            {"type": "Image", "SpriteName": BUTTON_FACE, "RaycastTarget": True, "Border": BUTTON_BORDER * 1.5,
             "Tint": PEDAL_TINTS.get(control, [0.14, 0.34, 0.6, 0.85])},
            {"type": "DrivingControl", "Control": control},
        ],
        "children": [icon(picture, w, h, min(w, h) * 0.6)] if picture else [text("Label", 0, 0, w, h, label, 36)],
    }


def pause_button():
    # The back key, a pad's Start and the window losing the focus press it as a tap would, so the
    # level pauses only while its button shows (not during the opening, a panel or the pause).
    pause = button("PauseBtn", 40, 40, 140, 140, "", play("OnPauseClick"), picture=icon("ui/icon_pause", 140, 140, 96))
    pause["components"].append({"type": "ButtonShortcut", "Back": True, "Pause": True, "FocusLost": True})
    return pause


def panel(name, title, picture, children, height=720):
    # A dimmed backdrop that takes the clicks meant for the game beneath while a panel is up; the
    # card's picture stands over its top edge.
    return stretched(image(name, 0, 0, 1920, 1080, "", [0, 0, 0, 0.7], raycast=True, active=False,
                           children=[anchored(child, CENTRE) for child in
                                     [card("Card", 560, 180, 800, height, [0.12, 0.14, 0.18, 0.95], border=40),
                                      image("Icon", 900, 110, 120, 120, picture),
                                      text("Title", 560, 220, 800, 100, title, 72)] + children]))


def banner(name, y, message, active=False, h=110):
    return anchored(card(name, 560, y, 800, h, [0.1, 0.1, 0.1, 0.85], active=active,
                          children=[text("Message", 20, 10, 760, h - 20, message, 40)]), TOP)


def screen_buttons():
    # Off until the opening routine: while this layer is up the level is in play.
    controls = shares_spot(
        "Steering",
        # The arrows steer at the start; the steering wheel waits for "ChangeControl". Each sits in the
        # bottom-left corner for the left thumb, its buttons placed within it.
        anchored({"name": "ArrowsControl", "components": [rect(40, 800, 520, 240)],
                  "children": [pedal("Left", 20, 20, 200, 200, "Left", picture="ui/icon_left"),
                               pedal("Right", 280, 20, 200, 200, "Right", picture="ui/icon_right")]}, BOTTOM_LEFT),
        anchored({"name": "SteeringControl", "active": False, "components": [rect(60, 700, 360, 360)],
                  "children": [{"name": "Wheel", "components": [
                      rect(10, 10, 340, 340),
                      {"type": "Image", "SpriteName": "ui/steering_wheel", "RaycastTarget": True,
                       "Tint": [1, 1, 1, 0.92]},
                      {"type": "SteeringWheel", "MaxAngle": 270, "ReturnSpeed": 360}],
                      # The wheel is drawn turned as it steers: the spoke at the top shows how far.
                      "children": [image("Spoke", 155, 4, 30, 44, BUTTON_FACE, [1, 0.78, 0.2, 1], border=12),
                                   image("Hub", 120, 120, 100, 100, "ui/steering_hub")]}]},
                 BOTTOM_LEFT),
    ) + [
        # The pedals under the right thumb.
        anchored(pedal("Throttle", 1660, 780, 220, 260, "Throttle", "Go"), BOTTOM_RIGHT),
        anchored(pedal("Brake", 1420, 840, 200, 200, "Brake", "Brake"), BOTTOM_RIGHT),
        anchored(pedal("Handbrake", 1420, 620, 200, 180, "Handbrake", "Park"), BOTTOM_RIGHT),
        anchored(pedal("Hitch", 1660, 580, 220, 160, "Hitch", "Hitch"), BOTTOM_RIGHT),
    ]
    buttons = [
        pause_button(),
        anchored(button("HornBtn", 1560, 40, 140, 140, "", play("OnHorn", click=False),
                        picture=icon("ui/icon_horn", 140, 140, 96)), TOP_RIGHT),
        anchored(button("CameraBtn", 1740, 40, 140, 140, "", play("CameraCounter"),
                        picture=icon("ui/icon_camera", 140, 140, 96)), TOP_RIGHT),
    ] + shares_spot(
        # One of the two shows: the button for the control scheme not in use.
        "ControlScheme",
        anchored(button("ArrowB", 40, 560, 180, 110, "Arrows", play("ChangeControl"), active=False, size=30,
                        picture=icon("ui/icon_arrows", 180, 110, 70, x=10), label_rect=(70, 0, 110, 110)), BOTTOM_LEFT),
        anchored(button("SteerB", 40, 560, 180, 110, "Wheel", play("ChangeControl"), size=30,
                        picture=icon("ui/icon_wheel", 180, 110, 70, x=10), label_rect=(70, 0, 110, 110)), BOTTOM_LEFT),
    )
    return stretched({"name": "ScreenButtons", "active": False, "components": [rect(0, 0, 1920, 1080)],
                      "children": [level_caption(), target_pointer()] + controls + buttons})


def parking_indicator():
    return anchored(card("ParkingImage", 1460, 220, 420, 130, [0.05, 0.3, 0.1, 0.85], active=False,
                 children=[text("Caption", 20, 10, 380, 50, "Parking", 36),
                           card("ParkingFillBack", 20, 70, 380, 40, [0, 0, 0, 0.6], border=20),
                           # Empty at load: the world rules raise it inside the target.
                           card("ParkingFillImage", 20, 70, 380, 40, [0.3, 0.9, 0.3, 1], border=20, fill=0)]),
                    TOP_RIGHT)


def pause_panel():
    return panel("PausePanel", "Paused", "ui/icon_pause", [
        button("ResumeBtn", 760, 360, 400, 120, "Resume", [sound(), call("OnResume")], "play"),
        button("RestartBtn", 760, 520, 400, 120, "Restart", [sound(), call("OnRestart")]),
        button("HomeBtn", 760, 680, 400, 120, "Garage", [sound(), call("OnHome")], "home"),
    ], height=680)


def complete_panel():
    return panel("ParkingLevelCompletedanel", "Level complete", "ui/icon_complete", [
        text("RewardLabel", 660, 330, 300, 80, "Reward", 48),
        text("RewardTextOnComplete", 960, 330, 300, 80, "0", 56, [1, 0.85, 0.2, 1]),
        button("NextLevelButton", 760, 440, 400, 120, "Next", [sound(), call("OnNext")], "play"),
        button("RestartBtn", 600, 590, 340, 110, "Replay", [sound(), call("OnRestart")]),
        button("HomeBtn", 980, 590, 340, 110, "Garage", [sound(), call("OnHome")], "home"),
        button("RateUsBtn", 600, 740, 340, 110, "Rate us", [sound(), call("RateUs")]),
        button("MoreGamesBtn", 980, 740, 340, 110, "More games", [sound(), call("MoreGames")]),
    ])


def game_over_panel():
    return panel("GameOverPanel", "Level failed", "ui/icon_failed", [
        # Written by the failure overlay's FailureReasonText as the level fails.
        text("Reason", 600, 320, 720, 80, "", 40, [1, 0.85, 0.2, 1]),
        button("RestartBtn", 760, 420, 400, 120, "Try again", [sound(), call("OnRestart")], "play"),
        button("HomeBtn", 760, 580, 400, 120, "Garage", [sound(), call("OnHome")], "home"),
    ], height=580)


def failure_overlay():
    # Tints the view and takes no clicks; the panels come above it. It is up from the moment the level
    # fails, so it is where the failed panel's reason is written.
    overlay = stretched(image("OverPanel", 0, 0, 1920, 1080, "", [0.5, 0, 0, 0.35], active=False))
    overlay["components"].append({
        "type": "FailureReasonText", "Line": CANVAS + "/GameOverPanel/Reason",
        "FailureZone": "You drove into a failure zone", "Obstacle": "You hit a cone or a barrier",
        "CargoDropped": "The cargo fell off", "Fallen": "The truck rolled over"})
    return overlay


def spinner(name, caption, picture):
    return anchored(card(name, 810, 440, 300, 200, [0, 0, 0, 0.7], active=False,
                         children=[image("Ring", 100, 20, 100, 100, picture),
                                    text("Caption", 0, 130, 300, 60, caption, 36)]), CENTRE)


def tutorial():
    # A card at the left, between the pause button and the control switch, where it hides neither
    # the rig in the middle nor the road ahead of it. A press on it, or Enter (a pad's A: it takes
    # the focus while it shows), dismisses it for good.
    picture = anchored(card("TutorialImg", 40, 210, 600, 305, [0.1, 0.12, 0.16, 0.9], raycast=True,
                            children=[image("Picture", 20, 15, 560, 100, "ui/tutorial"),
                                      text("Text", 20, 125, 560, 120,
                                           "Back up under the trailer to hitch it, then stop with the truck in the green zone. "
                                           "Cones, water and drops end the run.", 30, align="UpperLeft"),
                                      text("Close", 20, 245, 560, 50, "Tap or press Enter to close", 30,
                                           [1, 0.85, 0.2, 1])]), TOP_LEFT)
    picture["components"].append({"type": "Button", "TakesFocus": True, "OnClick": play("OnTutorialClick")})
    return picture


def play_handler():
    c = CANVAS
    fields = {
        "type": "PlayHandler",
        "AttachTruckIns": c + "/AttachTruckIns",
        "ArrowsControl": c + "/ScreenButtons/ArrowsControl",
        "SteeringControl": c + "/ScreenButtons/SteeringControl",
        "DemoCanvas": c + "/DemoCanvas",
        "ScreenButtons": c + "/ScreenButtons",
        "DashBoardCanvas": c + "/DashBoardCanvas",
        "DragPanel": c + "/DragPanel",
        "ArrowB": c + "/ScreenButtons/ArrowB",
        "SteerB": c + "/ScreenButtons/SteerB",
        "TutorialImg": c + "/TutorialImg",
        "SkyboxDay": mat("SkyboxDay"),
        "SkyboxNight": mat("SkyboxNight"),
        "GameOverSfx": "/Audio/GameOverSfx",
        "LevelCompleteSfx": "/Audio/LevelCompleteSfx",
        "RewardTextOnComplete": c + "/ParkingLevelCompletedanel/RewardTextOnComplete",
        "PausePanel": c + "/PausePanel",
        "ParkingLevelCompletedanel": c + "/ParkingLevelCompletedanel",
        "GameOverPanel": c + "/GameOverPanel",
        "WaitPanel": c + "/WaitPanel",
        "WaitPanelOver": c + "/WaitPanelOver",
        "OverPanel": c + "/OverPanel",
        "DirecLight": "/DirectionalLight",
        "ParkingEnv": "ParkingEnv",
        "Offroad": "Offroad",
        "AdvanceTruckInterior": "/Interiors/AdvanceTruckInterior",
        "RedTruckInterior": "/Interiors/RedTruckInterior",
        "NextLevelButton": c + "/ParkingLevelCompletedanel/NextLevelButton",
        "ParkingImage": c + "/ParkingImage",
        "Levels": ["/OffroadLevels/Level%d" % level for level in range(1, LEVELS + 1)],
        "ParkingLevels": ["ParkingLevel%d" % level for level in range(1, LEVELS + 1)],
        "Trailers": [trailer_path(t) for t in range(len(TRAILERS))],
        "Night": [0.12, 0.14, 0.28, 1],
        "Day": [0.5, 0.52, 0.56, 1],
        "ParkingFillImage": c + "/ParkingImage/ParkingFillImage",
        "leveltoplay": 0,
        "cameracount": 0,
        "WhichPanelNo": 0,
        "TruckLevels": [truck_path(i) for i in range(len(TRUCKS))],
        "ButtonSound": "/Audio/ButtonSound",
        "HornMusic": "/Audio/HornMusic",
        "NotifiS": "/Audio/NotifiS",
        "TH": None,
        "RateUsLink": LINKS["RateUsLink"],
        "MoreGamesLink": LINKS["MoreGamesLink"],
    }
    return fields


def speed_readout():
    """The player's truck's speed in km/h, kept up to date by its SpeedReadout, with the gear mark
    (D, R or N) at its right."""
    readout = text("Speed", 0, 20, 400, 90, "0", 64)
    readout["components"].append({"type": "SpeedReadout", "Gear": CANVAS + "/DashBoardCanvas/Gear"})
    return readout


def cab_readout():
    """The driver's view's own speed readout, small over the cab's dashboard, while the dashboard
    panel is away (the camera button's first step hides it)."""
    panel = CANVAS + "/CabReadout/Panel"
    speed = text("Speed", 0, 0, 200, 90, "0", 56)
    speed["components"].append({"type": "SpeedReadout", "Gear": panel + "/Gear"})
    readout = anchored(card("Panel", 810, 960, 300, 90, [0, 0, 0, 0.5], active=False,
                             children=[speed, text("Gear", 200, 0, 100, 90, "N", 48, [1, 0.85, 0.2, 1])]), BOTTOM)
    return stretched(node("CabReadout", components=[rect(0, 0, 1920, 1080), {
        "type": "CabReadout", "Interior": "/Interiors/AdvanceTruckInterior", "Dashboard": CANVAS + "/DashBoardCanvas",
        "InPlay": CANVAS + "/ScreenButtons", "Readout": panel}], children=[readout]))


def gear_mark():
    return text("Gear", 300, 25, 80, 80, "N", 56, [1, 0.85, 0.2, 1])


def level_caption():
    """The mode and number of the level in play, between the pause button and the goal banner."""
    caption = text("Caption", 0, 0, 340, 100, "", 40)
    caption["components"].append({"type": "LevelCaption", "OffroadName": "Off-road", "ParkingName": "Parking"})
    return anchored(card("LevelCaption", 200, 40, 340, 100, [0.1, 0.1, 0.1, 0.6], children=[caption]),
                    TOP_LEFT)


def target_pointer():
    """The badge that points to the target and names its distance. It keeps to the middle band of
    the screen, centred on it: below the top row's buttons and the notices under the goal banner,
    above the pedals and the steering."""
    p = CANVAS + "/ScreenButtons/TargetPointer"
    # A stepped triangle of plain bars, laid out by the pointer for the way it points.
    steps = [image("Step%d" % (k + 1), 0, 0, 0, 0, "", [1, 0.85, 0.2, 1]) for k in range(5)]
    badge = card("Badge", 860, 400, 200, 80, [0.05, 0.25, 0.1, 0.75], children=[
        node("Arrow", components=[rect(10, 15, 50, 50)], children=steps),
        text("Distance", 60, 0, 140, 80, "", 40)])
    # The pointer covers the in-play layer: it places the badge on the whole canvas itself.
    return node("TargetPointer", components=[{
        "type": "TargetPointer", "Badge": p + "/Badge", "Arrow": p + "/Badge/Arrow", "Distance": p + "/Badge/Distance",
        "AreaX": 230, "AreaY": 280, "AreaWidth": 1460, "AreaHeight": 290, "Above": 9}], children=[badge])


def canvas():
    return {
        "name": "Canvas",
        "components": [{"type": "Canvas"}, play_handler(), {"type": "ControlSwitch"}],
        # Drawing order: later children are on top. The tutorial card sits where no in-play button
        # is, so it covers none of them while it waits.
        "children": [
            stretched(image("DragPanel", 0, 0, 1920, 1080, "", [1, 1, 1, 0], raycast=True)),
            anchored(card("DashBoardCanvas", 760, 900, 400, 170, [0, 0, 0, 0.5],
                           children=[speed_readout(), gear_mark(), text("Unit", 0, 110, 400, 50, "km/h", 32)]), BOTTOM),
            screen_buttons(),
            cab_readout(),
            anchored(card("DemoCanvas", 560, 40, 800, 100, [0.1, 0.1, 0.1, 0.6], active=False,
                           children=[text("Goal", 20, 10, 760, 80, "Stop the truck in the green zone", 40)]), TOP),
            tutorial(),
            banner("AttachTruckIns", 160, "Back up slowly under the trailer to hitch it"),
            hitch_notices(),
            parking_indicator(),
            failure_overlay(),
            spinner("WaitPanelOver", "Level failed", "ui/icon_failed"),
            spinner("WaitPanel", "Please wait", "ui/spinner"),
            pause_panel(),
            complete_panel(),
            game_over_panel(),
        ],
    }


def hitch_notices():
    # In the hitch instruction's place, which the hitch takes down for good.
    return node("HitchNotices", components=[{
        "type": "HitchNotice", "HitchedNotice": HITCH_NOTICES + "/Hitched", "UnhitchedNotice": HITCH_NOTICES + "/Unhitched",
        "HitchSound": "/Audio/HitchClick", "Instruction": CANVAS + "/AttachTruckIns"}],
        children=[banner("Hitched", 160, "Trailer hitched"), banner("Unhitched", 160, "Trailer unhitched")])
