// The view scale: the rule that picks it from the screen, and the view the game's logic gets.

#include <gtest/gtest.h>

#include "world/View.h"

namespace {

TEST(View, TheAutomaticScaleKeepsTheViewAtLeast1600By900) {
    const struct {
        int width;
        int height;
        int scale;
    } cases[] = {
        {320, 240, 1},
        {1024, 768, 1},
        {1920, 1080, 1},
        {2560, 1440, 1},
        {3199, 1800, 1},
        {3200, 1800, 2},
        {3200, 1799, 1},
        {3840, 2160, 2},
        {4799, 2700, 2},
        {4800, 2700, 3},
        {5120, 2880, 3},
        {6400, 3600, 4},
        {7680, 4320, 4},
        {9600, 5400, 6},
        // Portrait: the height is no help without the width.
        {2160, 3840, 1},
        {1080, 1920, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(View::automaticFor(c.width, c.height), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(View(c.width, c.height, View::automaticScale).scale(), c.scale);
    }
}

TEST(View, TheLogicGetsTheScreenDividedByTheScale) {
    const struct {
        int width;
        int height;
        int chosen;
        int scale;
        int viewWidth;
        int viewHeight;
        bool strip;
    } cases[] = {
        {3840, 2160, View::automaticScale, 2, 1920, 1080, false},
        {3840, 2160, 1, 1, 3840, 2160, false},
        {3840, 2160, 3, 3, 1280, 720, false},
        {7680, 4320, View::automaticScale, 4, 1920, 1080, false},
        {1920, 1080, View::automaticScale, 1, 1920, 1080, false},
        {1024, 768, 4, 4, 256, 192, false},
        // Whole view pixels only: the screen's last column or row is left over.
        {3841, 2161, 2, 2, 1920, 1080, true},
        {5120, 2880, View::automaticScale, 3, 1706, 960, true},
        // A scale larger than the screen holds is cut to it.
        {3, 2, 4, 2, 1, 1, true},
    };
    for (const auto& c : cases) {
        const View view(c.width, c.height, c.chosen);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.chosen));
        EXPECT_EQ(view.scale(), c.scale);
        EXPECT_EQ(view.width(), c.viewWidth);
        EXPECT_EQ(view.height(), c.viewHeight);
        EXPECT_EQ(view.screenWidth(), c.width);
        EXPECT_EQ(view.screenHeight(), c.height);
        EXPECT_EQ(view.leavesStrip(), c.strip);
    }
}

TEST(View, OnlyAutomaticAndOneToFourAreChoices) {
    for (int chosen = -2; chosen <= 6; chosen++) {
        EXPECT_EQ(View::validChoice(chosen), chosen >= 0 && chosen <= 4) << chosen;
    }
}

} // namespace
