// Many worlds, many frames, random keys and random time steps (stalls of seconds among
// them), run headless. Under the sanitiser build any read outside the grid, any leak or any
// undefined arithmetic fails the run.

#include <algorithm>
#include <cstdlib>
#include <list>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors/Entity.h"
#include "actors/Player.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

namespace {

const int kKeys[] = {ALLEGRO_KEY_W,      ALLEGRO_KEY_A,    ALLEGRO_KEY_S,    ALLEGRO_KEY_D,
                     ALLEGRO_KEY_UP,     ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT,
                     ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_LCTRL};

// Tiles of 4x4 pixels and sprites of 2x2.
WorldTextures smallTextures() {
    return WorldTextures([](WorldTextures::Texture texture) {
        return WorldTextures::blank(texture <= WorldTextures::LavaTexture ? 4 : 2);
    });
}

bool insideWorld(const Entity* actor) {
    return actor->getXPos() >= 1 && actor->getXPos() + 0.5 <= 49 && actor->getYPos() - 0.5 >= 1 &&
           actor->getYPos() <= 49;
}

std::string seedName(const testing::TestParamInfo<int>& info) {
    return "Seed" + std::to_string(info.param);
}

} // namespace

// One test a world, so that the worlds run side by side on a machine's cores.
class SoakWorld : public testing::TestWithParam<int> {};

TEST_P(SoakWorld, RandomPlayNeverLeavesTheWorld) {
    ensureAllegro();
    const WorldTextures textures = smallTextures();
    HeadlessScreen target(96, 54);
    ALLEGRO_FONT* font = target.font;

    const int seed = GetParam();
    // Each world's own stream of keys and steps: a failing world replays alone.
    std::mt19937 random(12345 + seed);
    const int width = 1920, height = 1080;
    const double size = 64;
    std::list<Entity*> entity;
    std::unique_ptr<Map> world(textures.newWorld(seed, entity, width, height, size));
    Entity* character = entity.front();
    ALLEGRO_KEYBOARD_STATE keyboard{};
    for (int frame = 0; frame < 5000 && entity.size() != 1; frame++) {
        if (random() % 20 == 0) {
            int key = kKeys[random() % (sizeof kKeys / sizeof kKeys[0])];
            toggleKey(keyboard, key);
        }
        double dt = 1.0 / 60;
        switch (random() % 100) {
        case 0:
            dt = 2.0 + random() % 6; // a stall of seconds
            break;
        case 1:
            dt = 0.25;
            break;
        case 2:
            dt = 0;
            break;
        default:
            dt = (1 + random() % 40) / 1000.0;
        }
        world->displayMap(KeyMap().controls(keyboard), font, entity, character->getXPos(),
                          character->getYPos(), width / size, height / size, dt, width, height);
        for (const Entity* actor : entity) {
            ASSERT_TRUE(insideWorld(actor)) << "seed " << seed << " frame " << frame << " at "
                                            << actor->getXPos() << ", " << actor->getYPos();
            for (const Bullet* shot : actor->getBullets()) {
                ASSERT_TRUE(shot->getXPos() > -1 && shot->getXPos() < 51 && shot->getYPos() > -1 &&
                            shot->getYPos() < 51);
            }
        }
    }
}

// After the player's death the game goes on until Escape, with a mob leading the list and the
// others chasing it. Nothing may pile up: no bullet list grows without bound, whatever leads.
class SoakAfterDeath : public testing::TestWithParam<int> {};

TEST_P(SoakAfterDeath, ALongGameAfterThePlayersDeathPilesNothingUp) {
    const int seed = GetParam();
    ensureAllegro();
    const WorldTextures textures = smallTextures();
    HeadlessScreen target(96, 54);
    ALLEGRO_FONT* font = target.font;

    const int width = 1920, height = 1080;
    const double size = 64;
    std::list<Entity*> entity;
    std::unique_ptr<Map> world(textures.newWorld(seed, entity, width, height, size));
    Entity* character = entity.front();
    strikeDown(character);

    std::size_t mostBullets = 0;
    for (int frame = 0; frame < 6000 && entity.size() > 1; frame++) {
        world->displayMap(Controls{}, font, entity, character->getXPos(), character->getYPos(),
                          width / size, height / size, 1.0 / 60, width, height);
        for (const Entity* actor : entity) {
            mostBullets = std::max(mostBullets, actor->getBullets().size());
        }
    }
    EXPECT_EQ(std::find(entity.begin(), entity.end(), character), entity.end());
    // A skeleton fires five times a second and its bullets fly at most a second.
    EXPECT_LE(mostBullets, 12u) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakWorld, testing::Range(1, 17), seedName);
INSTANTIATE_TEST_SUITE_P(Seeds, SoakAfterDeath, testing::Range(1, 7), seedName);
