// The corner counter of a game on the smallest window: drawn over the actors, so that the
// player's sprite standing in the corner never hides it, and never under the words said over
// the world once the game has ended.

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "world/WorldFrame.h"
#include "world_frame_support.h"

namespace {

class CornerCounterTest : public WorldFrameTest {
  protected:
    void SetUp() override {
        WorldFrameTest::SetUp();
        gameFont = al_load_ttf_font("assets/fonts/ALGER.TTF", 30, 0);
        ASSERT_NE(gameFont, nullptr);
        small = al_create_bitmap(kWidth, kHeight);
    }
    void TearDown() override {
        al_set_target_bitmap(screen);
        al_destroy_bitmap(small);
        if (gameFont) {
            al_destroy_font(gameFont);
        }
        WorldFrameTest::TearDown();
    }
    void play() {
        al_set_target_bitmap(small);
        judge->display({}, gameFont, entity, hero->getXPos(), hero->getYPos(), kWidth / kSize,
                       kHeight / kSize, 1.0 / 60, kWidth, kHeight);
    }
    // (left, top, right, bottom) of the pixels of one colour; all -1 when there are none.
    std::vector<int> extentOf(unsigned char r, unsigned char g, unsigned char b) const {
        std::vector<int> box{-1, -1, -1, -1};
        for (int y = 0; y < kHeight; y++) {
            for (int x = 0; x < kWidth; x++) {
                unsigned char pr, pg, pb;
                al_unmap_rgb(al_get_pixel(small, x, y), &pr, &pg, &pb);
                if (pr == r && pg == g && pb == b) {
                    if (box[0] < 0) {
                        box = {x, y, x, y};
                    }
                    box[0] = std::min(box[0], x);
                    box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x);
                    box[3] = std::max(box[3], y);
                }
            }
        }
        return box;
    }
    // The counter's black pixels inside the box.
    int blackIn(int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = std::max(0, top); y <= std::min(kHeight - 1, bottom); y++) {
            for (int x = std::max(0, left); x <= std::min(kWidth - 1, right); x++) {
                unsigned char r, g, b;
                al_unmap_rgb(al_get_pixel(small, x, y), &r, &g, &b);
                count += r == 0 && g == 0 && b == 0;
            }
        }
        return count;
    }

    static const int kWidth = 320;
    static const int kHeight = 240;
    ALLEGRO_FONT* gameFont = nullptr;
    ALLEGRO_BITMAP* small = nullptr;
    std::unique_ptr<WorldFrame> judge;
    Player* hero = nullptr;
};

TEST_F(CornerCounterTest, ThePlayerInTheCornerAndTheEndingLeaveTheCounterInSight) {
    build(1);
    // The player in the world's top-left cell, under the counter; a mob far away.
    hero = addPlayer(0, 0);
    addZombie(40, 40);
    judge = std::make_unique<WorldFrame>(world->getGrid(), 50, 50, kSize,
                                         textures->at(WorldTextures::LavaTexture), hero, 1, random);
    play();
    // The player's sprite is its texture's solid colour; the counter "0/1" stands 20 pixels in.
    const std::vector<int> sprite = extentOf(200, 0, 200);
    ASSERT_GE(sprite[0], 0) << "the player is drawn";
    const int counterRight = 20 + al_get_text_width(gameFont, "0/1");
    const int counterBottom = 20 + al_get_font_line_height(gameFont);
    const int left = std::max(sprite[0], 20), right = std::min(sprite[2], counterRight);
    const int top = std::max(sprite[1], 20), bottom = std::min(sprite[3], counterBottom);
    ASSERT_LT(left, right) << "the sprite stands across the counter";
    ASSERT_LT(top, bottom);
    EXPECT_GT(blackIn(left, top, right, bottom), 20) << "the counter shows over the sprite";

    // Lost: the words' band keeps below the counter, which still shows whole.
    const int shownBefore = blackIn(20, 20, counterRight, counterBottom);
    strikeDown(hero);
    play();
    ASSERT_EQ(judge->outcome(), WorldFrame::Outcome::Lost);
    // The words come once the player's fall has been shown.
    for (int frame = 0; frame < 60; frame++) {
        play();
    }
    // The band's top: the first row with a long run of its colour (a blended edge of the
    // counter's letters may have that grey too, a pixel here and there).
    int bandTop = -1;
    for (int y = 0; y < kHeight && bandTop < 0; y++) {
        int run = 0;
        for (int x = 0; x < kWidth && run < 40; x++) {
            unsigned char r, g, b;
            al_unmap_rgb(al_get_pixel(small, x, y), &r, &g, &b);
            run = r == 16 && g == 16 && b == 16 ? run + 1 : 0;
        }
        bandTop = run >= 40 ? y : -1;
    }
    ASSERT_GE(bandTop, 0) << "the ending's band is drawn";
    EXPECT_GE(bandTop, counterBottom) << "the band stays below the counter";
    EXPECT_GT(blackIn(20, 20, counterRight, counterBottom), shownBefore / 2);
}

} // namespace
