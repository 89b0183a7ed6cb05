#pragma once

#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include <allegro5/allegro.h>

#include "assets/AssetLoader.h"
#include "input/MenuKeys.h"
#include "ui/Button.h"
#include "ui/RowLayout.h"
#include "ui/Screens.h"

// The buttons of the screen shown, and which of them is lit: the pointer lights the button
// under it, the keys (and a pad) step the light over the buttons that can be chosen; whichever
// was used last decides. What the player chose comes back as a Choice for the caller to carry
// out, so that a choice may replace this very screen.
class ButtonScreen {
  public:
    // What a frame's keys and clicks chose: a screen to open (a menu button's code), or a
    // command for a row of the Settings screen.
    struct Choice {
        int screen = 0;
        int row = 0;
        MenuKeys::Command command = MenuKeys::None;
        // Back to the main menu (a Back button).
        bool back = false;
    };

    ButtonScreen() = default;
    ~ButtonScreen() { clear(); }
    ButtonScreen(const ButtonScreen&) = delete;
    ButtonScreen& operator=(const ButtonScreen&) = delete;

    // Replaces the buttons with the screen's, laid out for the display's size, and shows the
    // pointer where the screen asks for it; each font size the screen needs is loaded anew
    // (its glyphs in memory), once, and released when the buttons' text is drawn. By keyboard, the
    // menu opens with the button chosen last lit, another screen with its first. False when a font
    // cannot be had (reported); the buttons made until then stay. The display's back buffer is the
    // drawing target after.
    bool load(const Screen& screen, const AssetLoader& assets, ALLEGRO_DISPLAY* display,
              int screenWidth, int screenHeight);
    // Destroys the buttons and their sheet.
    void clear();
    // Takes the button over, at the front of the list.
    void addFront(Button* button) { buttons.push_front(button); }
    bool empty() const { return buttons.empty(); }

    // One frame of the screen: the pointer (followPointer), then, unless Alt is down (Alt+Enter
    // switches full screen and chooses nothing), the commands (takeCommands), and on the menu
    // a click when no command chose a screen (clickedScreen).
    Choice follow(const std::vector<MenuKeys::Command>& commands,
                  const ALLEGRO_KEYBOARD_STATE& keyboard, const ALLEGRO_MOUSE_STATE& mouse,
                  const ALLEGRO_MOUSE_STATE& before, bool menuAtStart, bool settingsRows);
    // A moved pointer or a mouse button lights the button under the pointer from now on.
    void followPointer(const ALLEGRO_MOUSE_STATE& mouse, const ALLEGRO_MOUSE_STATE& before);
    // The frame's menu commands, in order: the light steps; on the menu (menuAtStart) a
    // choice asks for the lit button's screen; on the Settings screen a command goes to the
    // lit row, as does a click when the mouse button goes down.
    Choice takeCommands(const std::vector<MenuKeys::Command>& commands, bool menuAtStart,
                        bool settingsRows, const ALLEGRO_MOUSE_STATE& mouse,
                        const ALLEGRO_MOUSE_STATE& before);
    // The screen that a click on the menu asks for (a button's code from 1 to 5); 0 for none.
    int clickedScreen(const ALLEGRO_MOUSE_STATE& mouse);
    // Each button in its place, lit by the pointer or by the keys.
    void draw(const ALLEGRO_MOUSE_STATE& mouse, int screenWidth, int screenHeight);

    int lit() const { return highlight; }
    // The light as it was before the screen was built again.
    void keepLight(int sHighlight, bool sPointerLights) {
        highlight = sHighlight;
        pointerLights = sPointerLights;
        pointerUsed = sPointerLights;
    }
    bool lightsByPointer() const { return pointerLights; }

    // The frame that marks the button the keys light: white, at least 3:1 against the menu's
    // border colour, its filling and the background, in the outer part of the border band (the
    // whole band, when it is thinner).
    static ALLEGRO_COLOR focusColor() { return al_map_rgb(255, 255, 255); }
    static constexpr int focusInset = 1;
    static constexpr int focusThickness = 4;

    // The button at an index of the screen's list (rows first, then a list's title and hint).
    const Button& button(int which) const { return **std::next(buttons.begin(), which); }
    int count() const { return (int)buttons.size(); }
    // A list screen's layout, and its first row shown.
    const RowLayout& rows() const { return layout; }
    int firstRowShown() const { return firstRow; }

    // The border band of a column button of this height: the menu's 10 pixels where the
    // button is tall enough for them to leave its text's top inside the filling, thinner below.
    static int frameFor(int height);

  private:
    static void drawFocusMark(const Button& button);
    // The buttons' pictures copied into one sheet, a bitmap of the kind the new bitmap flags
    // ask for, each button showing its part of it; where the sheet cannot be had, each
    // picture made such a bitmap of its own.
    void makeSheet();
    // A list screen: the rows where RowLayout puts them, the title and the hint line.
    // The fonts a screen's buttons borrow, each size loaded once: every font loaded makes a
    // glyph page of its own.
    using Fonts = std::map<int, std::unique_ptr<ALLEGRO_FONT, void (*)(ALLEGRO_FONT*)>>;
    // The font of the size, loaded into fonts the first time; null when it cannot be had
    // (reported).
    static const ALLEGRO_FONT* sized(Fonts& fonts, const AssetLoader& assets, int size);
    bool loadList(const Screen& screen, const AssetLoader& assets, Fonts& fonts, int screenWidth,
                  int screenHeight);
    // The rows in sight where they stand, the others out of the pointer's way.
    void placeRows();
    std::vector<bool> choosable() const;
    int underPointer(const ALLEGRO_MOUSE_STATE& mouse) const;
    int codeOf(int which) const;

    std::list<Button*> buttons;
    // All the buttons' pictures, so that the renderer draws them in one go; null without
    // buttons or when it could not be had.
    ALLEGRO_BITMAP* sheet = nullptr;
    // The lit button's index while the keys light it; -1 for none.
    int highlight = -1;
    bool pointerLights = true;
    // The menu button chosen last, lit again when the menu comes back by keyboard.
    int menuChoice = 0;
    // Where the first key acts from (Play on the menu) until the pointer moves or clicks on
    // this screen.
    int keyStart = -1;
    bool pointerUsed = false;
    // A list screen's rows (none on the other screens) and the first of them in sight.
    RowLayout layout;
    int firstRow = 0;
};
