#include "ui/Screens.h"

#include "world/HudPanel.h"
#include <algorithm>

namespace {

ALLEGRO_COLOR black() {
    return al_map_rgb(0, 0, 0);
}

// A button of the menu's column: lightened under the pointer, a click asks for its code.
ScreenButton menuButton(const std::string& text, int code) {
    return {text, 1, black(), true, true, code};
}

// A line of text in a centred column, deaf to the pointer.
ScreenButton label(const std::string& text, double fontDivisor = 1, ALLEGRO_COLOR color = black()) {
    // Code 0 asks for nothing, though MenuState has the same number, so a label cannot lead back
    // to the menu.
    return {text, fontDivisor, color, true, false, 0};
}

// The way back to the menu, for the mouse alone: in the menu's look, lit by the keys too.
ScreenButton backButton() {
    ScreenButton button = menuButton("Back", Screens::backCode);
    button.middle = false;
    button.corner = true;
    return button;
}

} // namespace

Screens::Box Screens::backBox(int width, int height) {
    // A menu button's text height, never too small to read; a third of a button's width.
    const int buttonHeight = std::max(height / fontSizeDivisor, 18);
    const int buttonWidth = std::max(width / 8, 3 * buttonHeight);
    const int margin = buttonHeight / 4;
    return {width - buttonWidth - margin, height - buttonHeight - margin, buttonWidth,
            buttonHeight};
}

int Screens::backFontSize(int height) {
    return std::max((int)smallestFont, backBox(1, height).height * 5 / 8);
}

ALLEGRO_COLOR Screens::background() {
    // In whole steps of 1/255: the library's drawing in memory truncates a colour between two
    // steps where the renderer rounds it, and a label's background must match the screen's.
    return al_map_rgb(64, 51, 51);
}

ALLEGRO_COLOR Screens::lightText() {
    return al_map_rgb(235, 225, 205);
}

Screen Screens::menu() {
    // Values go by position in Screen's field order; the fields after the buttons keep their
    // defaults, so on a screen 720 pixels high a button is 72 high with 48 pixel text.
    return {MenuState,
            al_map_rgb(185, 122, 87),
            al_map_rgb(136, 0, 21),
            3,
            true,
            {menuButton("Play", GameState), menuButton("Settings", SettingsState),
             menuButton("Instruction", InstructionState), menuButton("Author", AuthorState),
             menuButton("Exit", LeavingState)}};
}

const char* Screens::displayName(DisplayMode display) {
    switch (display) {
    case DisplayMode::Window:
        return "framed window";
    case DisplayMode::FullScreen:
        return "full screen";
    default:
        return "desktop-sized window";
    }
}

std::string Screens::scaleName(int chosen, int automaticScale) {
    // UTF-8 multiplication signs.
    if (chosen == View::automaticScale) {
        return "auto (" + std::to_string(automaticScale) + "\u00d7)";
    }
    return std::to_string(chosen) + "\u00d7";
}

Screen Screens::settings(const Settings& settings, const std::string& displayNote, int rebinding,
                         int automaticScale) {
    // The menu's colours, in a list of rows of ours.
    Screen screen = menu();
    screen.state = SettingsState;
    screen.showsCursor = false;
    screen.listed = true;
    screen.title = "Settings";
    // UTF-8 arrows and middle dots.
    screen.hint = "\u2190/\u2192 change \u00b7 Enter choose \u00b7 Escape back";
    auto row = [](const std::string& text, int code) {
        ScreenButton button = menuButton(text, code);
        button.middle = false;
        return button;
    };
    screen.buttons = {
        row("Sound effects: " + std::to_string(settings.volume) + " %", volumeRow),
        row("Music: " + std::to_string(settings.music) + " %", musicRow),
        row(std::string("Display: ") + displayName(settings.display) +
                (displayNote.empty() ? "" : " - " + displayNote),
            displayRow),
        row("Mobs: " + std::to_string(settings.mobs), mobsRow),
        row("Scale: " + scaleName(settings.scale, automaticScale), scaleRow),
        row(std::string("Effects: ") + effectsModeName(settings.effects), effectsRow)};
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        const KeyMap::Action which = KeyMap::Action(action);
        const int button = settings.keys.button(which);
        const std::string key =
            action == rebinding ? "press a key or a pad button (Esc cancels)"
            : button == KeyMap::noButton
                ? KeyMap::keyName(settings.keys.key(which))
                : KeyMap::keyName(settings.keys.key(which)) + " / " + KeyMap::buttonName(button);
        screen.buttons.push_back(
            row(std::string(KeyMap::actionName(which)) + ": " + key, firstKeyRow + action));
    }
    // How the player aims, beside the keys.
    screen.buttons.push_back(row(std::string("Aim: ") + MouseAim::modeName(settings.aim), aimRow));
    screen.buttons.push_back(row("Restore default keys", restoreRow));
    screen.buttons.push_back(row("Back", backCode));
    return screen;
}

Screen Screens::instruction(const KeyMap& keys, bool padConnected) {
    Screen screen = {
        InstructionState,
        background(),
        background(),
        3,
        false,
        {label(keys.walkKeysText() + " - Move"), label(keys.fireKeysText() + " - shot"),
         label(KeyMap::keyName(keys.key(KeyMap::Sprint)) + " - sprint"),
         label(KeyMap::keyName(keys.key(KeyMap::Sneak)) + " - sneak"), label("Esc - Exit")}};
    // The foot also names what the corner panel of a game shows. UTF-8 middle dots.
    ScreenButton foot = label(pauseText(keys, padConnected) +
                                  " \u00b7 Esc in the menu - quit \u00b7 " + panelText(),
                              footFontDivisor);
    foot.middle = false;
    foot.foot = true;
    screen.buttons.push_back(foot);
    screen.buttons.push_back(backButton());
    return screen;
}

std::string Screens::panelText() {
    return std::string("panel: ") + HudPanel::healthLabel + ", " + HudPanel::staminaLabel + ", " +
           HudPanel::shotsLabel + " left and the reload";
}

std::string Screens::pauseText(const KeyMap& keys, bool padConnected) {
    std::string text = KeyMap::keyName(keys.key(KeyMap::Pause)) + " - pause";
    const int button = keys.button(KeyMap::Pause);
    // The pad is named only when one is connected and the action has a button; otherwise the line
    // ends after the key.
    if (padConnected && button != KeyMap::noButton) {
        // A standard pad's Start is its eighth button, the default.
        text += ", " +
                (button == KeyMap().button(KeyMap::Pause) ? "Start" : KeyMap::buttonName(button)) +
                " on the pad";
    }
    return text;
}

Screen Screens::author() {
    const ALLEGRO_COLOR purple = al_map_rgb(184, 3, 255);
    return {AuthorState,
            background(),
            background(),
            1,
            false,
            {label("Autor:"), label("Jan Przykladowy \"Tarnby\"", 1, purple),
             label("https://example.org/~tarnby", 2, purple),
             label("Goscinnie, udostepnili twarze jako potwory:", 2),
             label("Piotr Wzorcowy jako \"Zombie\"", 1.5, al_map_rgb(255, 128, 128)),
             label("Pawel Probny jako \"Skeleton\"", 1.5, al_map_rgb(0, 128, 0)), backButton()}};
}
