// How a game ends: won when the last mob falls, lost when the player does, and neither by any
// other means; what the ending says, with the notes the application adds; the counter in the
// corner against the player's own kills; only Escape goes back to the menu; and the line of a
// lost game drawn centred over the world from the frame of the fall on.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors/Player.h"
#include "actors/Zombie.h"
#include "actors_support.h"
#include "app/App.h"
#include "world/Effects.h"
#include "world/Map.h"
#include "world/WorldFrame.h"
#include "world/WorldTextures.h"
#include "world_frame_support.h"

namespace {

// The end of a game, judged by a frame whose player and number of mobs are the test's own.
class GameEndTest : public WorldFrameTest {
  protected:
    void judgeWith(Player* player, int mobs) {
        hero = player;
        judge = std::make_unique<WorldFrame>(world->getGrid(), 50, 50, kSize,
                                             textures->at(WorldTextures::LavaTexture), player, mobs,
                                             random);
    }
    void play(Controls keys = {}) {
        judge->display(keys, font, entity, hero->getXPos(), hero->getYPos(), kWindowWidth / kSize,
                       kWindowHeight / kSize, kExactDt, kWindowWidth, kWindowHeight);
        frames++;
    }
    bool inList(const Entity* actor) const {
        return std::find(entity.begin(), entity.end(), actor) != entity.end();
    }
    // The player fires upwards until the mob has fallen.
    void fireUntilFallen(const Entity* mob) {
        const Controls up = controlsWith({ALLEGRO_KEY_UP});
        for (int i = 0; i < 600 && inList(mob); i++) {
            play(up);
        }
        ASSERT_FALSE(inList(mob)) << "the player's bullets never felled the mob";
    }

    std::unique_ptr<WorldFrame> judge;
    Player* hero = nullptr;
    int frames = 0;
};

TEST_F(GameEndTest, TheGameEndsWithThePlayersFallOrTheLastMobsAndWaitsForEscape) {
    int column, row;
    groundBlock(7, 4, column, row);
    using Outcome = WorldFrame::Outcome;
    const struct Case {
        const char* name;
        int mobs;              // placed: the counter's second figure
        bool secondMob;        // a zombie six tiles to the side, which nobody shoots
        bool shootFirst;       // the player fires until the zombie above has fallen
        bool playerFalls;      // then the player is struck down
        bool takenFromTheList; // the mobs are taken off the list by hand
        Outcome outcome;
        int killed, playerKills;
        std::size_t actorsLeft;
    } cases[] = {
        {"the last mob falls", 1, false, true, false, false, Outcome::Won, 1, 1, 1},
        {"the player falls", 2, true, false, true, false, Outcome::Lost, 0, 0, 2},
        {"the player falls with one mob left", 2, true, true, true, false, Outcome::Lost, 1, 1, 1},
        {"one actor left by other means", 2, true, false, false, true, Outcome::Playing, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entity.clear();
        frames = 0;
        Player* player = addPlayer(column, row + 3);
        Zombie* above = addZombie(column, row);
        if (c.secondMob) {
            addZombie(column + 6, row + 3);
        }
        judgeWith(player, c.mobs);
        if (c.shootFirst) {
            fireUntilFallen(above);
        }
        if (c.playerFalls) {
            strikeDown(player);
            play();
            ASSERT_FALSE(inList(player));
        }
        if (c.takenFromTheList) {
            entity.assign({player});
            play();
        }
        EXPECT_EQ(judge->outcome(), c.outcome);
        EXPECT_EQ(judge->getKilled(), c.killed) << "the counter in the corner";
        EXPECT_EQ(judge->getPlayerKills(), c.playerKills);
        EXPECT_EQ(judge->getAll(), c.mobs);
        EXPECT_EQ(entity.size(), c.actorsLeft);

        std::vector<std::string> expected;
        if (c.outcome == Outcome::Lost) {
            expected = WorldFrame::lostLines(c.killed, c.mobs, judge->getGameTime(), c.playerKills,
                                             player->getShotsFired(), judge->getPlayerHits());
        } else if (c.outcome == Outcome::Won) {
            expected =
                WorldFrame::victoryLines(c.killed, c.mobs, judge->getGameTime(), c.playerKills,
                                         player->getShotsFired(), judge->getPlayerHits());
            EXPECT_EQ(expected[0], "You won \xE2\x80\x94 1/1 defeated") << "the full counter";
            EXPECT_EQ(judge->getGameTime(), frames * kExactDt) << "every frame up to the win";
            EXPECT_GE(judge->getPlayerHits(), 4) << "a zombie takes four of the player's bullets";
            EXPECT_GE(player->getShotsFired(), judge->getPlayerHits());
        }
        EXPECT_EQ(judge->endingLines(), expected);

        // Nothing ends the game but Escape: it goes on saying how it ended, and a won game
        // stands still, its record and clock with it.
        const double x = player->getXPos(), y = player->getYPos();
        const double time = judge->getGameTime();
        const int shots = player->getShotsFired();
        for (int i = 0; i < 120; i++) {
            play(controlsWith({ALLEGRO_KEY_D, ALLEGRO_KEY_UP}));
        }
        EXPECT_FALSE(App::returnsToMenu(1, keyboardWith({ALLEGRO_KEY_D, ALLEGRO_KEY_UP})));
        EXPECT_EQ(judge->outcome(), c.outcome) << "the end is decided once";
        EXPECT_EQ(judge->endingLines(), expected);
        if (c.outcome == Outcome::Won) {
            EXPECT_EQ(player->getXPos(), x);
            EXPECT_EQ(player->getYPos(), y);
            EXPECT_EQ(player->getShotsFired(), shots);
            EXPECT_EQ(judge->getGameTime(), time);
        } else if (c.outcome == Outcome::Playing) {
            EXPECT_GT(player->getXPos(), x) << "the game goes on";
        }
    }
}

// The application adds the world's name and the records to the ending: after the lines of how
// the game went, before the two that say what comes next; a game still going on says nothing.
TEST_F(GameEndTest, EndingSaysTheNotesItIsGiven) {
    int column, row;
    groundBlock(7, 4, column, row);
    const std::vector<std::string> notes = {"World 7", "New record"};
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        entity.clear();
        frames = 0;
        Player* player = addPlayer(column, row + 3);
        Zombie* above = addZombie(column, row);
        judgeWith(player, 1);
        judge->setEndNotes(notes);
        EXPECT_EQ(judge->endingLines(), std::vector<std::string>());
        if (won) {
            fireUntilFallen(above);
        } else {
            strikeDown(player);
            play();
        }
        std::vector<std::string> expected = WorldFrame::lostLines(
            0, 1, judge->getGameTime(), 0, player->getShotsFired(), judge->getPlayerHits());
        expected.insert(expected.end() - 2, notes.begin(), notes.end());
        if (won) {
            expected = WorldFrame::victoryLines(1, 1, judge->getGameTime(), 1,
                                                player->getShotsFired(), judge->getPlayerHits());
            expected.insert(expected.end() - 2, notes.begin(), notes.end());
        }
        EXPECT_EQ(judge->endingLines(), expected);
        EXPECT_EQ(judge->endingLines().end()[-2], "Enter to play again");
        EXPECT_EQ(judge->endingLines().back(), "Escape for the menu");
        // Watched as a replay, the same ending says what Enter and Escape do there.
        judge->setNextLines(WorldFrame::watchNext());
        expected.resize(expected.size() - WorldFrame::nextLineCount);
        expected.push_back("Enter to watch again");
        expected.push_back("Escape to quit");
        EXPECT_EQ(judge->endingLines(), expected);
    }
    const std::vector<std::string> paused =
        WorldFrame::pausedLines("P", "World 7", WorldFrame::watchNext());
    EXPECT_EQ(paused, (std::vector<std::string>{"Paused", "P to play on", "Enter to watch again",
                                                "Escape to quit", "World 7"}));
}

TEST_F(GameEndTest, MobsFelledBySkeletonFireCountInTheCornerButNotForThePlayer) {
    int column, row;
    groundBlock(5, 1, column, row);
    // The skeleton fires at the player through the zombie between them; the player never fires.
    Player* player = addPlayer(column, row);
    Zombie* zombie = addZombie(column + 2, row);
    addSkeleton(column + 4, row);
    judgeWith(player, 2);
    for (int i = 0; i < 900 && inList(zombie); i++) {
        play();
    }
    ASSERT_FALSE(inList(zombie)) << "the skeleton's bullets felled the zombie";
    ASSERT_TRUE(inList(player));
    EXPECT_EQ(judge->getKilled(), 1) << "the corner counts every fallen mob";
    EXPECT_EQ(judge->getPlayerKills(), 0);
    EXPECT_EQ(judge->getPlayerHits(), 0);

    strikeDown(player);
    play();
    // The line says what the corner says, and the player's own share apart.
    EXPECT_EQ(judge->endingLines(), WorldFrame::lostLines(1, 2, judge->getGameTime(), 0, 0, 0));
    EXPECT_EQ(judge->endingLines()[0], "You fell \xE2\x80\x94 1/2 fallen, 0 by you");
    // The world goes on after the player's fall: a mob that falls then counts in the corner
    // and on the line alike.
    Entity* skeleton = entity.back();
    strikeDown(skeleton);
    play();
    ASSERT_FALSE(inList(skeleton));
    EXPECT_EQ(judge->getKilled(), 2);
    EXPECT_EQ(judge->endingLines(), WorldFrame::lostLines(2, 2, judge->getGameTime(), 0, 0, 0));
}

// Frames of the world's own game on a real screen-sized bitmap with the game font.
class GameLostTest : public WorldFrameTest {
  protected:
    void SetUp() override {
        WorldFrameTest::SetUp();
        gameFont = al_load_ttf_font("assets/fonts/ALGER.TTF", 30, 0);
        ASSERT_NE(gameFont, nullptr);
        big = al_create_bitmap(kWidth, kHeight);
        al_set_target_bitmap(big);
    }
    void TearDown() override {
        al_set_target_bitmap(screen);
        al_destroy_bitmap(big);
        if (gameFont) {
            al_destroy_font(gameFont);
        }
        WorldFrameTest::TearDown();
    }

    void gameFrame() {
        const Entity* player = character;
        world->displayMap({}, gameFont, worldActors, player->getXPos(), player->getYPos(),
                          kWidth / kSize, kHeight / kSize, 1.0 / 60, kWidth, kHeight);
    }

    // (left, top, right, bottom) of the pure white pixels, or all -1 when there are none.
    std::vector<int> whiteExtent() {
        std::vector<int> box{-1, -1, -1, -1};
        ALLEGRO_LOCKED_REGION* region =
            al_lock_bitmap(big, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
        for (int y = 0; y < kHeight; y++) {
            const unsigned char* row = (const unsigned char*)region->data + y * region->pitch;
            for (int x = 0; x < kWidth; x++) {
                const unsigned char* pixel = row + 4 * x;
                if (pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) {
                    if (box[0] < 0) {
                        box = {x, y, x, y};
                    }
                    box[0] = std::min(box[0], x);
                    box[2] = std::max(box[2], x);
                    box[3] = y;
                }
            }
        }
        al_unlock_bitmap(big);
        return box;
    }

    static const int kWidth = 1024;
    static const int kHeight = 768;
    ALLEGRO_FONT* gameFont = nullptr;
    ALLEGRO_BITMAP* big = nullptr;
    Entity* character = nullptr;
};

TEST_F(GameLostTest, TheLineAppearsCentredOnceThePlayerHasFallenAndStays) {
    build(5);
    character = worldActors.front();
    // The view the actors centre themselves in is this test's screen, as the game gives it.
    for (Entity* actor : worldActors) {
        actor->setScreenSize(kWidth, kHeight);
    }
    ASSERT_GT(al_get_glyph_width(gameFont, 0x2014), 0) << "the game font has the em dash";

    for (int i = 0; i < 3; i++) {
        gameFrame();
        EXPECT_FALSE(world->frame().playerFell(worldActors));
        EXPECT_EQ(whiteExtent()[0], -1) << "no line while the player lives, frame " << i;
    }
    // Two mobs down, then the player.
    strikeDown(*std::next(worldActors.begin(), 3));
    gameFrame();
    strikeDown(*std::next(worldActors.begin(), 7));
    gameFrame();
    ASSERT_EQ(world->getKilled(), 2);
    strikeDown(character);
    gameFrame();
    ASSERT_TRUE(world->frame().playerFell(worldActors));

    // The two mobs fell to no bullet of the player's: the line counts them for the corner and
    // none for the player.
    EXPECT_EQ(world->frame().getPlayerKills(), 0);
    const std::vector<std::string> lines =
        WorldFrame::lostLines(2, 50, world->frame().getGameTime(), 0, character->getShotsFired(),
                              world->frame().getPlayerHits());
    // The player's fall is shown first: the words wait for it, 0.7 s of frames.
    int heldFrames = 0;
    while (whiteExtent()[0] < 0 && heldFrames < 120) {
        gameFrame();
        heldFrames++;
    }
    EXPECT_NEAR(heldFrames, Effects::heroFallTime * 60, 2) << "frames before the loss words";
    int textWidth = 0;
    for (const std::string& line : lines) {
        textWidth = std::max(textWidth, al_get_text_width(gameFont, line.c_str()));
    }
    const int lineHeight = al_get_font_line_height(gameFont);
    for (int i = 0; i < 3; i++) {
        if (i > 0) {
            gameFrame();
        }
        SCOPED_TRACE(testing::Message() << "frame " << i << " after the words came");
        const std::vector<int> box = whiteExtent();
        ASSERT_GE(box[0], 0) << "the lines are drawn";
        EXPECT_NEAR((box[0] + box[2]) / 2.0, kWidth / 2.0, 3);
        // Clear of the player's last place, its sprite and its bars: the words never cover it.
        double middleX, middleY;
        world->frame().playerMiddleOnView(middleX, middleY);
        const double playerTop = middleY - character->boxLength() * 3 / 4;
        const double playerBottom = middleY + character->boxLength() / 2 + 16;
        EXPECT_TRUE(box[3] < playerTop || box[1] > playerBottom)
            << "words " << box[1] << " to " << box[3] << ", player " << playerTop << " to "
            << playerBottom;
        EXPECT_NEAR(box[2] - box[0] + 1, textWidth, 6) << "as wide as the widest line";
        EXPECT_LT(box[3] - box[1], (int)lines.size() * lineHeight) << "three lines";
        EXPECT_GT(box[3] - box[1], ((int)lines.size() - 1) * lineHeight / 2);
    }
    EXPECT_EQ(world->getKilled(), 2) << "the player's fall is not a kill";
}

} // namespace

namespace {

// Once a game has ended or while it is paused, Enter or the pad's A asks for the same world
// again; a held Enter asks once, and Alt+Enter is full screen's.
TEST(PlayAgain, EnterPressedAnewOrThePadsAAsksForTheSameWorld) {
    const ALLEGRO_KEYBOARD_STATE none = keyboardWith({});
    const struct {
        const char* name;
        ALLEGRO_KEYBOARD_STATE before, now;
        bool padChoose, asks;
    } cases[] = {
        {"Enter pressed", none, keyboardWith({ALLEGRO_KEY_ENTER}), false, true},
        {"the keypad's Enter", none, keyboardWith({ALLEGRO_KEY_PAD_ENTER}), false, true},
        {"the pad's A", none, none, true, true},
        {"Enter held from before", keyboardWith({ALLEGRO_KEY_ENTER}),
         keyboardWith({ALLEGRO_KEY_ENTER}), false, false},
        {"Alt+Enter", keyboardWith({ALLEGRO_KEY_ALT}),
         keyboardWith({ALLEGRO_KEY_ALT, ALLEGRO_KEY_ENTER}), false, false},
        {"AltGr+Enter", none, keyboardWith({ALLEGRO_KEY_ALTGR, ALLEGRO_KEY_ENTER}), false, false},
        {"Space", none, keyboardWith({ALLEGRO_KEY_SPACE}), false, false},
        {"nothing", none, none, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(App::playAgainPressed(c.now, c.before, c.padChoose), c.asks) << c.name;
    }
}

} // namespace
