// A game frame keeps its hands off the heap: the actor list and the bullet lists are only
// read by the actors, never copied, so a frame in which nobody fires allocates nothing.
// Counts every C++ allocation of the test program.

#include <atomic>
#include <cstdlib>
#include <list>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors/Entity.h"
#include "world/Effects.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations++;
    if (void* memory = std::malloc(size ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

TEST(GameFrameMemory, AFrameWithoutShotsAllocatesNothing) {
    ensureAllegro();
    const WorldTextures textures;
    HeadlessScreen target;
    ALLEGRO_FONT* font = target.font;

    for (unsigned seed = 1; seed <= 5; seed++) {
        std::list<Entity*> entity;
        std::unique_ptr<Map> world(textures.newWorld(seed, entity, 1920, 1080));
        const Entity* player = entity.front();
        auto frame = [&] {
            world->displayMap(Controls{}, font, entity, player->getXPos(), player->getYPos(), 30,
                              16.875, 1.0 / 60, 1920, 1080);
        };
        frame(); // the first frame also draws the tiles once

        // At the start every mob stands at least five tiles away on both axes, out of a
        // skeleton's sight, and the player holds no key: nobody fires in these frames.
        const long before = allocations;
        frame();
        frame();
        EXPECT_EQ(allocations - before, 0) << "seed " << seed;
        for (const Entity* actor : entity) {
            EXPECT_TRUE(actor->getBullets().empty());
        }
    }
}

// Once the player has fallen, every frame also draws the line saying the game is lost; that
// costs no allocation either. The mobs then follow the mob that leads the list, and a
// skeleton that takes it for the player fires, which allocates its bullet: such worlds are
// left out, and worlds are built until three quiet ones have been measured.
TEST(GameFrameMemory, AFrameOfALostGameAllocatesNothing) {
    ensureAllegro();
    const WorldTextures textures;
    HeadlessScreen target;
    ALLEGRO_FONT* font = target.font;

    int quietWorlds = 0;
    for (unsigned seed = 1; seed <= 100 && quietWorlds < 3; seed++) {
        std::list<Entity*> entity;
        std::unique_ptr<Map> world(textures.newWorld(seed, entity, 1920, 1080));
        Entity* player = entity.front();
        auto frame = [&] {
            world->displayMap(Controls{}, font, entity, player->getXPos(), player->getYPos(), 30,
                              16.875, 1.0 / 60, 1920, 1080);
        };
        frame();
        strikeDown(player);
        frame(); // the player leaves the list
        ASSERT_TRUE(world->frame().playerFell(entity));

        auto shotsFired = [&] {
            int shots = 0;
            for (const Entity* actor : entity) {
                shots += actor->getShotsFired();
            }
            return shots;
        };
        const int shotsBefore = shotsFired();
        const long before = allocations;
        frame();
        frame();
        const long allocated = allocations - before;
        if (shotsFired() == shotsBefore) {
            quietWorlds++;
            EXPECT_EQ(allocated, 0) << "seed " << seed;
        }
    }
    EXPECT_EQ(quietWorlds, 3);
}

// The effects live in pools of fixed size: a frame full of events (more than any pool holds),
// taken and drawn, allocates nothing, however many frames follow.
TEST(GameFrameMemory, EffectsOfABusyFrameAllocateNothing) {
    ensureAllegro();
    const WorldTextures textures;
    HeadlessScreen target(320, 240);
    std::list<Entity*> entity;
    std::unique_ptr<Map> world(textures.newWorld(3, entity, 1920, 1080));
    Entity* player = entity.front();
    Entity* mob = entity.back();
    FrameEvents busy;
    for (int at = 0; at < FrameEvents::placedCapacity; at++) {
        PlacedEvent event;
        event.kind = PlacedEvent::Kind(at % 4);
        event.who = at % 8 == 3 ? player : mob;
        event.x = 25 + at % 5;
        event.y = 25;
        event.dx = 1;
        busy.add(event);
    }
    Effects effects;
    Camera camera;
    auto frame = [&] {
        effects.take(busy, 1.0 / 60, player);
        effects.drawMarks(camera, 64, 50);
        effects.drawOnActor(mob, false, 10, 10);
        effects.drawOnActor(player, true, 40, 40);
        effects.drawOnBars(player, 40, 40);
        effects.drawOverActors(camera, 64, 50);
        effects.drawEdges(320, 240);
        float dx, dy;
        effects.shakeOffset(240, dx, dy);
    };
    frame();
    const long before = allocations;
    for (int i = 0; i < 30; i++) {
        frame();
    }
    EXPECT_EQ(allocations - before, 0);
}
