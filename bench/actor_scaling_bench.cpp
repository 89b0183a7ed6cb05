// How the actors' pass grows with the number of actors at the game's own density: worlds of
// 50 to 6,400 actors, each square world as large as keeps 51 actors to 50 x 50 tiles (a ring
// of stone round dirt), the player in the middle and the mobs placed at random beyond five
// tiles of it, three zombies to two skeletons, as a game places them. Each run of 60 frames
// starts from a fresh world. `bench/exponent.py` fits the exponent of time against actors.

#include <cmath>
#include <list>
#include <memory>
#include <vector>

#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>
#include <benchmark/benchmark.h>

#include "HeadlessActors.h"
#include "MinMax.h"
#include "actors/GameRandom.h"
#include "actors/Player.h"
#include "actors/Skeleton.h"
#include "actors/Zombie.h"
#include "tiles/Dirt.h"
#include "tiles/Stone.h"
#include "world/WorldFrame.h"
#include "world/WorldTextures.h"

namespace {

// Times one actor pass per benchmark iteration, in a world rebuilt with the clock stopped. The
// benchmark function owns the drawing target, the textures and the current world, declared in that
// order so that they are destroyed in reverse. The world owns its tiles and actors and hands plain
// pointers to them to the frame, which does the measured work.
constexpr double tileSize = 64;
constexpr int screenWidth = 1920, screenHeight = 1080;

// A world of side x side tiles with `actors` actors, the player first.
class CrowdedWorld {
  public:
    // The area grows with the actor count, so the side grows with its square root: 50 actors give
    // 49.5, rounded to 50, and 200 give 99. The world must reach beyond the square kept clear
    // round the player, or the placing loop never ends.
    CrowdedWorld(const WorldTextures& textures, int actors, unsigned seed)
        : side(std::max(8, (int)std::lround(50 * std::sqrt(actors / 51.0)))), random(seed) {
        map = new Block**[side];
        for (int column = 0; column < side; column++) {
            map[column] = new Block*[side];
            for (int row = 0; row < side; row++) {
                const bool ring = column == 0 || row == 0 || column == side - 1 || row == side - 1;
                map[column][row] =
                    ring ? (Block*)new Stone(textures.at(WorldTextures::StoneTexture), 1, 64, 64)
                         : (Block*)new Dirt(textures.at(WorldTextures::DirtTexture), 0, 64, 64);
            }
        }
        const int box = 32;
        const double middle = side / 2.0;
        made.push_back(std::make_unique<Player>(textures.at(WorldTextures::PlayerTexture),
                                                textures.at(WorldTextures::BulletTexture), 100, 3,
                                                5, 10, 6, 10, 10, 20, middle + 0.25, middle - 0.25,
                                                box, box, screenWidth, screenHeight));
        while ((int)made.size() < actors) {
            const double x = random.next() % (side - 3) + 1;
            const double y = random.next() % (side - 3) + 2;
            // Both distances must be under five for a place to be refused, so the clear area is a
            // square: with side 50, columns and rows 21 to 29. A refused place adds no actor, and
            // the loop draws again until the count is exact.
            if (std::fabs(x - middle) < 5 && std::fabs(y - middle) < 5) {
                continue;
            }
            if (random.next() % 5 <= 2) {
                made.push_back(std::make_unique<Zombie>(
                    textures.at(WorldTextures::ZombieTexture), nullptr, 20, 3.5, 5, 5, 5, 5,
                    x + 0.25, y - 0.25, box, box, screenWidth, screenHeight));
            } else {
                made.push_back(std::make_unique<Skeleton>(
                    textures.at(WorldTextures::SkeletonTexture),
                    textures.at(WorldTextures::Bullet2Texture), 15, 2.5, 2.5, 10, 5, 10, x + 0.25,
                    y - 0.25, box, box, screenWidth, screenHeight));
            }
        }
        for (auto& actor : made) {
            list.push_back(actor.get());
        }
        frame = std::make_unique<WorldFrame>(map, side, side, tileSize,
                                             textures.at(WorldTextures::LavaTexture),
                                             made.front().get(), actors - 1, random);
    }
    // The frame was given the map and the player, so it goes before them.
    ~CrowdedWorld() {
        frame.reset();
        made.clear();
        for (int column = 0; column < side; column++) {
            for (int row = 0; row < side; row++) {
                delete map[column][row];
            }
            delete[] map[column];
        }
        delete[] map;
    }
    CrowdedWorld(const CrowdedWorld&) = delete;
    CrowdedWorld& operator=(const CrowdedWorld&) = delete;

    void pass() {
        const Entity* hero = made.front().get();
        // The player is taken from the owning vector, not from the list handed to the pass. The
        // tile size is a double, so the view's height stays 16.875 tiles instead of being cut to
        // 16.
        const Camera camera =
            frame->placeCamera(hero->getXPos(), hero->getYPos(), screenWidth / tileSize,
                               screenHeight / tileSize, screenWidth, screenHeight);
        const Controls keyboard;
        frame->actorPass(keyboard, list, camera, 1.0 / 60, screenHeight / tileSize);
    }

  private:
    int side;
    GameRandom random;
    Block*** map = nullptr;
    std::vector<std::unique_ptr<Entity>> made;
    std::list<Entity*> list;
    std::unique_ptr<WorldFrame> frame;
};

void BM_ActorPassScaling(benchmark::State& state) {
    const HeadlessActors headless;
    const WorldTextures textures;
    const int actors = (int)state.range(0);
    // Starts again at each call of this function, so every repetition meets the same series of
    // seeds.
    unsigned seed = 0;
    std::unique_ptr<CrowdedWorld> world;
    int frames = 0;
    for (auto _ : state) {
        // True at frames 0, 60, 120 and so on; the first iteration therefore builds a world before
        // any pass uses it.
        if (frames++ % 60 == 0) {
            state.PauseTiming();
            // Frees the old world before the next is built, so that two large ones never exist
            // together.
            world.reset();
            world = std::make_unique<CrowdedWorld>(textures, actors, ++seed);
            state.ResumeTiming();
        }
        world->pass();
    }
    world.reset();
    state.counters["actors"] = actors;
}

} // namespace

BENCHMARK(BM_ActorPassScaling)
    ->Apply([](benchmark::internal::Benchmark* benchmark) {
        // Doubling gives eight sizes, evenly spaced on a logarithmic scale, as suits fitting an
        // exponent.
        for (int actors = 50; actors <= 6400; actors *= 2) {
            benchmark->Arg(actors);
        }
    })
    ->Unit(benchmark::kMicrosecond)
    ->Apply(addMinMax);
