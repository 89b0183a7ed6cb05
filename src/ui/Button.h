#pragma once

#include <string>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "actors/Position.h"

// A rounded rectangle with a frame, a filling and one line of centred text, rendered once
// into its own bitmap; a text too wide for the filling is drawn smaller, so that it fits. The
// inherited position is its top-left corner in screen pixels. A click on it dispatches its state
// code; a middle button lays itself out in a centred column every time it is drawn.
class Button : public Position {
  public:
    // The band of the border colour around the filling, in pixels, unless the button is made
    // with another.
    static constexpr int defaultFrame = 10;

    // Takes the font over and destroys it once the text is rendered (fastest from a font of
    // memory bitmaps). The picture is a memory bitmap, and on return the drawing target is
    // still that bitmap. A null font gives a button without text. The text
    // stands a seventh of the height below the top, or, with sCentreText, in the middle of the
    // filling.
    Button(ALLEGRO_FONT* font, ALLEGRO_COLOR border, ALLEGRO_COLOR filling, ALLEGRO_COLOR fontColor,
           std::string text, int sWidth, int sHeight, int x, int y, bool sMiddle, bool sBacklight,
           int sButton_state, int sFrame = defaultFrame, bool sCentreText = false);
    // The same with a font that stays the caller's, so that one font can draw the text of
    // many buttons.
    Button(const ALLEGRO_FONT& font, ALLEGRO_COLOR border, ALLEGRO_COLOR filling,
           ALLEGRO_COLOR fontColor, std::string text, int sWidth, int sHeight, int x, int y,
           bool sMiddle, bool sBacklight, int sButton_state, int sFrame = defaultFrame,
           bool sCentreText = false);
    virtual ~Button();
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    int getButtonState() const { return button_state; }
    // The pointer is over the button; both edges count as inside.
    bool on_button(ALLEGRO_MOUSE_STATE Mouse) const;
    // The pointer is over the button with the primary mouse button alone down.
    bool on_click(ALLEGRO_MOUSE_STATE Mouse) const;
    // which: index in the screen's list (from 0); howMany: the list's length.
    void display(ALLEGRO_MOUSE_STATE Mouse, int screenWidth, int screenHeight, int which,
                 int howMany);
    // The same, lit as the pointer lights it when lit is set (the keyboard's highlight)
    // rather than when the pointer is over it.
    void display(bool lit, int screenWidth, int screenHeight, int which, int howMany);

    ALLEGRO_BITMAP* getBitmap() const { return bitmap; }
    // The picture is from now on the part of the sheet at (x, y), which holds a copy of it and
    // must outlive the button; without the memory for that part the button keeps its own.
    void showFrom(ALLEGRO_BITMAP* sheet, int x, int y);
    bool hasBacklight() const { return backlight; }
    // Laid out in the centred column when drawn.
    bool isMiddle() const { return middle; }
    int getFrame() const { return frame; }
    // Puts the button's top-left corner there: a screen that lays out its buttons itself.
    void moveTo(int x, int y) { setButtonPos(x, y); }
    int getXMin() const { return xMin; }
    int getXMax() const { return xMax; }
    int getYMin() const { return yMin; }
    int getYMax() const { return yMax; }

  private:
    // Puts a middle button in its place in the centred column.
    void layOut(int screenWidth, int screenHeight, int which, int howMany);
    void draw(bool lit) const;
    // Frame, filling and text (none without a font) into the button's own bitmap.
    void render(const ALLEGRO_FONT* font, ALLEGRO_COLOR border, ALLEGRO_COLOR filling,
                ALLEGRO_COLOR fontColor, const std::string& text, bool centreText);

    // The text centred across, its top a seventh of the height below the top (or in the
    // middle of the filling); text wider than the filling is drawn at the size that fits it.
    void drawFittingText(const ALLEGRO_FONT* font, ALLEGRO_COLOR fontColor, const std::string& text,
                         bool centreText);
    void setButtonPos(int x, int y);
    // Kept for the class's interface: nothing calls it.
    void moveButton(int x, int y);
    void updatePos();

    ALLEGRO_BITMAP* bitmap = nullptr;
    int button_state;
    int width;
    int height;
    bool middle;
    bool backlight;
    int frame;
    int xMin = 0;
    int xMax = 0;
    int yMin = 0;
    int yMax = 0;
};
