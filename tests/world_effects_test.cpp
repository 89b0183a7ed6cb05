// Effects are drawing only: a kept game played again with every effect, with the calm ones and
// without any comes out the same at every checkpoint, and the effects saw the game's events.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors/Entity.h"
#include "input/Controls.h"
#include "replay/Replay.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "world/Map.h"
#include "world/StateHash.h"
#include "world/WorldTextures.h"

namespace {

const double kTile = 64;

struct PlayedGame {
    std::vector<uint64_t> checkpoints;
    bool matched = false;
    int hits = 0;
    int falls = 0;
    int hurts = 0;
};

// The kept game, every frame drawn into a bitmap with the effects of the mode as a replay
// watched draws it, held to the replay's checkpoints; the state hash at each of them.
PlayedGame play(const Replay& replay, EffectsMode mode) {
    PlayedGame played;
    const WorldTextures textures;
    HeadlessScreen target(replay.viewWidth, replay.viewHeight);
    // Every drawing call is made; few pixels are filled, which would take seconds.
    al_set_clipping_rectangle(0, 0, 8, 8);
    std::list<Entity*> actors;
    const std::unique_ptr<Map> world(textures.newWorld(replay.seed, actors, replay.viewWidth,
                                                       replay.viewHeight, kTile, replay.mobs));
    world->frame().setEffectsMode(mode);
    world->frame().setHudFont(target.font);
    const Entity* hero = actors.front();
    ReplayPlayer player(replay);
    uint32_t frames = 0;
    while (!player.finished()) {
        const Replay::Frame& frame = player.take(actors);
        world->displayMap(frame.controls(), target.font, actors, hero->getXPos(), hero->getYPos(),
                          frame.viewWidth / kTile, frame.viewHeight / kTile,
                          Replay::seconds(frame.dtUnits), frame.viewWidth, frame.viewHeight);
        const FrameEvents& events = world->getEvents();
        for (int at = 0; at < events.placedCount; at++) {
            played.hits += events.placed[at].kind == PlacedEvent::Hit;
            played.falls += events.placed[at].kind == PlacedEvent::Fall;
            played.hurts += events.placed[at].kind == PlacedEvent::Hurt;
        }
        player.afterFrame(*world, actors);
        if (++frames % Replay::checkpointFrames == 0) {
            played.checkpoints.push_back(
                StateHash::ofGame(world->frame(), actors, world->randomStream()));
        }
    }
    player.checkEnd(*world, actors);
    played.matched = player.matched();
    return played;
}

} // namespace

TEST(EffectsAreDrawingOnly, EveryCheckpointOfAKeptGameIsTheSameWithEffectsFullCalmAndOff) {
    ensureAllegro();
    // A won game in which a zombie sits on the player and takes its bullets, and a lost one.
    for (const char* name : {"won", "lost"}) {
        SCOPED_TRACE(name);
        Replay replay;
        std::string problem;
        ASSERT_TRUE(
            ReplayFile::load(std::string("tests/replays/") + name + ".replay", replay, problem))
            << problem;
        const PlayedGame full = play(replay, EffectsMode::Full);
        const PlayedGame calm = play(replay, EffectsMode::Calm);
        const PlayedGame off = play(replay, EffectsMode::Off);
        EXPECT_TRUE(full.matched) << "the game drawn with every effect came out as kept";
        EXPECT_TRUE(calm.matched);
        EXPECT_TRUE(off.matched);
        ASSERT_EQ(full.checkpoints.size(), replay.frames.size() / Replay::checkpointFrames);
        ASSERT_GT(full.checkpoints.size(), 2u);
        ASSERT_EQ(off.checkpoints.size(), full.checkpoints.size());
        ASSERT_EQ(calm.checkpoints.size(), full.checkpoints.size());
        for (std::size_t at = 0; at < full.checkpoints.size(); at++) {
            EXPECT_EQ(full.checkpoints[at], off.checkpoints[at]) << "checkpoint " << at;
            EXPECT_EQ(full.checkpoints[at], calm.checkpoints[at]) << "checkpoint " << at;
        }
        // The game the effects drew had something to show: the player hurt, and a fall.
        EXPECT_GT(full.hurts, 0);
        EXPECT_GT(full.falls, 0);
        EXPECT_EQ(full.hits, off.hits) << "the events are the same whatever is drawn";
    }
}
