// Whole game frames on a real display (run under an X server: scripts/bench starts Xvfb),
// against the floor of any frame at that size: a clear and a flip; a clear, one full-screen
// nearest copy and a flip; and the game's own way of covering the screen, one rectangle with a
// 64 x 64 texture repeated, and a flip.
// Also the headless cost of one frame's actor work.

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_opengl.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>
#include <benchmark/benchmark.h>

#include "MinMax.h"
#include "actors/Entity.h"
#include "input/Controls.h"
#include "replay/Replay.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

namespace {

struct GameAssets {
    std::unique_ptr<WorldTextures> textures;
    ALLEGRO_FONT* font = nullptr;
    bool load() {
        textures = std::make_unique<WorldTextures>([](WorldTextures::Texture texture) {
            std::string path = std::string("assets/textures/") + WorldTextures::fileName(texture);
            return al_load_bitmap(path.c_str());
        });
        if (!textures->complete()) {
            return false;
        }
        font = al_load_ttf_font("assets/fonts/ALGER.TTF", 30, 0);
        return font != nullptr;
    }
    void release() {
        textures.reset();
        if (font) {
            al_destroy_font(font);
            font = nullptr;
        }
    }
    Map* newWorld(unsigned int seed, std::list<Entity*>& entity, int width, int height) const {
        return textures->newWorld(seed, entity, width, height);
    }
};

// What the renderer is asked for and allocates in the timed frames, when the counting preload
// (build/libmirelock_alloc_count.so, tools/alloc_count.cpp) is loaded: allocations, their
// bytes and OpenGL drawings a frame, as the benchmark's counters.
class RendererCounts {
  public:
    RendererCounts() : read((Read)dlsym(RTLD_DEFAULT, "mirelock_alloc_counts")) {}
    void begin() { take(start); }
    void end() {
        long now[3];
        take(now);
        for (int i = 0; i < 3; i++) {
            total[i] += now[i] - start[i];
        }
    }
    void report(benchmark::State& state) const {
        if (read == nullptr) {
            return;
        }
        const auto perFrame = benchmark::Counter::kAvgIterations;
        state.counters["allocs"] = benchmark::Counter((double)total[0], perFrame);
        state.counters["alloc_bytes"] = benchmark::Counter((double)total[1], perFrame);
        state.counters["draws"] = benchmark::Counter((double)total[2], perFrame);
    }

  private:
    using Read = void (*)(long*, long*, long*);
    void take(long* counts) const {
        counts[0] = counts[1] = counts[2] = 0;
        if (read != nullptr) {
            read(&counts[0], &counts[1], &counts[2]);
        }
    }
    Read read;
    long start[3] = {};
    long total[3] = {};
};

bool installAllegro() {
    static bool ok = al_install_system(ALLEGRO_VERSION_INT, nullptr) && al_init_image_addon() &&
                     al_init_primitives_addon() && al_init_font_addon() && al_init_ttf_addon();
    return ok;
}

// A frameless window the size of the screen, as the game opens it, with the game's assets.
struct GameScreen {
    ALLEGRO_DISPLAY* display = nullptr;
    GameAssets assets;
    int width = 0;
    int height = 0;
    const char* error = nullptr;

    GameScreen() {
        ALLEGRO_MONITOR_INFO info;
        if (!installAllegro() || !al_get_monitor_info(0, &info)) {
            error = "no display: run under an X server (scripts/bench)";
            return;
        }
        width = info.x2 - info.x1;
        height = info.y2 - info.y1;
        al_set_new_bitmap_flags(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
        al_set_new_display_flags(ALLEGRO_FRAMELESS);
        al_set_new_window_position(0, 0);
        display = al_create_display(width, height);
        if (!display) {
            error = "cannot open a window";
        } else if (!assets.load()) {
            error = "cannot load the assets (run from the repository root)";
        }
    }
    // A bitmap the renderer draws from, made whatever flags the next bitmaps have.
    static ALLEGRO_BITMAP* videoBitmap(int bitmapWidth, int bitmapHeight) {
        const int flags = al_get_new_bitmap_flags();
        al_set_new_bitmap_flags(ALLEGRO_VIDEO_BITMAP);
        ALLEGRO_BITMAP* bitmap = al_create_bitmap(bitmapWidth, bitmapHeight);
        al_set_new_bitmap_flags(flags);
        return bitmap;
    }
    ~GameScreen() {
        assets.release();
        if (display) {
            al_destroy_display(display);
        }
    }
};

// The least any frame costs here: a clear and a flip.
void BM_FloorClearFlip(benchmark::State& state) {
    GameScreen screen;
    if (screen.error) {
        state.SkipWithError(screen.error);
        return;
    }
    for (auto _ : state) {
        al_clear_to_color(al_map_rgb(0, 0, 0));
        al_flip_display();
    }
}

// A clear, one full-screen copy with nearest filtering and no blending, and a flip: what a frame
// that covers the screen once costs at best.
void BM_FloorFrame(benchmark::State& state) {
    GameScreen screen;
    if (screen.error) {
        state.SkipWithError(screen.error);
        return;
    }
    ALLEGRO_BITMAP* full = GameScreen::videoBitmap(screen.width, screen.height);
    al_set_target_bitmap(full);
    for (int y = 0; y < screen.height; y += 64) {
        for (int x = 0; x < screen.width; x += 64) {
            al_draw_bitmap(screen.assets.textures->at((x + y) / 64 % 6), x, y, 0);
        }
    }
    al_set_target_backbuffer(screen.display);
    for (auto _ : state) {
        al_clear_to_color(al_map_rgb(0, 0, 0));
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
        al_draw_bitmap(full, 0, 0, 0);
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
        al_flip_display();
    }
    al_destroy_bitmap(full);
}

// One screen-sized rectangle with a 64 x 64 texture repeated over it, its texels replacing the
// pixels (no tint, no blending, nearest), and a flip: the game's way of drawing a world whose
// tiles are all alike, the least a game frame can cost here.
void BM_FloorRepeatedTexture(benchmark::State& state) {
    GameScreen screen;
    if (screen.error) {
        state.SkipWithError(screen.error);
        return;
    }
    ALLEGRO_BITMAP* tile = GameScreen::videoBitmap(64, 64);
    ALLEGRO_BITMAP* dirt = screen.assets.textures->at(0);
    al_set_target_bitmap(tile);
    al_draw_scaled_bitmap(dirt, 0, 0, al_get_bitmap_width(dirt), al_get_bitmap_height(dirt), 0, 0,
                          64, 64, 0);
    al_set_target_backbuffer(screen.display);
    const float across = screen.width / 64.0f, down = screen.height / 64.0f;
    const float w = (float)screen.width, h = (float)screen.height;
    const float corners[6][4] = {{0, down, 0, 0}, {across, down, w, 0}, {across, 0, w, h},
                                 {0, down, 0, 0}, {across, 0, w, h},    {0, 0, 0, h}};
    RendererCounts counts;
    for (auto _ : state) {
        counts.begin();
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, al_get_opengl_texture(tile));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBegin(GL_TRIANGLES);
        for (const auto& corner : corners) {
            glTexCoord2f(corner[0], corner[1]);
            glVertex2f(corner[2], corner[3]);
        }
        glEnd();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_BLEND);
        al_flip_display();
        counts.end();
    }
    counts.report(state);
    al_destroy_bitmap(tile);
}

void BM_GameFrame(benchmark::State& state) {
    GameScreen screen;
    if (screen.error) {
        state.SkipWithError(screen.error);
        return;
    }
    const int width = screen.width, height = screen.height;
    Controls keyboard;
    std::list<Entity*> entity;
    Map* world = screen.assets.newWorld(7, entity, width, height);
    Entity* character = entity.front();
    unsigned seed = 7;
    auto frame = [&] {
        world->displayMap(keyboard, screen.assets.font, entity, character->getXPos(),
                          character->getYPos(), width / 64.0, height / 64.0, 1.0 / 60, width,
                          height);
        al_flip_display();
    };
    frame(); // the first frame of a world also makes its tiles' atlas
    RendererCounts counts;
    for (auto _ : state) {
        counts.begin();
        frame();
        counts.end();
        if (entity.size() <= 1 || character != entity.front()) {
            state.PauseTiming();
            delete world;
            entity.clear();
            world = screen.assets.newWorld(++seed, entity, width, height);
            character = entity.front();
            frame();
            state.ResumeTiming();
        }
    }
    counts.report(state);
    delete world;
}

// From a click on Play to the game's first frame on the screen: the world is built, its tiles'
// atlas made, and the first frame drawn and flipped. Like the game, which draws one unseen frame
// at start-up, the renderer has compiled its drawing before the first Play.
void BM_StartGame(benchmark::State& state) {
    GameScreen screen;
    if (screen.error) {
        state.SkipWithError(screen.error);
        return;
    }
    const int width = screen.width, height = screen.height;
    Controls keyboard;
    unsigned seed = 7;
    screen.assets.textures->rehearseFrames(screen.assets.font, width, height);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    for (auto _ : state) {
        std::list<Entity*> entity;
        Map* world = screen.assets.newWorld(seed++, entity, width, height);
        world->prepareTiles();
        Entity* character = entity.front();
        world->displayMap(keyboard, screen.assets.font, entity, character->getXPos(),
                          character->getYPos(), width / 64.0, height / 64.0, 1.0 / 60, width,
                          height);
        al_flip_display();
        state.PauseTiming();
        delete world;
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_StartGame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Apply(addMinMax);
BENCHMARK(BM_FloorClearFlip)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Apply(addMinMax);
BENCHMARK(BM_FloorFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Apply(addMinMax);
BENCHMARK(BM_FloorRepeatedTexture)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Apply(addMinMax);
BENCHMARK(BM_GameFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Apply(addMinMax);

namespace {

// What the effects cost a frame, the kept won game (a zombie sits on the player and takes its
// bullets: flashes, sparks, red edges, the shake, the fall) drawn on the screen twice side by
// side, one world with every effect and one without, frame for frame in turn, so that a busy
// machine slows both alike. Reports each one's mean frame and their ratio.
void BM_EffectsCost(benchmark::State& state) {
    GameScreen screen;
    if (screen.error) {
        state.SkipWithError(screen.error);
        return;
    }
    Replay replay;
    std::string problem;
    if (!ReplayFile::load("tests/replays/won.replay", replay, problem)) {
        state.SkipWithError("cannot read tests/replays/won.replay");
        return;
    }
    const int width = screen.width, height = screen.height;
    ALLEGRO_FONT* hudFont =
        al_load_ttf_font("assets/fonts/ALGER.TTF", std::max(12, height / 48), 0);
    struct Game {
        std::list<Entity*> entity;
        std::unique_ptr<Map> world;
        std::unique_ptr<ReplayPlayer> player;
        // The player's actor, followed after its fall too.
        const Entity* hero = nullptr;
        double seconds = 0;
    } games[2];
    auto restart = [&](Game& game, EffectsMode mode) {
        game.world.reset();
        game.entity.clear();
        game.world.reset(screen.assets.textures->newWorld(replay.seed, game.entity, width, height,
                                                          64, replay.mobs));
        game.world->frame().setEffectsMode(mode);
        game.world->frame().setHudFont(hudFont);
        game.world->prepareTiles();
        game.player = std::make_unique<ReplayPlayer>(replay);
        game.hero = game.entity.front();
    };
    const EffectsMode modes[2] = {EffectsMode::Full, EffectsMode::Off};
    auto frame = [&](Game& game) {
        const Replay::Frame& step = game.player->take(game.entity);
        const double start = al_get_time();
        game.world->displayMap(step.controls(), screen.assets.font, game.entity,
                               game.hero->getXPos(), game.hero->getYPos(), width / 64.0,
                               height / 64.0, Replay::seconds(step.dtUnits), width, height);
        al_flip_display();
        game.seconds += al_get_time() - start;
        game.player->afterFrame(*game.world, game.entity);
    };
    for (int at = 0; at < 2; at++) {
        restart(games[at], modes[at]);
    }
    int frames = 0;
    for (auto _ : state) {
        for (int at = 0; at < 2; at++) {
            if (games[at].player->finished()) {
                state.PauseTiming();
                const double kept = games[at].seconds;
                restart(games[at], modes[at]);
                games[at].seconds = kept;
                state.ResumeTiming();
            }
            frame(games[at]);
        }
        frames++;
    }
    state.counters["full_ms"] = 1000 * games[0].seconds / std::max(1, frames);
    state.counters["off_ms"] = 1000 * games[1].seconds / std::max(1, frames);
    state.counters["full_over_off"] = games[0].seconds / std::max(1e-9, games[1].seconds);
    if (hudFont) {
        al_destroy_font(hudFont);
    }
}

} // namespace

BENCHMARK(BM_EffectsCost)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0)
    ->Apply(addMinMax);
