// What the music costs a game frame, headless: the plan the main thread runs once a frame
// (MusicMix::follow), and the Vorbis decoding that Allegro's stream threads do for the two
// layers of the game theme, timed whole and counted per 1/60 s of music. The real program's
// twin is `e2e/measure_frames.py --without-music` (the game with and without its music).

#include <string>

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <benchmark/benchmark.h>

#include "MinMax.h"
#include "assets/Music.h"
#include "assets/MusicMix.h"

namespace {

void BM_MusicPlanFrame(benchmark::State& state) {
    MusicMix mix;
    MusicCue cue;
    cue.inGame = true;
    long frame = 0;
    for (auto _ : state) {
        // A mob comes within sight and goes every two seconds.
        cue.seen = frame++ / 120 % 2 == 0;
        cue.gameTime += 1.0 / 60;
        mix.follow(cue, 1.0 / 60, false);
        benchmark::DoNotOptimize(mix.gain(MusicMix::GameLayer));
    }
}
BENCHMARK(BM_MusicPlanFrame)->Apply(addMinMax);

// Decodes both layers of the game theme whole; "per_frame" is that time shared over the
// theme's frames at 60 a second: what the stream threads spend on one frame of music.
void BM_MusicDecodeGameLayers(benchmark::State& state) {
    al_install_system(ALLEGRO_VERSION_INT, nullptr);
    // Without a device the audio add-on still decodes.
    al_install_audio();
    al_init_acodec_addon();
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (Music::Piece piece : {MusicMix::GameTheme, MusicMix::GameLayer}) {
            const std::string path = std::string("assets/music/") + Music::fileName(piece);
            ALLEGRO_SAMPLE* sample = al_load_sample(path.c_str());
            if (!sample) {
                state.SkipWithError(("cannot decode " + path).c_str());
                return;
            }
            seconds = (double)al_get_sample_length(sample) / al_get_sample_frequency(sample);
            al_destroy_sample(sample);
        }
    }
    state.counters["per_frame"] =
        benchmark::Counter((double)state.iterations() * seconds * 60,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MusicDecodeGameLayers)->Unit(benchmark::kMillisecond)->Apply(addMinMax);

} // namespace
