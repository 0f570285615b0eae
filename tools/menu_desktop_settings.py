"""The menu's pages of the settings a desktop player expects: full screen, the music and effects
volumes, and the keys the keyboard drives with. Reached from the garage's settings page by its
"More settings" button; the DesktopSettings component on the canvas runs them.
"""

from ui_widgets import BOTTOM_LEFT, BOTTOM_RIGHT, CENTRE, anchored, button, text, verbatim

COMPONENT = "DesktopSettings"
# The driving actions in the order the game numbers them, with their labels.
DRIVING_ACTIONS = ["Throttle", "Brake", "Left", "Right", "Handbrake", "Hitch"]


def desktop_call(method, arg=None, target="/Canvas"):
    binding = {"target": target, "type": COMPONENT, "method": method}
    if arg is not None:
        binding["arg"] = arg
    return binding


def more_settings_button(sound):
    return anchored(button("MoreSettingsBtn", 1480, 940, 400, 100, "More settings",
                           [sound, desktop_call("OnMoreSettings")]), BOTTOM_RIGHT)


def row_label(label, y):
    return anchored(text(label + "Label", 360, y, 400, 110, label, 48), CENTRE)


def volume_row(label, y, method, sound):
    return [
        row_label(label, y),
        anchored(button(label + "DownBtn", 800, y, 300, 110, "-", [sound, desktop_call(method, -1)]), CENTRE),
        anchored(text(label + "Value", 1140, y, 300, 110, "100 %", 48), CENTRE),
        anchored(button(label + "UpBtn", 1480, y, 300, 110, "+", [sound, desktop_call(method, 1)]), CENTRE),
    ]


def desktop_setting_panel(page, sound):
    back = [sound, desktop_call("OnBackToSettings")]
    return page(
        "DesktopSettingPanel", "More settings",
        [
            row_label("Full screen", 250),
            anchored(button("FullscreenOnBtn", 800, 250, 300, 110, "On", [sound, desktop_call("OnFullscreen", 1)]),
                     CENTRE),
            anchored(button("FullscreenOffBtn", 1140, 250, 300, 110, "Off", [sound, desktop_call("OnFullscreen", 2)]),
                     CENTRE),
        ]
        + volume_row("Music", 410, "OnMusicVolume", sound)
        + volume_row("Effects", 570, "OnEffectsVolume", sound)
        + [
            row_label("Keys", 730),
            anchored(button("KeysBtn", 800, 730, 640, 110, "Driving keys", [sound, desktop_call("OnKeySettings")]),
                     CENTRE),
            anchored(button("BackBtn", 40, 940, 220, 100, "Back", back, "ui/button_back"), BOTTOM_LEFT),
        ],
    )


def keys_panel(page, sound):
    rows = []
    for i, action in enumerate(DRIVING_ACTIONS):
        y = 220 + 118 * i
        rows += [
            anchored(text(action + "Label", 360, y, 400, 100, action, 44), CENTRE),
            # The key's name is written into its label when the page opens.
            anchored(button(action + "KeyBtn", 800, y, 640, 100, "", [sound, desktop_call("OnBindKey", i)],
                            children=[verbatim(text("Label", 0, 0, 640, 100, "", 44))]), CENTRE),
        ]
    back = [sound, desktop_call("OnBackFromKeys")]
    return page("KeysPanel", "Driving keys", rows + [
        anchored(text("Hint", 1480, 940, 400, 100, "Press a button, then the key", 28), BOTTOM_RIGHT),
        anchored(button("BackBtn", 40, 940, 220, 100, "Back", back, "ui/button_back"), BOTTOM_LEFT),
    ])


def desktop_settings_component(canvas):
    desktop = canvas + "/DesktopSettingPanel"
    return {
        "type": COMPONENT,
        "SettingPanel": canvas + "/SettingPanel",
        "DesktopSettingPanel": desktop,
        "KeysPanel": canvas + "/KeysPanel",
        "FullscreenOnB": desktop + "/FullscreenOnBtn",
        "FullscreenOffB": desktop + "/FullscreenOffBtn",
        "MusicVolumeText": desktop + "/MusicValue",
        "EffectsVolumeText": desktop + "/EffectsValue",
        "KeyTexts": ["%s/KeysPanel/%sKeyBtn/Label" % (canvas, action) for action in DRIVING_ACTIONS],
    }
