"""Writes scenes/MainMenu.json, the garage menu scene.

The scene is generated because its pages repeat the same button shape dozens of times (level grids,
arrows, setting pairs) and because every reference MainUI takes must name an object path exactly.
Run it from anywhere after changing the content below; commit the JSON it writes with it.

    tools/make_menu_scene.py          write the scene
    tools/make_menu_scene.py --check  regenerate in memory; fail if the committed file differs

Layout is in reference pixels (1920 x 1080, y down); on a screen of another aspect the canvas grows
along one axis and each widget's anchor (anchored(), stretched()) says where it goes. Within a page no two raycast targets overlap,
and notices are banners that do not take clicks, so the visible page's buttons are never covered.
The splash screen takes no clicks either: it is only a picture over the first five seconds, and the
main page beneath it works from the first frame. The loading screen is the one full-screen raycast
target and blocks on purpose: it keeps a second level press from the parking page that stays on
beneath it."""

import argparse
import json
import pathlib
import sys

import vehicle_looks as looks
from content import CARGOS, LEVELS, LINKS, TRAILERS, TRAILER_BUILD, TRUCKS
from ui_widgets import (BOTTOM_LEFT, BOTTOM_RIGHT, CENTRE, LEFT, RIGHT, TOP, TOP_RIGHT, anchored, button, card,
    icon, image, rect, shares_spot, stretched, text)
from menu_desktop_settings import desktop_setting_panel, desktop_settings_component, keys_panel, more_settings_button
from menu_showroom import camera_rig, garage_sign, showroom


CANVAS = "/Canvas"


# The house-ad feeds. The scene names none: the game binary gives the manager its feeds (the bundled
# demo feed under assets/houseads unless its command line names others), and scripts and tests that
# load the scene set their own. A feed in the scene would put the full-screen pop-up over the truck
# page a second after every press of play, in every script that presses it.
HOUSE_AD_FEEDS = {
    "IconAdXmlFileLink": "",
    "PopUpAdXmlFileLink": "",
}
HOUSE_AD_POP_UP = CANVAS + "/HouseAdPopUp"


# Ad-unit id of the rewarded video.
ADS_UNIT_ID = "haulage-garage-rewarded"


def call(method, arg=None, type_name="MainUI", target=CANVAS):
    binding = {"target": target, "type": type_name, "method": method}
    if arg is not None:
        binding["arg"] = arg
    return binding


def click(name_arg, sound=True):
    """The dispatcher binding of a button name, with the click sound first where a player expects it."""
    calls = [call("OnButtonClick", "OnButtonClickSound")] if sound else []
    return calls + [call("OnButtonClick", name_arg)]


def page(name, title, children, active=False, backdrop=0.35):
    # The showroom's pages leave the garage behind them in plain view.
    node = stretched({
        "name": name,
        "components": [rect(0, 0, 1920, 1080)],
        "children": [
            stretched(image("Background", 0, 0, 1920, 1080, "", [1, 1, 1, backdrop])),
            anchored(text("Title", 560, 110, 800, 90, title, 64), TOP),
        ]
        + children,
    })
    if not active:
        node["active"] = False
    return node


def back_button(row):
    return anchored(button("BackBtn", 40, 940, 220, 100, "Back", click(row), "back"), BOTTOM_LEFT)


def arrows(method):
    sound = call("OnButtonClick", "OnButtonClickSound")
    return [
        anchored(button("LeftArrow", 60, 480, 140, 140, "", [sound, call(method, -1)],
                        picture=icon("ui/icon_left", 140, 140, 90)), LEFT),
        anchored(button("RightArrow", 1720, 480, 140, 140, "", [sound, call(method, 1)],
                        picture=icon("ui/icon_right", 140, 140, 90)), RIGHT),
    ]


def notice(name, message):
    # A banner under the header; it takes no clicks, so the page stays usable while it shows.
    return anchored(card(
        name, 560, 210, 800, 140, [0.1, 0.1, 0.1, 0.9], active=False,
        children=[text("Message", 20, 20, 760, 100, message, 40)],
    ), TOP)


def main_panel():
    # The buttons keep to the left and the bottom corners: the middle and the right are the truck's.
    return page(
        "MainPanel", "Haulage Garage",
        [
            anchored(button("PlayBtn", 40, 330, 400, 160, "Play", click("OnMainPlayButton"), "play", size=64),
                     LEFT),
            anchored(button("SettingBtn", 40, 530, 400, 110, "Settings", click("OnSetting")), LEFT),
            anchored(button("WatchAdBtn", 1480, 940, 400, 100, "Watch video +200", click("WatchAdBtn")), BOTTOM_RIGHT),
            anchored(button("MoreGamesBtn", 40, 780, 300, 100, "More games", click("OnMoreGames")), BOTTOM_LEFT),
            anchored(button("RateUsBtn", 40, 900, 300, 100, "Rate us", click("OnRateUS")), BOTTOM_LEFT),
            anchored(button("QuellmoorBtn", 380, 900, 300, 100, "Quellmoor", click("quellmoor")), BOTTOM_LEFT),
            anchored(button("PrivacyPolicyBtn", 1480, 820, 400, 100, "Privacy policy", click("OnPrivacyPolicy"), size=32),
                     BOTTOM_RIGHT),
        ],
        active=True,
    )


def setting_row(label, picture, y, left, right):
    # The button of the state in force is not interactable: it shows as the chosen one.
    def choice(name, x, caption, bindings):
        node = anchored(button(name, x, y, 300, 110, caption, bindings), CENTRE)
        node["components"][2]["MarksChoice"] = True
        return node

    return [anchored(image(label + "Icon", 300, y + 10, 90, 90, picture), CENTRE),
            anchored(text(label + "Label", 400, y, 360, 110, label, 48, align="MiddleLeft"), CENTRE)] + [
        choice(name, x, caption, bindings) for x, (name, caption, bindings) in zip((800, 1140, 1480), left + right)
    ]


def setting_panel():
    quality = [
        (name, caption, [call("OnButtonClick", "OnButtonClickSound"), call("QualitySetting", q)])
        for name, caption, q in (("QualityFastBtn", "Fast", 1), ("QualityNormalBtn", "Normal", 2),
                                 ("QualityAwesomeBtn", "Awesome", 3))
    ]
    return page(
        "SettingPanel", "Settings",
        setting_row("Sound", "ui/icon_sound", 250, [("SoundOnBtn", "On", click("OnSoundOn"))], [("SoundOffBtn", "Off", click("OnSoundOff"))])
        + setting_row("Fog", "ui/icon_fog", 410, [("FogOnBtn", "On", click("FogOn"))], [("FogOffBtn", "Off", click("FogOff"))])
        + setting_row("Night", "ui/icon_night", 570, [("EnvOnBtn", "On", click("OnDayNightSystemOn"))],
                      [("EnvOffBtn", "Off", click("OnDayNightSystemOff"))])
        + setting_row("Graphics", "ui/icon_graphics", 730, quality[:1], quality[1:])
        + [back_button("OnBackFromSetting"), more_settings_button(call("OnButtonClick", "OnButtonClickSound"))],
    )


def spec_card(name, title, lines):
    """A vehicle's card on its showroom page: its name over a few figures, left of the turntable."""
    children = [text("Name", 20, 20, 380, 60, title, 44)] + [
        text(line, 30, 100 + 60 * k, 370, 50, value, 34, align="MiddleLeft") for k, (line, value) in enumerate(lines)
    ]
    return anchored(card(name, 240, 300, 420, 300, [0, 0, 0, 0.6], active=False, children=children),
                    LEFT)


def truck_spec(index, truck):
    return spec_card("TruckSpec%d" % index, truck["name"], [
        ("Power", "Power %d hp" % truck["power"]),
        ("Speed", "Top speed %d km/h" % truck["speed"]),
        ("Trailer", "Takes a trailer" if truck["trailer"] else "Drives solo"),
    ])


def trailer_spec(index, trailer):
    build = TRAILER_BUILD[index]
    return spec_card("TrailerSpec%d" % index, trailer["name"], [
        ("Length", "Length %.1f m" % build["length"]),
        ("Axles", "%d axles" % len(build["axles"])),
        ("Carries", trailer["carries"]),
    ])


def spec_cards(specs):
    return stretched({"name": "Specs", "components": [rect(0, 0, 1920, 1080)], "children": specs})


def price_tag(text_name):
    return [
        # The label ends where the figure begins, whatever the figure's length.
        anchored(text("PriceLabel", 1200, 760, 260, 70, "Price", 40, align="MiddleRight"), BOTTOM_RIGHT),
        anchored(text(text_name, 1490, 760, 300, 70, "0", 48, [1, 0.85, 0.2, 1], align="MiddleLeft"), BOTTOM_RIGHT),
    ]


def truck_panel():
    return page(
        "TruckSelectionPanel", "Choose your truck",
        [spec_cards([truck_spec(i, t) for i, t in enumerate(TRUCKS)])]
        + arrows("OnTrucks") + price_tag("TruckPriceText")
        + shares_spot("TruckChoice",
                      anchored(button("PlayButtonTruck", 1480, 860, 400, 140, "Select", click("TruckScrPlayButton"),
                                      "play"), BOTTOM_RIGHT),
                      anchored(button("TruckBuyButton", 1480, 860, 400, 140, "Buy", click("OnBuyTruck"), "buy",
                                      active=False), BOTTOM_RIGHT))
        + [back_button("OnBackButtonTruck")],
        backdrop=0,
    )


def trailer_panel():
    return page(
        "TrailerSelectionPanel", "Choose your trailer",
        [spec_cards([trailer_spec(i, t) for i, t in enumerate(TRAILERS)])]
        + arrows("OnTruckTrailer") + price_tag("TrailerPriceText")
        + shares_spot("TrailerChoice",
                      anchored(button("PlayButtonT", 1480, 860, 400, 140, "Select", click("TrailerScrPlayButton"),
                                      "play"), BOTTOM_RIGHT),
                      anchored(button("TrailerBuyButton", 1480, 860, 400, 140, "Buy", click("OnBuyTrailer"),
                                      "buy", active=False), BOTTOM_RIGHT))
        + [back_button("OnBackButtonT")],
        backdrop=0,
    )


def cargo_panel():
    cargo_buttons = [
        anchored(button("Cargo%d" % i, 160 + i * 420, 720, 360, 160, "%s\nReward %d" % (name, reward),
                        [call("OnSelectTrailerCargo", i), call("CargoReward", reward)], size=32,
                        picture=icon("ui/cargo_%d" % i, 360, 160, 120, x=14, y=20), label_rect=(130, 0, 224, 160)),
                 CENTRE)
        for i, (name, reward) in enumerate(CARGOS)
    ]
    return page(
        "CargoPanel", "Choose your cargo",
        cargo_buttons
        + [
            anchored(button("PlayBtn", 1480, 920, 400, 120, "Next", click("OnPlayButtonCargo"), "play"),
                     BOTTOM_RIGHT),
            back_button("OnBackButtonC"),
        ],
        backdrop=0,
    )


def mode_picture(sprite):
    return image("Picture", 20, 20, 580, 300, sprite)


def mode_panel():
    return page(
        "ModePanel", "Choose a mode",
        [
            anchored(button("OffroadBtn", 260, 340, 620, 420, "Off-road delivery", click("OffroadeMode"), size=56,
                            picture=mode_picture("ui/mode_offroad"), label_rect=(0, 330, 620, 90)), CENTRE),
            anchored(button("ParkingBtn", 1040, 340, 620, 420, "Parking", click("ParkingMode"), size=56,
                            picture=mode_picture("ui/mode_parking"), label_rect=(0, 330, 620, 90)), CENTRE),
            back_button("OnBackButtonM"),
        ],
    )


def level_button(level):
    col, row = (level - 1) % 8, (level - 1) // 8
    # No click sound: a locked level answers nothing at all, its lock mark is the only sign.
    bindings = [call("OnSelectLevel", level)]
    # The lock mark of a level not yet open, and the tick the menu shows on one completed.
    marks = [image("Done", 104, 8, 48, 48, "ui/tick", active=False)]
    if level > 1:
        marks.append(image("Image", 104, 8, 48, 48, "ui/lock"))
    return anchored(button("Level%d" % level, 160 + col * 200, 330 + row * 260, 160, 160, str(level), bindings,
                           children=marks, size=56), CENTRE)


def level_panel(name, title):
    return page(name, title, [level_button(level) for level in range(1, LEVELS + 1)] + [back_button("OnBackButtonL")])


def radial(node):
    node["components"][1]["RadialFill"] = True
    return node


def loading_screen():
    # Drawn over both level pages and a raycast target over the whole screen: the parking page stays
    # on beneath it, and a second level press would start a second count and a second load.
    return stretched(image(
        "Loading", 0, 0, 1920, 1080, "", [0, 0, 0, 1], raycast=True, active=False,
        children=[
            # Empty at load: the count runs 2, 4, ... 100 as the ring fills.
            anchored(radial(image("LoadingCircle", 860, 440, 200, 200, "ui/loading_ring", fill=0)), CENTRE),
            anchored(text("Count", 860, 660, 200, 80, "0", 56), CENTRE),
            anchored(text("Caption", 660, 760, 600, 80, "Loading", 48), CENTRE),
        ],
    ))


def splash_screen():
    # Off in the file: its routine shows it on the first menu of a run only. It takes no clicks, so
    # a press during its five seconds reaches the main page as at any other time.
    return stretched(image(
        "LoadingMainScreen", 0, 0, 1920, 1080, "", [0.05, 0.05, 0.08, 1], active=False,
        children=[anchored(text("Title", 460, 380, 1000, 160, "Haulage", 120), CENTRE),
                  anchored(text("Caption", 660, 600, 600, 80, "Loading", 48), CENTRE)],
    ))


def header():
    return stretched({
        "name": "Header",
        "components": [rect(0, 0, 1920, 100)],
        "children": [
            anchored(image("Coin", 1560, 20, 60, 60, "ui/coin"), TOP_RIGHT),
            anchored(text("TotalMoneyText", 1640, 20, 260, 60, "0", 48, [1, 0.85, 0.2, 1], align="MiddleLeft"), TOP_RIGHT),
        ],
    }, down=False)


def house_ad_icon():
    # Over every page, in a corner that no page's buttons use. Hidden until its feed is ready.
    path = CANVAS + "/HouseAdIcon"
    return {
        "name": "HouseAdIcon",
        "components": [
            rect(40, 130, 160, 160),
            {"type": "Image", "SpriteName": "", "RaycastTarget": True},
            {"type": "Button", "OnClick": [call("OnAdClick", type_name="CPIconAd", target=path)]},
            {"type": "CPIconAd"},
        ],
    }


def house_ad_pop_up():
    # The background dims the menu and takes its clicks while the pop-up shows.
    path = HOUSE_AD_POP_UP
    ad = lambda method: [call(method, type_name="CPPopUpAd", target=path)]
    close = anchored(button("CloseIcon", 1460, 140, 120, 120, "X", ad("OnAdClose"), "back", active=False),
                     CENTRE)
    holder = stretched({
        "name": "AdHolder",
        "active": False,
        "components": [rect(0, 0, 1920, 1080)],
        "children": [
            anchored({
                "name": "AdImage",
                "components": [
                    rect(440, 140, 1000, 800),
                    {"type": "Image", "SpriteName": "", "RaycastTarget": True},
                    {"type": "Button", "OnClick": ad("OnAdClick")},
                ],
            }, CENTRE),
            close,
            anchored(dict(text("CountDownText", 1460, 140, 120, 120, "", 64), active=False), CENTRE),
        ],
    })
    return stretched({
        "name": "HouseAdPopUp",
        "components": [
            rect(0, 0, 1920, 1080),
            {"type": "Image", "SpriteName": "", "Tint": [0, 0, 0, 0.75], "RaycastTarget": True},
            {
                "type": "CPPopUpAd",
                "BgImage": path,
                "AdHolder": path + "/AdHolder",
                "AdImage": path + "/AdHolder/AdImage",
                "IsWaitForCountDownToCloseAd": True,
                "CountDownTime": 3,
                "CloseIcon": path + "/AdHolder/CloseIcon",
                "CountDownText": path + "/AdHolder/CountDownText",
            },
        ],
        "children": [holder],
    })


def level_paths(panel):
    return ["%s/%s/Level%d" % (CANVAS, panel, level) for level in range(2, LEVELS + 1)]


def done_marks(panel):
    return ["%s/%s/Level%d/Done" % (CANVAS, panel, level) for level in range(1, LEVELS + 1)]


def main_ui():
    c = CANVAS
    fields = {
        "type": "MainUI",
        "TruckTrailers": ["/Showroom/Trailers/Trailer%d" % i for i in range(len(TRAILERS))],
        "Trucks": ["/Showroom/Trucks/Truck%d" % i for i in range(len(TRUCKS))],
        "TruckSpecs": ["%s/TruckSelectionPanel/Specs/TruckSpec%d" % (c, i) for i in range(len(TRUCKS))],
        "TrailerSpecs": ["%s/TrailerSelectionPanel/Specs/TrailerSpec%d" % (c, i) for i in range(len(TRAILERS))],
        "TrailerBuyButton": c + "/TrailerSelectionPanel/TrailerBuyButton",
        "PlayButtonT": c + "/TrailerSelectionPanel/PlayButtonT",
        "PlayButtonTruck": c + "/TruckSelectionPanel/PlayButtonTruck",
        "TruckBuyButton": c + "/TruckSelectionPanel/TruckBuyButton",
        "LoadingMainScreen": c + "/LoadingMainScreen",
        "LevelSelectionPanel": c + "/LevelSelectionPanel",
        "LevelParkingSelectionPanel": c + "/LevelParkingSelectionPanel",
        "ModePanel": c + "/ModePanel",
        "MainPanel": c + "/MainPanel",
        "CargoPanel": c + "/CargoPanel",
        "SettingPanel": c + "/SettingPanel",
        "TrailerSelectionPanel": c + "/TrailerSelectionPanel",
        "NoMoneyPopUp": c + "/NoMoneyPopUp",
        "BuyPopUp": c + "/BuyPopUp",
        "TruckSelectionPanel": c + "/TruckSelectionPanel",
        "direcLight": "/DirectionalLight",
        "OptimizGraphicsPopUp": c + "/OptimizGraphicsPopUp",
        "AdNotAvailable": c + "/AdNotAvailable",
        "RewardedPopUp": c + "/RewardedPopUp",
        "LevelLoadFailed": c + "/LevelLoadFailed",
        "LoadingCircle": c + "/Loading/LoadingCircle",
        "LevelBtn": level_paths("LevelSelectionPanel"),
        "LevelBtnParking": level_paths("LevelParkingSelectionPanel"),
        "LevelDoneMarks": done_marks("LevelSelectionPanel"),
        "LevelDoneMarksParking": done_marks("LevelParkingSelectionPanel"),
        "QualityFast": c + "/SettingPanel/QualityFastBtn",
        "QualityNormal": c + "/SettingPanel/QualityNormalBtn",
        "QualityAwesome": c + "/SettingPanel/QualityAwesomeBtn",
        "SoundOnB": c + "/SettingPanel/SoundOnBtn",
        "SoundOffB": c + "/SettingPanel/SoundOffBtn",
        "EnvOnB": c + "/SettingPanel/EnvOnBtn",
        "EnvOffB": c + "/SettingPanel/EnvOffBtn",
        "FogOn": c + "/SettingPanel/FogOnBtn",
        "FogOFf": c + "/SettingPanel/FogOffBtn",
        "Loading": c + "/Loading",
        "TrailerPriceText": c + "/TrailerSelectionPanel/TrailerPriceText",
        "TotalMoneyText": c + "/Header/TotalMoneyText",
        "TruckPriceText": c + "/TruckSelectionPanel/TruckPriceText",
        "CountT": c + "/Loading/Count",
        "Positionss": "/Showroom/Positionss",
        "SkyBoxDay": "/Materials/SkyBoxDay",
        "SkyboxNight": "/Materials/SkyboxNight",
        "Day": [0.78, 0.8, 0.85, 1],
        "Night": [0.12, 0.14, 0.28, 1],
        "ButtonSound": "/Audio/ButtonSound",
        "NotificationS": "/Audio/NotificationS",
        "cppopUpAd": HOUSE_AD_POP_UP,
    }
    fields.update(LINKS)
    return fields


def canvas():
    return {
        "name": "Canvas",
        "components": [{"type": "Canvas"}, main_ui(), desktop_settings_component(CANVAS)],
        # Drawing order: later children are on top.
        "children": [
            main_panel(),
            setting_panel(),
            desktop_setting_panel(page, call("OnButtonClick", "OnButtonClickSound")),
            keys_panel(page, call("OnButtonClick", "OnButtonClickSound")),
            truck_panel(),
            trailer_panel(),
            cargo_panel(),
            mode_panel(),
            level_panel("LevelSelectionPanel", "Off-road levels"),
            level_panel("LevelParkingSelectionPanel", "Parking levels"),
            header(),
            notice("BuyPopUp", "Vehicle bought!"),
            notice("NoMoneyPopUp", "Not enough money"),
            notice("AdNotAvailable", "No video available right now"),
            notice("RewardedPopUp", "You received 200 coins"),
            # Its message names the file when the level's scene cannot be loaded.
            notice("LevelLoadFailed", "The level cannot be loaded"),
            house_ad_icon(),
            house_ad_pop_up(),
            loading_screen(),
            splash_screen(),
            # Over the splash, which is still up when this first-run hint appears.
            notice("OptimizGraphicsPopUp", "Lower the graphics quality in Settings if the game runs slowly"),
        ],
    }


def material(name, texture, tint=None, tiling=None):
    component = {"type": "Material", "MainTexture": texture}
    if tint:
        component["Tint"] = tint
    if tiling:
        component["TextureTiling"] = tiling
    return {"name": name, "components": [component]}


def vehicle_materials():
    return looks.material_nodes()


def materials():
    return {
        "name": "Materials",
        "children": [
            material("SkyBoxDay", "sky/day"),
            material("SkyboxNight", "sky/night"),
            material("Floor", "garage/concrete", tiling=4),
            material("TrailerSteel", "trailers/steel"),
            material("Cargo", "cargo/atlas"),
            {"name": "GarageLamp", "components": [{"type": "Material", "MainTexture": "", "Tint": [0.95, 0.95, 0.9, 1],
                                                   "Emission": [0.9, 0.9, 0.85, 1]}]},
        ]
        + vehicle_materials()
        + [material("Paint%d" % i, "trucks/paint", t["paint"]) for i, t in enumerate(TRUCKS)]
        + [material("NeonSign", "garage/neon_sheet")],
    }


def audio():
    def source(name, clip, **extra):
        return {"name": name, "components": [dict({"type": "AudioSource", "Clip": clip}, **extra)]}

    return {
        "name": "Audio",
        "children": [
            source("ButtonSound", "sounds/click.wav"),
            source("NotificationS", "sounds/notification.wav"),
            source("GarageMusic", "sounds/garage_theme.wav", Loop=True, PlayOnAwake=True, Volume=0.5, Music=True),
        ],
    }


def ads_manager():
    # The run's one ad manager survives every scene change, and its panel with it as a child, on a
    # canvas of its own above the scene's. Nothing shows the panel and it takes no clicks, so it can
    # never leave a page that cannot be pressed.
    return {
        "name": "AdsManager",
        "components": [
            {"type": "Canvas", "SortOrder": 10},
            {"type": "AdsManager", "RewardedVideoId": ADS_UNIT_ID, "AdMayAppearPanel": "/AdsManager/AdMayAppearPanel"},
        ],
        "children": [
            stretched(image("AdMayAppearPanel", 0, 0, 1920, 1080, "", [0, 0, 0, 0.6], active=False,
                            children=[anchored(text("Message", 460, 480, 1000, 120, "An ad may appear", 56), CENTRE)])),
        ],
    }


def cross_promotion_manager():
    # The run's one house-ad feed, surviving every scene change like the ad manager.
    return {"name": "CrossPromotionManager", "components": [dict({"type": "CrossPromotionManager"}, **HOUSE_AD_FEEDS)]}


def scene():
    return {
        "objects": [
            canvas(),
            ads_manager(),
            cross_promotion_manager(),
            showroom(),
            camera_rig(),
            garage_sign(),
            {"name": "DirectionalLight", "rotation": [50, -30, 0], "components": [{"type": "Light", "Intensity": 0.6}]},
            materials(),
            audio(),
        ]
    }


OUT = pathlib.Path(__file__).resolve().parent.parent / "scenes" / "MainMenu.json"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="regenerate in memory and fail if scenes/MainMenu.json differs")
    args = parser.parse_args()
    text_out = json.dumps(scene(), indent=1) + "\n"
    if args.check:
        current = OUT.read_text() if OUT.exists() else ""
        if current != text_out:
            print("scenes/MainMenu.json is out of date: run tools/make_menu_scene.py and commit the result",
                  file=sys.stderr)
            return 1
        print("scenes/MainMenu.json is up to date")
        return 0
    OUT.write_text(text_out)
    print("wrote", OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
