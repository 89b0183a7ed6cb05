// A paused game: its frames move nothing, count no time and make no sound, and the game after
// a pause is the game without it.

#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors/Player.h"
#include "actors_support.h"
#include "world/Map.h"
#include "world/WorldFrame.h"
#include "world_frame_support.h"

namespace {

// The world's own game: two runs of one seed, one of them paused half-way.
class GamePauseTest : public WorldFrameTest {
  protected:
    struct State {
        std::vector<double> values;
        bool operator==(const State& other) const { return values == other.values; }
    };
    // Where every actor and bullet stands and what every actor has left.
    State state() const {
        State s;
        for (const Entity* actor : worldActors) {
            s.values.insert(s.values.end(), {actor->getXPos(), actor->getYPos(), actor->getHealth(),
                                             (double)actor->getShotsFired()});
            for (const Bullet* bullet : actor->getBullets()) {
                s.values.insert(s.values.end(), {bullet->getXPos(), bullet->getYPos()});
            }
        }
        const Player* player = dynamic_cast<const Player*>(worldActors.front());
        s.values.insert(s.values.end(), {player->getStamina(), player->getCapacity(),
                                         world->frame().getGameTime(), (double)world->getKilled()});
        return s;
    }
    void play(const Controls& keys) {
        const Entity* player = worldActors.front();
        world->displayMap(keys, font, worldActors, player->getXPos(), player->getYPos(),
                          kWindowWidth / kSize, kWindowHeight / kSize, kExactDt, kWindowWidth,
                          kWindowHeight);
    }
    void pausedFrame() {
        const Entity* player = worldActors.front();
        world->frame().displayPaused(font, worldActors, player->getXPos(), player->getYPos(),
                                     kWindowWidth / kSize, kWindowHeight / kSize, kWindowWidth,
                                     kWindowHeight);
    }
    // 40 frames sprinting right and firing up, an optional pause, and 40 more.
    State run(bool withPause) {
        delete world;
        world = nullptr;
        worldActors.clear();
        build(3);
        const Controls keys = controlsWith({ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_D, ALLEGRO_KEY_UP});
        for (int i = 0; i < 40; i++) {
            play(keys);
        }
        if (withPause) {
            const State before = state();
            for (int i = 0; i < 30; i++) {
                pausedFrame();
                EXPECT_EQ(total(world->getEvents()), 0) << "a paused frame makes no sound";
            }
            EXPECT_TRUE(state() == before) << "nothing moved and no time passed while paused";
        }
        for (int i = 0; i < 40; i++) {
            play(keys);
        }
        return state();
    }
};

TEST_F(GamePauseTest, APauseMovesNothingCountsNoTimeAndTakesNothingFromThePlayer) {
    const State straight = run(false);
    const State paused = run(true);
    EXPECT_EQ(paused.values.size(), straight.values.size());
    EXPECT_TRUE(paused == straight) << "the game after a pause is the game without it";
    EXPECT_EQ(world->frame().getGameTime(), 80 * kExactDt);
}

} // namespace
