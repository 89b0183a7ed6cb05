#pragma once

// Fixtures for the actor tests: tiny tile grids drawn from text, small textures, actors
// with the spawner's statistics and test subclasses that read the protected state.

#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors/Player.h"
#include "actors/Skeleton.h"
#include "actors/Zombie.h"
#include "tiles/Dirt.h"
#include "tiles/Gravel.h"
#include "tiles/Lava.h"
#include "tiles/Sand.h"
#include "tiles/Stone.h"
#include "tiles/Water.h"

constexpr double kSize = 64;
constexpr double kDt = 1.0 / 60;
// A frame length whose multiples are exact in binary, for counts that must not wobble.
constexpr double kExactDt = 1.0 / 64;
constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;

// One small texture per tile kind and actor; lava is told apart by its pointer.
struct TestTextures {
    ALLEGRO_BITMAP* dirt;
    ALLEGRO_BITMAP* sand;
    ALLEGRO_BITMAP* gravel;
    ALLEGRO_BITMAP* water;
    ALLEGRO_BITMAP* lava;
    ALLEGRO_BITMAP* stone;
    ALLEGRO_BITMAP* actor;
    ALLEGRO_BITMAP* bullet;

    TestTextures() {
        ensureAllegro();
        dirt = solid(120, 80, 40);
        sand = solid(220, 200, 120);
        gravel = solid(150, 150, 150);
        water = solid(0, 0, 200);
        lava = solid(250, 100, 0);
        stone = solid(90, 90, 90);
        actor = solid(255, 0, 255);
        bullet = solid(255, 255, 255);
    }
    ~TestTextures() {
        for (ALLEGRO_BITMAP* bitmap : {dirt, sand, gravel, water, lava, stone, actor, bullet}) {
            al_destroy_bitmap(bitmap);
        }
    }
    TestTextures(const TestTextures&) = delete;
    TestTextures& operator=(const TestTextures&) = delete;

    static ALLEGRO_BITMAP* solid(int r, int g, int b) {
        ALLEGRO_BITMAP* bitmap = al_create_bitmap(2, 2);
        ALLEGRO_BITMAP* previous = al_get_target_bitmap();
        al_set_target_bitmap(bitmap);
        al_clear_to_color(al_map_rgb(r, g, b));
        al_set_target_bitmap(previous);
        return bitmap;
    }
};

// A tile grid drawn as text, top row first, one letter per column:
// '.' dirt, ':' sand, '=' gravel, '~' water, '%' lava, '#' stone, ' ' no tile at all
// (a cell that must never be read).
class TileGrid {
  public:
    TileGrid(const TestTextures& textures, const std::vector<std::string>& text)
        : columns(int(text.front().size())), rows(int(text.size())) {
        map = new Block**[columns];
        for (int column = 0; column < columns; ++column) {
            map[column] = new Block*[rows];
            for (int row = 0; row < rows; ++row) {
                map[column][row] = makeTile(textures, text[row][column]);
            }
        }
    }
    ~TileGrid() {
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < rows; ++row) {
                delete map[column][row];
            }
            delete[] map[column];
        }
        delete[] map;
    }
    TileGrid(const TileGrid&) = delete;
    TileGrid& operator=(const TileGrid&) = delete;

    Block*** map;
    int columns;
    int rows;

  private:
    static Block* makeTile(const TestTextures& t, char letter) {
        int size = int(kSize);
        switch (letter) {
        case '.':
            return new Dirt(t.dirt, 0, size, size);
        case ':':
            return new Sand(t.sand, 0, size, size);
        case '=':
            return new Gravel(t.gravel, 0, size, size);
        case '~':
            return new Water(t.water, 0, size, size);
        case '%':
            return new Lava(t.lava, 0, size, size);
        case '#':
            return new Stone(t.stone, 1, size, size);
        }
        return nullptr;
    }
};

// A plain actor with the player's statistics, for the shared rules of Entity.
class ActorProbe : public Entity {
  public:
    ActorProbe(const TestTextures& t, double x, double y, ALLEGRO_BITMAP* bulletTexture)
        : Entity(t.actor, bulletTexture, 100, 3, 5, 10, 6, 10, x, y, 32, 32, kWindowWidth,
                 kWindowHeight) {}
    using Entity::collision;
    using Entity::collisionWithEntity;
    double getRest() const { return rest; }
    double getCooldown() const { return cooldown; }
    void setRest(double value) { rest = value; }
};

class PlayerProbe : public Player {
  public:
    using Player::Player;
    double getRest() const { return rest; }
};

inline std::unique_ptr<PlayerProbe> makePlayer(const TestTextures& t, double x, double y,
                                               double capacity = 20, double fireRate = 6,
                                               int windowWidth = kWindowWidth,
                                               int windowHeight = kWindowHeight) {
    return std::make_unique<PlayerProbe>(t.actor, t.bullet, 100, 3, 5, 10, fireRate, 10, 10,
                                         capacity, x, y, 32, 32, windowWidth, windowHeight);
}

inline std::unique_ptr<Zombie> makeZombie(const TestTextures& t, double x, double y,
                                          int windowWidth = kWindowWidth,
                                          int windowHeight = kWindowHeight) {
    return std::make_unique<Zombie>(t.actor, nullptr, 20, 3.5, 5, 5, 5, 5, x, y, 32, 32,
                                    windowWidth, windowHeight);
}

inline std::unique_ptr<Skeleton> makeSkeleton(const TestTextures& t, double x, double y,
                                              double fireRate = 5, int windowWidth = kWindowWidth,
                                              int windowHeight = kWindowHeight) {
    return std::make_unique<Skeleton>(t.actor, t.bullet, 15, 2.5, 2.5, 10, fireRate, 10, x, y, 32,
                                      32, windowWidth, windowHeight);
}

// A keyboard state with the keys of a table row down.
inline Controls keyboardWithAll(const std::vector<int>& keys) {
    return controlsWithKeys(keys);
}

// Base fixture: textures for the whole test and one grid chosen by the test.
class ActorTest : public ::testing::Test {
  protected:
    void useGrid(const std::vector<std::string>& text) {
        grid = std::make_unique<TileGrid>(textures, text);
    }
    // One frame of an actor's own behaviour over the current grid.
    void frame(Entity& actor, const std::list<Entity*>& actors, Controls keys = {},
               double dt = kDt) {
        actor.move(keys, textures.lava, actors, grid->map, dt, kSize, grid->rows, grid->columns,
                   random);
    }
    // The game's random stream starts again from the seed.
    void seed(unsigned int value) { random = GameRandom(value); }

    TestTextures textures;
    // The stream the actors draw from, as a game's world lends it.
    GameRandom random{1};
    std::unique_ptr<TileGrid> grid;
};

// A drawing target the test reads back pixel by pixel.
class Canvas {
  public:
    Canvas(int width, int height) : bitmap(al_create_bitmap(width, height)) {
        previous = al_get_target_bitmap();
        al_set_target_bitmap(bitmap);
        al_clear_to_color(al_map_rgb(255, 255, 255));
    }
    ~Canvas() {
        al_set_target_bitmap(previous);
        al_destroy_bitmap(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The pixel as 0xRRGGBB.
    unsigned pixel(int x, int y) const {
        unsigned char r, g, b;
        al_unmap_rgb(al_get_pixel(bitmap, x, y), &r, &g, &b);
        return (unsigned(r) << 16) | (unsigned(g) << 8) | b;
    }

  private:
    ALLEGRO_BITMAP* bitmap;
    ALLEGRO_BITMAP* previous;
};

constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kBlack = 0x000000;
constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kGreen = 0x00FF00;
constexpr unsigned kBlue = 0x0000FF;
constexpr unsigned kYellow = 0xFFFF00;
constexpr unsigned kGrey = 0x808080;
constexpr unsigned kMagenta = 0xFF00FF;
