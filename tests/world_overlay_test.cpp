// The words said over a game, lost, won or paused, and their band: every ending fits any
// allowed window below the corner counter, stays readable over any colour, and a band shrinks
// only when it does not fit.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "store/Records.h"
#include "world/GameTime.h"
#include "world/Overlay.h"
#include "world/WorldFrame.h"

namespace {

TEST(GameEndLines, SayTheOutcomeAndThePlayersRecord) {
    EXPECT_EQ(WorldFrame::victoryLines(50, 50, 205.9, 47, 312, 190),
              (std::vector<std::string>{
                  "You won \xE2\x80\x94 50/50 defeated", "Time 3:25.9 \xC2\xB7 your kills 47",
                  "Shots 312 \xC2\xB7 hits 190", "Enter to play again", "Escape for the menu"}));
    // To the tenth, as the records show it: 2.6 s never reads faster than a record of 2.5 s.
    const struct {
        double seconds;
        const char* line;
    } times[] = {{59.99, "Time 1:00.0 \xC2\xB7 your kills 0"},
                 {2.6, "Time 0:02.6 \xC2\xB7 your kills 0"},
                 {2.54, "Time 0:02.5 \xC2\xB7 your kills 0"},
                 {3600, "Time 60:00.0 \xC2\xB7 your kills 0"}};
    for (const auto& time : times) {
        EXPECT_EQ(WorldFrame::victoryLines(1, 1, time.seconds, 0, 0, 0)[1], time.line);
        EXPECT_NE(WorldFrame::victoryLines(1, 1, time.seconds, 0, 0, 0)[1].find(
                      GameTime::text(time.seconds)),
                  std::string::npos)
            << "the records' time";
    }
    EXPECT_EQ(WorldFrame::pausedLines(),
              (std::vector<std::string>{"Paused", "P to play on", "Enter to play again",
                                        "Escape for the menu"}));
    EXPECT_EQ(WorldFrame::pausedLines("Right Shift", "World 7"),
              (std::vector<std::string>{"Paused", "Right Shift to play on", "Enter to play again",
                                        "Escape for the menu", "World 7"}));
}

TEST(GameLostMessage, SaysBothCountsHowTheGameWentAndWhatComesNext) {
    // Every fallen mob, as the corner counter has it, and the player's own share of them.
    EXPECT_EQ(WorldFrame::lostLine(9, 50, 8), "You fell \xE2\x80\x94 9/50 fallen, 8 by you");
    EXPECT_EQ(WorldFrame::lostLine(0, 1, 0), "You fell \xE2\x80\x94 0/1 fallen, 0 by you");
    // As a win says it: the time survived, the player's kills, shots fired and hits.
    EXPECT_EQ(WorldFrame::lostLines(50, 50, 83.4, 50, 240, 199),
              (std::vector<std::string>{"You fell \xE2\x80\x94 50/50 fallen, 50 by you",
                                        "Time 1:23.4 \xC2\xB7 your kills 50",
                                        "Shots 240 \xC2\xB7 hits 199", "Enter to play again",
                                        "Escape for the menu"}));
}

TEST(GameOverlay, EveryEndingFitsAnyAllowedWindowAndStaysReadable) {
    ensureAllegro();
    ALLEGRO_FONT* gameFont = al_load_ttf_font("assets/fonts/ALGER.TTF", 30, 0);
    ASSERT_NE(gameFont, nullptr);
    const std::vector<std::string> lost = WorldFrame::lostLines(50, 50, 3599, 50, 99999, 99999);
    // Below the corner counter of the game font, at its place 20 pixels from the top.
    const double counterBottom = 20 + al_get_font_line_height(gameFont);
    const struct {
        std::vector<std::string> lines;
        double middle;
    } overlays[] = {
        {lost, 0.5},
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
            // A bright sprite's colour all over: none of it may show through the band.
            al_clear_to_color(al_map_rgb(200, 0, 200));
            Overlay::draw(gameFont, lines, width, height, overlay.middle, counterBottom);
            // The white text's extent: inside the screen, with room on every side.
            int left = width, right = -1, top = height, bottom = -1;
            int bandTop = height;
            for (int y = 0; y < height; y++) {
                for (int x = 0; x < width; x++) {
                    unsigned char r, g, b;
                    al_unmap_rgb(al_get_pixel(screen, x, y), &r, &g, &b);
                    if (r != 200 || g != 0 || b != 200) {
                        bandTop = std::min(bandTop, y);
                    }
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
            EXPECT_GE(bandTop, counterBottom) << "the corner counter stays uncovered";
            // Inside the words' extent only the white text and the grey band show, with the
            // grey of their blended edges: nothing of the sprite's colour.
            int seeThrough = 0;
            for (int y = top; y <= bottom; y++) {
                for (int x = left; x <= right; x++) {
                    unsigned char r, g, b;
                    al_unmap_rgb(al_get_pixel(screen, x, y), &r, &g, &b);
                    seeThrough += std::abs(r - g) > 8 || std::abs(b - g) > 8;
                }
            }
            EXPECT_EQ(seeThrough, 0) << "pixels of the world show through the words";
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
    EXPECT_DOUBLE_EQ(Overlay::fitScale(100, 400, 1000, 1000, 500), 1.0) << "below a counter";
    EXPECT_DOUBLE_EQ(Overlay::fitScale(100, 840, 1000, 1000, 80), 1.0) << "just fits below";
    EXPECT_DOUBLE_EQ(Overlay::fitScale(100, 800, 1000, 1000, 520), 0.5) << "shrinks below";
}

TEST(GameOverlay, ABandStandsWhereAskedUnlessItWouldCoverTheCounterOrLeaveTheScreen) {
    EXPECT_DOUBLE_EQ(Overlay::bandMiddle(100, 1000, 0.5), 500);
    EXPECT_DOUBLE_EQ(Overlay::bandMiddle(100, 1000, 0.25, 60), 250);
    EXPECT_DOUBLE_EQ(Overlay::bandMiddle(400, 1000, 0.25, 60), 300) << "moved down";
    EXPECT_DOUBLE_EQ(Overlay::bandMiddle(900, 1000, 0.5), 500) << "fills the room";
    EXPECT_DOUBLE_EQ(Overlay::bandMiddle(100, 1000, 0.98), 910) << "moved up";
}

// The words of a pause and of an ending stand in one place, the half of the screen the player
// leaves free: the game's seven-line band, fitted to the window's width as drawn, or where it
// would not fit there readable its four brief lines, never covers the player's sprite and bars
// (56 pixels from the reload bar to the last bar). From 1024 x 768 up that holds wherever the
// camera leaves the player; down to 320 x 240 it holds for the player in the middle of the
// screen, where the camera keeps it away from the world's edges. In every window the band stays
// on the screen below the counter, its lines readable.
TEST(GameOverlay, TheWordsNeverCoverThePlayer) {
    ensureAllegro();
    ALLEGRO_FONT* gameFont = al_load_ttf_font("assets/fonts/ALGER.TTF", 30, 0);
    ASSERT_NE(gameFont, nullptr);
    const double lineHeight = al_get_font_line_height(gameFont);
    const double counterBottom = 20 + lineHeight;
    const double bandWidth =
        al_get_text_width(gameFont, "Time 0:08.3 \xC2\xB7 your kills 1") + lineHeight;
    const double player = 56;
    const struct {
        int width, height;
        bool clearAnywhere;
    } windows[] = {{320, 240, false}, {400, 300, false},  {480, 360, false}, {640, 480, false},
                   {1024, 768, true}, {1920, 1080, true}, {3840, 2160, true}};
    for (const auto& window : windows) {
        const double middleTop = window.height / 2.0 - 16 - 8; // the sprite's centre in the middle
        bool briefSeen = false;
        for (double playerTop = 0; playerTop + player <= window.height; playerTop += 4) {
            const double playerBottom = playerTop + player;
            // Seven lines, or four, and half a line of padding above and below.
            double band = 8 * lineHeight;
            double fit =
                Overlay::fitScale(bandWidth, band, window.width, window.height, counterBottom);
            if (!Overlay::fitsClearOf(band * fit, lineHeight * fit, window.height, counterBottom,
                                      playerTop, playerBottom)) {
                band = 5 * lineHeight;
                fit =
                    Overlay::fitScale(bandWidth, band, window.width, window.height, counterBottom);
                briefSeen = true;
            }
            const double clear = Overlay::clearScale(band * fit, lineHeight * fit, window.height,
                                                     counterBottom, playerTop, playerBottom);
            const double scaled = band * fit * clear;
            const double middle =
                Overlay::clearMiddle(scaled, window.height, counterBottom, playerTop, playerBottom);
            const std::string where = std::to_string(window.width) + "x" +
                                      std::to_string(window.height) + ", player at " +
                                      std::to_string(playerTop) + ", band around " +
                                      std::to_string(middle);
            EXPECT_GE(lineHeight * fit * clear, std::min(14.0, lineHeight * fit)) << where;
            EXPECT_LE(middle + scaled / 2, window.height) << where;
            EXPECT_GE(middle - scaled / 2, counterBottom) << where;
            if (window.clearAnywhere || playerTop == middleTop) {
                // A band that just fills the room touches the player, to rounding.
                EXPECT_TRUE(middle + scaled / 2 <= playerTop + 1e-9 ||
                            middle - scaled / 2 >= playerBottom - 1e-9)
                    << where;
            }
        }
        // The brief lines are for windows smaller than 640 x 480 only.
        EXPECT_EQ(briefSeen, window.height < 480) << window.width << "x" << window.height;
    }
    al_destroy_font(gameFont);
}

} // namespace
