// The words said over a game, lost, won or paused, and their band: every ending fits any
// allowed window and stays readable, and a band shrinks only when it does not fit.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "world/Overlay.h"
#include "world/WorldFrame.h"

namespace {

TEST(GameEndLines, SayTheOutcomeAndThePlayersRecord) {
    EXPECT_EQ(WorldFrame::victoryLines(50, 50, 205.9, 47, 312, 190),
              (std::vector<std::string>{"You won \xE2\x80\x94 50/50 defeated",
                                        "Time 3:25 \xC2\xB7 your kills 47",
                                        "Shots 312 \xC2\xB7 hits 190", "Press Escape"}));
    EXPECT_EQ(WorldFrame::victoryLines(3, 3, 59.99, 0, 0, 0)[1], "Time 0:59 \xC2\xB7 your kills 0");
    EXPECT_EQ(WorldFrame::victoryLines(1, 1, 3600, 1, 1, 1)[1], "Time 60:00 \xC2\xB7 your kills 1");
    EXPECT_EQ(WorldFrame::pausedLines(),
              (std::vector<std::string>{"Paused", "P to play on", "Escape for the menu"}));
    EXPECT_EQ(WorldFrame::pausedLines("Right Shift", "World 7"),
              (std::vector<std::string>{"Paused", "Right Shift to play on", "Escape for the menu",
                                        "World 7"}));
}

TEST(GameLostMessage, SaysTheGameIsLostWithTheCounter) {
    char line[96];
    WorldFrame::formatLostMessage(line, sizeof line, 3, 50);
    EXPECT_STREQ(line, "You fell \xE2\x80\x94 3/50 defeated. Press Escape");
    WorldFrame::formatLostMessage(line, sizeof line, 50, 50);
    EXPECT_STREQ(line, "You fell \xE2\x80\x94 50/50 defeated. Press Escape");
}

TEST(GameOverlay, EveryEndingFitsAnyAllowedWindowAndStaysReadable) {
    ensureAllegro();
    ALLEGRO_FONT* gameFont = al_load_ttf_font("assets/fonts/ALGER.TTF", 30, 0);
    ASSERT_NE(gameFont, nullptr);
    char lost[96];
    WorldFrame::formatLostMessage(lost, sizeof lost, 50, 50);
    const struct {
        std::vector<std::string> lines;
        double middle;
    } overlays[] = {
        {{lost}, 0.5},
        {WorldFrame::victoryLines(50, 50, 3599, 50, 99999, 99999), 0.5},
        {WorldFrame::pausedLines("Right Shift", "World 4294967295"), WorldFrame::pausedBandMiddle}};
    const int sizes[][2] = {{320, 240}, {400, 600}, {1024, 768}, {1920, 1080}};
    for (const auto& size : sizes) {
        const int width = size[0], height = size[1];
        ALLEGRO_BITMAP* screen = al_create_bitmap(width, height);
        al_set_target_bitmap(screen);
        for (const auto& overlay : overlays) {
            const std::vector<std::string>& lines = overlay.lines;
            SCOPED_TRACE(testing::Message() << width << "x" << height << ": " << lines[0]);
            al_clear_to_color(al_map_rgb(0, 0, 0));
            Overlay::draw(gameFont, lines, width, height, overlay.middle);
            // The white text's extent: inside the screen, with room on every side.
            int left = width, right = -1, top = height, bottom = -1;
            for (int y = 0; y < height; y++) {
                for (int x = 0; x < width; x++) {
                    unsigned char r, g, b;
                    al_unmap_rgb(al_get_pixel(screen, x, y), &r, &g, &b);
                    if (r > 200 && g > 200 && b > 200) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            }
            ASSERT_GE(right, 0) << "the words are drawn";
            EXPECT_GE(left, 4);
            EXPECT_LE(right, width - 5);
            EXPECT_GE(top, 4);
            EXPECT_LE(bottom, height - 5);
            // Readable: a line of text at least 12 pixels high (the font's own line is 35).
            const double lineHeight = (bottom - top + 1.0) / lines.size();
            EXPECT_GE(lineHeight, 12) << "lines of " << lineHeight << " pixels";
        }
        al_set_target_bitmap(nullptr);
        al_destroy_bitmap(screen);
    }
    al_destroy_font(gameFont);
}

TEST(GameOverlay, ABandShrinksOnlyWhenItDoesNotFit) {
    EXPECT_EQ(Overlay::fitScale(600, 100, 1920, 1080), 1.0);
    EXPECT_DOUBLE_EQ(Overlay::fitScale(920, 100, 1000, 1000), 1.0);
    EXPECT_DOUBLE_EQ(Overlay::fitScale(1840, 100, 1000, 1000), 0.5);
    EXPECT_DOUBLE_EQ(Overlay::fitScale(100, 920, 1000, 500), 0.5) << "too high";
    EXPECT_DOUBLE_EQ(Overlay::fitScale(100, 920, 1000, 1000, 0.25), 0.5) << "a quarter down";
}

} // namespace
