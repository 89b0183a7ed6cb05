#include <cmath>
#include <list>
#include <memory>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors/Entity.h"
#include "input/Controls.h"
#include "replay/GameFeed.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayRun.h"
#include "world/Map.h"
#include "world/StateHash.h"
#include "world/WorldTextures.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const double kTile = 64;

// The actions of frame i of a made-up game: walking round in a square, firing as it goes,
// sprinting now and then.
uint16_t actionsOf(uint32_t i) {
    static const uint16_t walks[] = {Controls::WalkRight, Controls::WalkUp, Controls::WalkLeft,
                                     Controls::WalkDown};
    static const uint16_t fires[] = {Controls::FireRight, Controls::FireUp, Controls::FireLeft,
                                     Controls::FireDown};
    uint16_t actions = (uint16_t)(walks[(i / 90) % 4] | fires[(i / 25) % 4]);
    if ((i / 200) % 3 == 0) {
        actions |= Controls::Sprint;
    }
    return actions;
}

// The controls of frame i: those actions, and now and then fire aimed round about instead of
// the arrows'.
Controls controlsOf(uint32_t i) {
    Controls controls{actionsOf(i), 0};
    if ((i / 25) % 5 == 4) {
        controls.actions &= (uint16_t)~Controls::fireArrows;
        controls.fireToward(std::cos(i * 0.05), std::sin(i * 0.05));
    }
    return controls;
}

// A game of the seed played for `frames` frames as the live game plays it: every frame drawn
// (into a bitmap, clipped to a corner) with the time step the recorder gives a clock that jitters
// around 60 frames a second; the window is made narrower once on the way.
class PlayedGame {
  public:
    PlayedGame(unsigned int seed, uint32_t frames) {
        ALLEGRO_BITMAP* screen = al_create_bitmap(kWidth, kHeight);
        ALLEGRO_FONT* font = al_create_builtin_font();
        ALLEGRO_BITMAP* before = al_get_target_bitmap();
        al_set_target_bitmap(screen);
        // Every drawing call is made; few pixels are filled, which would take seconds.
        al_set_clipping_rectangle(0, 0, 8, 8);
        std::list<Entity*> actors;
        const std::unique_ptr<Map> world(
            textures.newWorld(seed, actors, kWidth, kHeight, kTile, 20));
        Entity* hero = actors.front();
        recorder.begin(seed, 20, kWidth, kHeight, "test");
        int width = kWidth;
        for (uint32_t i = 0; i < frames; i++) {
            if (i == frames / 2) {
                width = 640;
                for (Entity* actor : actors) {
                    actor->setViewWidth(width);
                }
            }
            const double real = 1.0 / 60 + ((int)((i * 7919) % 11) - 5) * 0.0004;
            const Replay::Frame frame = recorder.frame(real, controlsOf(i), width, kHeight);
            world->displayMap(frame.controls(), font, actors, hero->getXPos(), hero->getYPos(),
                              width / kTile, kHeight / kTile, Replay::seconds(frame.dtUnits), width,
                              kHeight);
            recorder.afterFrame(*world, actors);
        }
        replay = recorder.finish(*world, actors);
        al_set_target_bitmap(before);
        al_destroy_font(font);
        al_destroy_bitmap(screen);
    }

    // Before the textures, which need the library.
    struct Library {
        Library() { ensureAllegro(); }
    } library;
    WorldTextures textures;
    ReplayRecorder recorder;
    Replay replay;
};

// One game for every test of the suite: drawing its frames takes seconds.
const PlayedGame& playedGame() {
    static const PlayedGame game(5, 900);
    return game;
}

} // namespace

// The game drawn frame by frame and the same frames run by the logic alone agree at every
// checkpoint and at the end: nothing the drawing does changes the game.
TEST(ReplayRun, TheLogicAloneComesOutAsTheDrawnGame) {
    const PlayedGame& game = playedGame();
    ASSERT_EQ(game.replay.frames.size(), 900u);
    ASSERT_EQ(game.replay.checkpoints.size(), 15u);
    const ReplayRun::Verdict verdict = ReplayRun::verify(game.replay, game.textures);
    EXPECT_TRUE(verdict.matched) << verdict.text;
    EXPECT_EQ(verdict.text, "same");
}

TEST(ReplayRun, NamesTheFirstCheckpointAfterAChange) {
    const PlayedGame& game = playedGame();
    struct Case {
        const char* name;
        void (*change)(Replay&);
        const char* verdict;
    };
    const Case cases[] = {
        {"other actions in frame 130",
         [](Replay& r) { r.frames[130].actions ^= Controls::FireLeft | Controls::WalkUp; },
         "differs at frame 180 of 900"},
        {"aims turned half round in frames 100 to 119",
         [](Replay& r) {
             for (int i = 100; i < 120; i++) {
                 r.frames[i].aim =
                     (uint16_t)((r.frames[i].aim + Controls::aimSteps / 2) % Controls::aimSteps);
             }
         },
         "differs at frame 120 of 900"},
        {"a longer step in frame 10", [](Replay& r) { r.frames[10].dtUnits += 40; },
         "differs at frame 60 of 900"},
        {"another world", [](Replay& r) { r.seed += 1; }, "differs at frame 60 of 900"},
        {"another end", [](Replay& r) { r.endHash ^= 1; }, "differs at its end, frame 900"},
    };
    for (const Case& c : cases) {
        Replay changed = game.replay;
        c.change(changed);
        const ReplayRun::Verdict verdict = ReplayRun::verify(changed, game.textures);
        EXPECT_FALSE(verdict.matched) << c.name;
        EXPECT_EQ(verdict.text, c.verdict) << c.name;
    }
}

TEST(ReplayRecorder, StepsAddUpToTheRealTime) {
    ReplayRecorder recorder;
    recorder.begin(1, 50, 1920, 1080, "test");
    double real = 0;
    uint64_t units = 0;
    for (int i = 0; i < 10000; i++) {
        const double step = 0.016 + (i % 7) * 0.0003;
        real += step;
        const Replay::Frame frame = recorder.frame(step, Controls{}, 1920, 1080);
        units += frame.dtUnits;
        // Within half a unit of the real time, however many frames have gone.
        ASSERT_LE(std::abs(Replay::seconds((uint32_t)units) - real),
                  0.5 / Replay::unitsPerSecond + 1e-9)
            << "frame " << i;
    }
}

// A replay watched keeps real time whatever frame rate it was played at: a game kept at 30
// frames a second, shown at 60, takes one of its frames every other frame; at 20 a second,
// shown at 60 with a long stall, it catches up in the stalled frame.
TEST(GameFeed, AReplayWatchedKeepsRealTime) {
    const PlayedGame& game = playedGame();
    struct Case {
        uint32_t keptUnits;  // each kept frame's time step
        double shownSeconds; // each shown frame's
        int stallAt;         // a shown frame of a second, or -1
        uint32_t played;     // kept frames played after 120 shown frames
    };
    const Case cases[] = {
        {128, 1.0 / 60, -1, 60},
        {64, 1.0 / 60, -1, 120},
        {192, 1.0 / 60, 30, 60},
    };
    ALLEGRO_BITMAP* screen = al_create_bitmap(64, 64);
    ALLEGRO_FONT* font = al_create_builtin_font();
    ALLEGRO_BITMAP* before = al_get_target_bitmap();
    al_set_target_bitmap(screen);
    for (const Case& c : cases) {
        Replay replay = game.replay;
        for (Replay::Frame& frame : replay.frames) {
            frame.dtUnits = c.keptUnits;
        }
        GameFeed feed;
        feed.watch(replay, false);
        std::list<Entity*> actors;
        const std::unique_ptr<Map> world(
            game.textures.newWorld(replay.seed, actors, 64, 64, kTile, replay.mobs));
        feed.begin(*world, replay.seed, replay.mobs, 64, 64);
        const Entity* hero = actors.front();
        for (int shown = 0; shown < 120; shown++) {
            const double seconds = shown == c.stallAt ? 1.0 + c.shownSeconds : c.shownSeconds;
            feed.runFrame(*world, actors, *hero, font, seconds, false, {}, 1, 1, 64, 64);
        }
        EXPECT_EQ(feed.framesPlayed(), c.played) << c.keptUnits;
    }
    al_set_target_bitmap(before);
    al_destroy_font(font);
    al_destroy_bitmap(screen);
}

// A game that goes on past what a replay keeps (stalls of a day, the longest step kept) is
// kept up to the frame after its first day, as a game left there: the file is read back whole
// and plays the same.
TEST(ReplayRecorder, KeepsAGameUpToTheLongestAReplayHolds) {
    ensureAllegro();
    const WorldTextures textures;
    std::list<Entity*> actors;
    const std::unique_ptr<Map> world(textures.newWorld(9, actors, kWidth, kHeight, kTile, 1));
    const Entity* hero = actors.front();
    ReplayRecorder recorder;
    recorder.begin(9, 1, kWidth, kHeight, "test");
    for (int i = 0; i < 4; i++) {
        // Three days of real time in each frame: every one is kept as a day.
        const Replay::Frame frame = recorder.frame(3 * 86400.0, Controls{}, kWidth, kHeight);
        EXPECT_EQ(frame.dtUnits, Replay::longestStep);
        world->frame().play(frame.controls(), actors, hero->getXPos(), hero->getYPos(),
                            kWidth / kTile, kHeight / kTile, Replay::seconds(frame.dtUnits), kWidth,
                            kHeight);
        recorder.afterFrame(*world, actors);
    }
    EXPECT_TRUE(recorder.recording());
    const Replay kept = recorder.finish(*world, actors);
    EXPECT_FALSE(recorder.recording());
    ASSERT_EQ(kept.frames.size(), 2u) << "kept up to two days of game time";
    EXPECT_EQ(kept.outcome, Replay::Outcome::Left);
    Replay read;
    std::string problem;
    ASSERT_TRUE(ReplayFile::decode(ReplayFile::encode(kept), read, problem)) << problem;
    const ReplayRun::Verdict verdict = ReplayRun::verify(read, textures);
    EXPECT_EQ(verdict.text, "same");
}
