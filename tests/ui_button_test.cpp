// The menu button: layout in a centred column, the pointer and click tests, the rendered
// picture and the highlight under the pointer. All drawing goes to memory bitmaps.

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "ui/Button.h"

namespace {

const ALLEGRO_COLOR frameColor = al_map_rgb(185, 122, 87);
const ALLEGRO_COLOR fillingColor = al_map_rgb(136, 0, 21);
const ALLEGRO_COLOR black = al_map_rgb(0, 0, 0);

struct Rgba {
    int r, g, b, a;
};

Rgba pixelOf(ALLEGRO_BITMAP* bitmap, int x, int y) {
    unsigned char r, g, b, a;
    al_unmap_rgba(al_get_pixel(bitmap, x, y), &r, &g, &b, &a);
    return {r, g, b, a};
}

void expectRgb(Rgba actual, int r, int g, int b, const std::string& where) {
    EXPECT_EQ(actual.r, r) << where;
    EXPECT_EQ(actual.g, g) << where;
    EXPECT_EQ(actual.b, b) << where;
}

// A button in the menu's colours; a null font gives it no text.
Button* makeButton(int width, int height, int x, int y, bool middle, bool backlight,
                   ALLEGRO_FONT* font = nullptr, const std::string& text = "") {
    ensureAllegro();
    return new Button(font, frameColor, fillingColor, black, text, width, height, x, y, middle,
                      backlight, 3);
}

class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override { ensureAllegro(); }
};

struct LayoutCase {
    const char* name;
    int screenWidth, screenHeight;
    int width, height;
    int which, howMany;
    int expectedX, expectedY;
};

// Menu column at 1920x1080, instruction lines at 1366x768 (455 wide: 683 - 227 = 456),
// a credit line as wide as the display, and a height that shows i * H is formed before / n.
const LayoutCase layoutCases[] = {
    {"menu 0", 1920, 1080, 640, 108, 0, 5, 640, 54},
    {"menu 1", 1920, 1080, 640, 108, 1, 5, 640, 270},
    {"menu 2", 1920, 1080, 640, 108, 2, 5, 640, 486},
    {"menu 3", 1920, 1080, 640, 108, 3, 5, 640, 702},
    {"menu 4", 1920, 1080, 640, 108, 4, 5, 640, 918},
    {"instruction 0 at 1366", 1366, 768, 455, 76, 0, 5, 456, 38},
    {"instruction 4 at 1366", 1366, 768, 455, 76, 4, 5, 456, 652},
    {"credit 5 at 1366", 1366, 768, 1366, 76, 5, 6, 0, 678},
    {"odd height 767", 1366, 767, 455, 76, 3, 5, 456, 498},
};

TEST_F(ButtonTest, MiddleButtonLaysItselfOutFromItsIndex) {
    ALLEGRO_BITMAP* screen = al_create_bitmap(32, 32);
    al_set_target_bitmap(screen);
    for (const LayoutCase& c : layoutCases) {
        Button* button = makeButton(c.width, c.height, 0, 0, true, true);
        al_set_target_bitmap(screen);
        button->display(mouseAt(-50, -50), c.screenWidth, c.screenHeight, c.which, c.howMany);
        EXPECT_EQ(button->getXPos(), c.expectedX) << c.name;
        EXPECT_EQ(button->getYPos(), c.expectedY) << c.name;
        EXPECT_EQ(button->getXMin(), c.expectedX) << c.name;
        EXPECT_EQ(button->getXMax(), c.expectedX + c.width) << c.name;
        EXPECT_EQ(button->getYMin(), c.expectedY) << c.name;
        EXPECT_EQ(button->getYMax(), c.expectedY + c.height) << c.name;
        EXPECT_EQ(al_get_bitmap_width(button->getBitmap()), c.width) << c.name;
        EXPECT_EQ(al_get_bitmap_height(button->getBitmap()), c.height) << c.name;
        delete button;
    }
    al_destroy_bitmap(screen);
}

TEST_F(ButtonTest, MiddleButtonFollowsTheScreenEveryFrame) {
    ALLEGRO_BITMAP* screen = al_create_bitmap(32, 32);
    Button* button = makeButton(640, 108, 0, 0, true, true);
    al_set_target_bitmap(screen);
    button->display(mouseAt(0, 0), 1920, 1080, 2, 5);
    EXPECT_EQ(button->getYPos(), 486);
    // The same button, now last of six on a smaller display.
    button->display(mouseAt(0, 0), 1366, 768, 5, 6);
    EXPECT_EQ(button->getXPos(), 683 - 320);
    EXPECT_EQ(button->getYPos(), 54 + 640);
    EXPECT_TRUE(button->on_button(mouseAt(683, 54 + 640)));
    EXPECT_FALSE(button->on_button(mouseAt(683, 486)));
    delete button;
    al_destroy_bitmap(screen);
}

TEST_F(ButtonTest, ButtonThatIsNotMiddleStaysWhereItWasBuilt) {
    // The Settings label at 1366x768: 455 wide with its left edge at (1366 - 455) / 2 = 455.
    Button* button = makeButton(455, 76, 455, 346, false, false);
    // Answers the pointer at its place before it is ever drawn.
    EXPECT_TRUE(button->on_button(mouseAt(455, 346)));
    EXPECT_EQ(button->getXMax(), 910);
    EXPECT_EQ(button->getYMax(), 422);
    ALLEGRO_BITMAP* screen = al_create_bitmap(32, 32);
    al_set_target_bitmap(screen);
    button->display(mouseAt(0, 0), 1366, 768, 0, 1);
    EXPECT_EQ(button->getXPos(), 455);
    EXPECT_EQ(button->getYPos(), 346);
    delete button;
    al_destroy_bitmap(screen);
}

TEST_F(ButtonTest, PointerBoundsIncludeBothEdges) {
    Button* button = makeButton(50, 20, 100, 200, false, true);
    struct PointerCase {
        int x, y;
        bool over;
    };
    const PointerCase cases[] = {
        {100, 200, true},  {150, 220, true},  {150, 200, true},  {100, 220, true},
        {125, 210, true},  {151, 210, false}, {125, 221, false}, {99, 210, false},
        {125, 199, false}, {151, 221, false},
    };
    for (const PointerCase& c : cases) {
        EXPECT_EQ(button->on_button(mouseAt(c.x, c.y)), c.over) << c.x << "," << c.y;
    }
    delete button;
}

TEST_F(ButtonTest, ClickNeedsThePrimaryButtonAloneOverTheButton) {
    Button* button = makeButton(50, 20, 100, 200, false, true);
    struct ClickCase {
        int x, y, buttons;
        bool clicked;
    };
    const ClickCase cases[] = {
        {120, 210, 1, true},  // primary alone
        {150, 220, 1, true},  // on the corner, still inside
        {120, 210, 0, false}, // nothing down
        {120, 210, 2, false}, // secondary alone
        {120, 210, 3, false}, // primary and secondary
        {120, 210, 5, false}, // primary and middle
        {151, 210, 1, false}, // primary beside the button
    };
    for (const ClickCase& c : cases) {
        EXPECT_EQ(button->on_click(mouseAt(c.x, c.y, c.buttons)), c.clicked)
            << c.x << "," << c.y << " buttons " << c.buttons;
    }
    EXPECT_EQ(button->getButtonState(), 3);
    delete button;
}

TEST_F(ButtonTest, PictureHasFrameFillingAndTransparentCorners) {
    Button* button = makeButton(200, 60, 0, 0, false, true);
    ALLEGRO_BITMAP* picture = button->getBitmap();
    ASSERT_NE(picture, nullptr);
    // The drawing target is left on the button's bitmap.
    EXPECT_EQ(al_get_target_bitmap(), picture);
    const int frame[][2] = {{2, 30}, {5, 30}, {197, 30}, {100, 2}, {100, 57}, {8, 8}};
    for (const auto& p : frame) {
        expectRgb(pixelOf(picture, p[0], p[1]), 185, 122, 87,
                  "frame " + std::to_string(p[0]) + "," + std::to_string(p[1]));
    }
    const int inside[][2] = {{11, 30}, {100, 11}, {100, 30}, {185, 45}, {20, 20}};
    for (const auto& p : inside) {
        expectRgb(pixelOf(picture, p[0], p[1]), 136, 0, 21,
                  "filling " + std::to_string(p[0]) + "," + std::to_string(p[1]));
    }
    EXPECT_EQ(pixelOf(picture, 0, 0).a, 0);
    EXPECT_EQ(pixelOf(picture, 199, 59).a, 0);
    EXPECT_EQ(pixelOf(picture, 100, 30).a, 255);
    delete button;
}

// Rows and columns of black text pixels in a rendered button.
struct InkBox {
    int top = -1, bottom = -1, left = -1, right = -1;
};

InkBox findBlackInk(ALLEGRO_BITMAP* picture) {
    InkBox box;
    for (int y = 0; y < al_get_bitmap_height(picture); y++) {
        for (int x = 0; x < al_get_bitmap_width(picture); x++) {
            Rgba p = pixelOf(picture, x, y);
            if (p.a == 255 && p.r == 0 && p.g == 0 && p.b == 0) {
                if (box.top < 0) {
                    box.top = y;
                }
                box.bottom = y;
                if (box.left < 0 || x < box.left) {
                    box.left = x;
                }
                if (x > box.right) {
                    box.right = x;
                }
            }
        }
    }
    return box;
}

TEST_F(ButtonTest, TextIsCentredASeventhOfTheHeightBelowTheTop) {
    ensureAllegro();
    // The built-in font is 8 pixels high and 8 wide per character.
    Button* button = makeButton(200, 63, 0, 0, false, true, al_create_builtin_font(), "HHHHH");
    InkBox ink = findBlackInk(button->getBitmap());
    ASSERT_GE(ink.top, 0) << "no text drawn";
    EXPECT_GE(ink.top, 9);
    EXPECT_LE(ink.top, 10);
    EXPECT_LE(ink.bottom, 9 + 7);
    // Forty pixels of text centred on column 100.
    EXPECT_GE(ink.left, 80);
    EXPECT_LE(ink.right, 119);
    EXPECT_NEAR(ink.left + ink.right, 80 + 119, 2);
    delete button;
}

TEST_F(ButtonTest, TextTooWideForTheFillingIsDrawnSmallerToFitInsideTheFrame) {
    ensureAllegro();
    // Twelve characters of 8 pixels would run over the frame of a 100-pixel picture.
    std::string longText(12, 'H');
    Button* button = makeButton(100, 56, 0, 0, false, true, al_create_builtin_font(), longText);
    InkBox ink = findBlackInk(button->getBitmap());
    ASSERT_GE(ink.top, 0) << "no text drawn";
    // One line inside the filling, neither on the frame nor cut by the picture's edges.
    EXPECT_GE(ink.top, 8);
    EXPECT_LE(ink.bottom, 8 + 7);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 89);
    // Drawn only as small as it must be: it spans nearly the whole filling, centred.
    EXPECT_GE(ink.right - ink.left, 70);
    EXPECT_NEAR(ink.left + ink.right, 10 + 89, 3);
    delete button;
}

TEST_F(ButtonTest, TextThatFitsTheFillingKeepsItsSize) {
    ensureAllegro();
    // Ten characters, 80 pixels, in a 100-pixel picture: exactly the filling's width.
    Button* button =
        makeButton(100, 56, 0, 0, false, true, al_create_builtin_font(), std::string(10, 'H'));
    InkBox ink = findBlackInk(button->getBitmap());
    ASSERT_GE(ink.top, 0) << "no text drawn";
    EXPECT_EQ(ink.bottom - ink.top, 6) << "the built-in H is seven rows high";
    EXPECT_GE(ink.right - ink.left, 77);
    delete button;
}

TEST_F(ButtonTest, ALentFontDrawsTheSamePictureAndStaysTheCallers) {
    ALLEGRO_FONT* lent = al_create_builtin_font();
    ASSERT_NE(lent, nullptr);
    Button* owning = makeButton(200, 63, 0, 0, false, true, al_create_builtin_font(), "Play");
    // Two buttons from the one font: the second draws with it after the first is built.
    Button* first =
        new Button(*lent, frameColor, fillingColor, black, "Play", 200, 63, 0, 0, false, true, 3);
    Button* second =
        new Button(*lent, frameColor, fillingColor, black, "Play", 200, 63, 0, 0, false, true, 3);
    for (Button* borrowing : {first, second}) {
        for (int y = 0; y < 63; y++) {
            for (int x = 0; x < 200; x++) {
                const Rgba a = pixelOf(owning->getBitmap(), x, y);
                const Rgba b = pixelOf(borrowing->getBitmap(), x, y);
                ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a)
                    << "at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(first->getButtonState(), 3);
    EXPECT_EQ(first->getXMax(), 200);
    // The font is still the caller's to use and to destroy.
    EXPECT_EQ(al_get_text_width(lent, "Play"), 32);
    delete owning;
    delete first;
    delete second;
    al_destroy_font(lent);
}

TEST_F(ButtonTest, ButtonWithoutFontHasItsFrameAndNoText) {
    Button* button = makeButton(300, 90, 0, 0, true, true, nullptr, "Play");
    ASSERT_NE(button->getBitmap(), nullptr);
    EXPECT_EQ(findBlackInk(button->getBitmap()).top, -1);
    expectRgb(pixelOf(button->getBitmap(), 150, 20), 136, 0, 21, "filling");
    expectRgb(pixelOf(button->getBitmap(), 3, 45), 185, 122, 87, "frame");
    delete button;
}

TEST_F(ButtonTest, OnlyABacklitButtonIsLighterUnderThePointer) {
    const int background[3] = {64, 51, 51};
    ALLEGRO_BITMAP* screen = al_create_bitmap(400, 120);
    struct TintCase {
        const char* name;
        bool backlight;
        bool pointerOver;
        bool lighter;
    };
    const TintCase cases[] = {
        {"backlit, pointer over", true, true, true},
        {"backlit, pointer away", true, false, false},
        {"not backlit, pointer over", false, true, false},
        {"not backlit, pointer away", false, false, false},
    };
    for (const TintCase& c : cases) {
        Button* button = makeButton(200, 60, 50, 20, false, c.backlight);
        al_set_target_bitmap(screen);
        al_clear_to_color(al_map_rgb(background[0], background[1], background[2]));
        ALLEGRO_MOUSE_STATE mouse = c.pointerOver ? mouseAt(249, 79) : mouseAt(251, 79);
        button->display(mouse, 400, 120, 0, 1);
        Rgba filling = pixelOf(screen, 150, 50);
        Rgba frame = pixelOf(screen, 53, 50);
        if (c.lighter) {
            // Own colour plus a quarter of the background.
            EXPECT_NEAR(filling.r, 136 + background[0] / 4, 1) << c.name;
            EXPECT_NEAR(filling.g, 0 + background[1] / 4, 1) << c.name;
            EXPECT_NEAR(filling.b, 21 + background[2] / 4, 1) << c.name;
            EXPECT_GT(frame.r, 185) << c.name;
        } else {
            expectRgb(filling, 136, 0, 21, c.name);
            expectRgb(frame, 185, 122, 87, c.name);
        }
        // The transparent corner shows the background either way.
        expectRgb(pixelOf(screen, 50, 20), background[0], background[1], background[2], c.name);
        delete button;
    }
    al_destroy_bitmap(screen);
}

TEST_F(ButtonTest, TheKeyboardsHighlightLooksExactlyLikeThePointers) {
    ALLEGRO_BITMAP* byPointer = al_create_bitmap(400, 120);
    ALLEGRO_BITMAP* byKeys = al_create_bitmap(400, 120);
    for (bool backlight : {true, false}) {
        for (bool lit : {true, false}) {
            Button* button = makeButton(200, 60, 50, 20, true, backlight);
            al_set_target_bitmap(byPointer);
            al_clear_to_color(al_map_rgb(64, 51, 51));
            // A middle button in a column of one: 100..300 across, 30..90 down.
            button->display(lit ? mouseAt(150, 50) : mouseAt(5, 5), 400, 120, 0, 1);
            al_set_target_bitmap(byKeys);
            al_clear_to_color(al_map_rgb(64, 51, 51));
            button->display(lit, 400, 120, 0, 1);
            for (int y = 0; y < 120; y += 3) {
                for (int x = 0; x < 400; x += 3) {
                    Rgba a = pixelOf(byPointer, x, y);
                    Rgba b = pixelOf(byKeys, x, y);
                    ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b)
                        << "lit " << lit << " backlight " << backlight << " at " << x << "," << y;
                }
            }
            delete button;
        }
    }
    al_destroy_bitmap(byPointer);
    al_destroy_bitmap(byKeys);
}

} // namespace
