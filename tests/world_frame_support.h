#pragma once

// The fixture of the game frame tests: a generated world of plain textures whose actors are the
// test's own, and one frame of them at a time; and the count of every event a frame reports.

#include <cstdlib>
#include <list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors/Player.h"
#include "actors/Skeleton.h"
#include "actors/Zombie.h"
#include "actors_support.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

const int kBox = 32;

// A generated world whose actors are the test's own, set where each case needs them. The
// world's textures are plain dark colours, so nothing in a frame is pure white but text.
class WorldFrameTest : public testing::Test {
  protected:
    void SetUp() override {
        ensureAllegro();
        // In texture order: dirt, stone, water, sand, gravel, lava, player, zombie, skeleton,
        // bullet, bullet2.
        const int colours[11][3] = {{90, 60, 30},    {70, 70, 70},  {0, 0, 120},   {150, 130, 60},
                                    {100, 100, 90},  {160, 40, 0},  {200, 0, 200}, {0, 120, 0},
                                    {180, 180, 150}, {220, 220, 0}, {220, 0, 220}};
        textures = std::make_unique<WorldTextures>([&colours](WorldTextures::Texture i) {
            return TestTextures::solid(colours[i][0], colours[i][1], colours[i][2]);
        });
        screen = al_create_bitmap(64, 64);
        font = al_create_builtin_font();
        al_set_target_bitmap(screen);
    }
    void TearDown() override {
        for (Entity* actor : mine) {
            delete actor;
        }
        delete world;
        al_destroy_font(font);
        al_destroy_bitmap(screen);
        textures.reset();
    }

    void build(unsigned seed) {
        world = textures->newWorld(seed, worldActors, kWindowWidth, kWindowHeight, kSize);
    }

    bool isGround(int column, int row) const {
        if (column < 0 || column >= 50 || row < 0 || row >= 50) {
            return false;
        }
        const Block* tile = world->tileAt(column, row);
        return tile->canWalk() && tile->getTexture() != textures->at(WorldTextures::LavaTexture);
    }

    // The top-left cell (column, row) of a columns x rows block of open ground, searched
    // from the middle of the world outwards; builds worlds from seed on until one has it.
    void groundBlock(int columns, int rows, int& column, int& row) {
        for (unsigned seed = 1;; seed++) {
            delete world;
            worldActors.clear();
            build(seed);
            for (int distance = 0; distance < 25; distance++) {
                for (int c = 25 - distance; c <= 25 + distance; c++) {
                    for (int r = 25 - distance; r <= 25 + distance; r++) {
                        bool open = true;
                        for (int i = 0; i < columns && open; i++) {
                            for (int j = 0; j < rows && open; j++) {
                                open = isGround(c + i, r + j);
                            }
                        }
                        if (open) {
                            column = c;
                            row = r;
                            return;
                        }
                    }
                }
            }
        }
    }

    // World coordinates of an actor standing in the middle of the cell.
    static double xIn(int column) { return column + 0.25; }
    static double yIn(int row) { return 50 - row - 0.25; }

    Player* addPlayer(int column, int row) {
        return adopt(new Player(textures->at(WorldTextures::PlayerTexture),
                                textures->at(WorldTextures::BulletTexture), 100, 3, 5, 10, 6, 10,
                                10, 20, xIn(column), yIn(row), kBox, kBox, kWindowWidth,
                                kWindowHeight));
    }
    Zombie* addZombie(int column, int row) {
        return adopt(new Zombie(textures->at(WorldTextures::ZombieTexture), nullptr, 20, 3.5, 5, 5,
                                5, 5, xIn(column), yIn(row), kBox, kBox, kWindowWidth,
                                kWindowHeight));
    }
    Skeleton* addSkeleton(int column, int row) {
        return adopt(new Skeleton(textures->at(WorldTextures::SkeletonTexture),
                                  textures->at(WorldTextures::Bullet2Texture), 15, 2.5, 2.5, 10, 5,
                                  10, xIn(column), yIn(row), kBox, kBox, kWindowWidth,
                                  kWindowHeight));
    }
    template <typename Actor> Actor* adopt(Actor* actor) {
        mine.push_back(actor);
        entity.push_back(actor);
        return actor;
    }

    // One frame of the test's actors with the camera on (xView, yView), by default on the
    // list's first actor.
    const FrameEvents& frame(Controls keys = {}, double dt = 1.0 / 60, double xView = -1,
                             double yView = -1) {
        if (xView < 0) {
            xView = entity.front()->getXPos();
            yView = entity.front()->getYPos();
        }
        world->displayMap(keys, font, entity, xView, yView, kWindowWidth / kSize,
                          kWindowHeight / kSize, dt, kWindowWidth, kWindowHeight);
        return world->getEvents();
    }

    // A camera height from which y lies far off the screen: the world's other half. (Across,
    // a screen of 30 tiles held at either edge still shows the middle of the world.)
    static double away(double y) { return y < 25 ? 45 : 5; }

    std::unique_ptr<WorldTextures> textures;
    ALLEGRO_BITMAP* screen = nullptr;
    ALLEGRO_FONT* font = nullptr;
    Map* world = nullptr;
    // The random stream of a frame the test builds itself.
    GameRandom random{1};
    std::list<Entity*> worldActors;
    std::list<Entity*> entity;
    std::vector<Entity*> mine;
};

inline int total(const FrameEvents& e) {
    return e.playerShots + e.skeletonShots + e.mobHits + e.playerHits + e.zombieDeaths +
           e.skeletonDeaths + e.playerDeaths + e.lavaHisses + e.playerHurts;
}
