// The Settings screen laid out at the smallest window, a common one and full HD: every row's
// text stands inside its strip (the filling inside the row's frame) at a readable size, a
// title and a hint line show, and where not every row fits the list scrolls to the lit one.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "assets/AssetLoader.h"
#include "ui/ButtonScreen.h"
#include "ui/Screens.h"

namespace {

const ALLEGRO_MOUSE_STATE noPointer{};

// (top, bottom) of the text's pixels inside the box (black, or black lightened by the lit
// row's tint: darker than any other colour of the screen), or (-1, -1) when there are none.
std::vector<int> blackRows(ALLEGRO_BITMAP* picture, int left, int top, int right, int bottom) {
    std::vector<int> rows{-1, -1};
    for (int y = std::max(0, top); y < std::min(al_get_bitmap_height(picture), bottom); y++) {
        for (int x = left; x < right; x++) {
            unsigned char r, g, b;
            al_unmap_rgb(al_get_pixel(picture, x, y), &r, &g, &b);
            if (r < 40 && g < 30 && b < 30) {
                rows = {rows[0] < 0 ? y : rows[0], y};
                break;
            }
        }
    }
    return rows;
}

// Pixels of the light text colour in a band of the screen.
int lightPixels(ALLEGRO_BITMAP* picture, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; y++) {
        for (int x = 0; x < al_get_bitmap_width(picture); x++) {
            unsigned char r, g, b;
            al_unmap_rgb(al_get_pixel(picture, x, y), &r, &g, &b);
            count += r > 200 && g > 190 && b > 170;
        }
    }
    return count;
}

TEST(SettingsLayout, EveryRowsTextStandsInsideItsStripAtAReadableSize) {
    ensureAllegro();
    AssetLoader assets;
    Settings settings;
    // The longest rows the screen shows: a display change's note and a key awaited.
    const Screen screen = Screens::settings(settings, "at the next start", KeyMap::FireRight);
    const int sizes[][2] = {{320, 240}, {1024, 768}, {1920, 1080}};
    for (const auto& size : sizes) {
        const int width = size[0], height = size[1];
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        ButtonScreen list;
        ASSERT_TRUE(list.load(screen, assets, nullptr, width, height));
        const RowLayout& layout = list.rows();
        ASSERT_EQ(layout.rows, (int)screen.buttons.size());
        EXPECT_GE(layout.fontSize, RowLayout::smallestFont);
        EXPECT_GE(layout.titleFont, RowLayout::smallestFont);
        EXPECT_GE(layout.hintFont, RowLayout::smallestFont);

        ALLEGRO_BITMAP* picture = al_create_bitmap(width, height);
        // Each row lit in turn by the keys, so that a list that scrolls shows every one.
        for (int lit = 0; lit < layout.rows; lit++) {
            list.keepLight(lit, false);
            al_set_target_bitmap(picture);
            al_clear_to_color(Screens::background());
            list.draw(noPointer, width, height);
            const Button& row = list.button(lit);
            SCOPED_TRACE(screen.buttons[lit].text);
            ASSERT_GE(row.getYMin(), layout.titleHeight) << "the lit row is in sight";
            ASSERT_LE(row.getYMax(), height - layout.hintHeight);
            // The text, black, inside the strip and as high as a readable font's letters.
            const int frame = row.getFrame();
            const std::vector<int> ink = blackRows(picture, row.getXMin() + frame, row.getYMin(),
                                                   row.getXMax() - frame, row.getYMax() + 1);
            ASSERT_GE(ink[0], 0) << "the text is drawn";
            EXPECT_GE(ink[0], row.getYMin() + frame);
            EXPECT_LT(ink[1], row.getYMax() - frame);
            EXPECT_GE(ink[1] - ink[0] + 1, 8) << "letters of a 12-pixel font at least";
        }
        EXPECT_GT(lightPixels(picture, 0, layout.titleHeight), 20) << "the title";
        EXPECT_GT(lightPixels(picture, height - layout.hintHeight, height), 20) << "the hint";
        if (layout.shown < layout.rows) {
            EXPECT_EQ(list.firstRowShown(), layout.rows - layout.shown) << "scrolled to the last";
        }
        al_set_target_bitmap(nullptr);
        al_destroy_bitmap(picture);
    }
}

TEST(SettingsLayout, AListTooLongForTheScreenShowsWhatFitsAndScrollsToTheLitRow) {
    // A font whose lines are 1.2 times its size.
    const RowLayout small = RowLayout::fit(320, 240, 15, 1.2);
    EXPECT_LT(small.shown, 15);
    EXPECT_GE(small.fontSize, RowLayout::smallestFont);
    EXPECT_LE(small.top + (small.shown - 1) * small.pitch + small.height, 240 - small.hintHeight);
    const RowLayout large = RowLayout::fit(1920, 1080, 15, 1.2);
    EXPECT_EQ(large.shown, 15);
    const struct {
        int lit, before, first;
    } scrolls[] = {{-1, 0, 0},          {0, 3, 0},
                   {small.shown, 0, 1}, {14, 0, 15 - small.shown},
                   {5, 4, 4},           {-1, 99, 15 - small.shown}};
    for (const auto& scroll : scrolls) {
        EXPECT_EQ(small.firstShown(scroll.lit, scroll.before), scroll.first)
            << scroll.lit << " lit, " << scroll.before << " first before";
    }
    EXPECT_EQ(large.firstShown(14, 0), 0);
}

} // namespace
