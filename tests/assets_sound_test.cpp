// The sound component: which effects a frame's events call for, the effect files the game
// ships (decoded the way the game decodes them) and start-up with broken files.

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "assets/Sound.h"

#ifndef MIRELOCK_GEN_SOUNDS
#error "MIRELOCK_GEN_SOUNDS must name the built mirelock-gen-sounds tool"
#endif

namespace {

// Relative to the working directory, so the tests find the effects only when run from the folder
// that holds assets. The trailing slash is needed: paths are made by plain concatenation with a
// file name.
const char* const kSoundFolder = "assets/sounds/";

// Takes an int so that loops can pass their counter. Returning a std::string makes comparisons go
// by text rather than by address, and lets kSoundFolder + effectName(n) build a path.
std::string effectName(int effect) {
    return Sound::fileName((Sound::Effect)effect);
}

TEST(SoundEffects, EachEventKindCallsForItsOwnEffectOnceHoweverManyHappen) {
    // The member pointer lets one loop raise a single counter at a time. MenuClick has no row, as
    // no event calls for it.
    struct Case {
        int FrameEvents::*event;
        Sound::Effect effect;
    } cases[] = {
        {&FrameEvents::playerShots, Sound::PlayerShot},
        {&FrameEvents::skeletonShots, Sound::SkeletonShot},
        {&FrameEvents::mobHits, Sound::MobHit},
        {&FrameEvents::playerHits, Sound::PlayerHit},
        {&FrameEvents::zombieDeaths, Sound::ZombieDeath},
        {&FrameEvents::skeletonDeaths, Sound::SkeletonDeath},
        {&FrameEvents::playerDeaths, Sound::PlayerDeath},
        {&FrameEvents::lavaHisses, Sound::LavaHiss},
        {&FrameEvents::playerHurts, Sound::PlayerHurt},
    };
    for (const Case& c : cases) {
        for (int burst : {1, 2, 7, 50}) {
            FrameEvents events;
            events.*(c.event) = burst;
            // Left unset on purpose of the check below: effectsFor must write every entry, the
            // false ones too. With lavaHisses at 7, only play[LavaHiss] may come out true.
            bool play[Sound::EffectCount];
            Sound::effectsFor(events, play);
            for (int effect = 0; effect < Sound::EffectCount; effect++) {
                EXPECT_EQ(play[effect], effect == c.effect)
                    << "events calling for " << effectName(c.effect) << " x" << burst << ", effect "
                    << effectName(effect);
            }
        }
    }
}

TEST(SoundEffects, AQuietFrameCallsForNothingAndABusyOneForEveryGameEffect) {
    bool play[Sound::EffectCount];
    Sound::effectsFor(FrameEvents{}, play);
    for (int effect = 0; effect < Sound::EffectCount; effect++) {
        EXPECT_FALSE(play[effect]) << effectName(effect);
    }

    FrameEvents busy;
    busy.playerShots = 3;
    busy.skeletonShots = 4;
    busy.mobHits = 5;
    busy.playerHits = 6;
    busy.zombieDeaths = 7;
    busy.skeletonDeaths = 8;
    busy.playerDeaths = 1;
    busy.lavaHisses = 2;
    busy.playerHurts = 9;
    // The array still holds the quiet frame's falses, so each true found below was written by this
    // call.
    Sound::effectsFor(busy, play);
    for (int effect = 0; effect < Sound::EffectCount; effect++) {
        // The menu click belongs to the menu, never to a game frame.
        EXPECT_EQ(play[effect], effect != Sound::MenuClick) << effectName(effect);
    }
}

TEST(SoundVolume, TheSettingScalesTheFullVolumeAndZeroIsSilent) {
    // Percentages outside 0 to 100 are clamped: -10 gives silence like 0, and 150 gives no more
    // than the full gain.
    struct Case {
        int percent;
        float gain;
    } cases[] = {{100, Sound::gain}, {50, Sound::gain / 2}, {10, Sound::gain / 10},
                 {0, 0.0f},          {-10, 0.0f},           {150, Sound::gain}};
    for (const Case& c : cases) {
        // Compares within a few units in the last place, so rounding in gain / 10 against a scaled
        // percentage does not fail the test.
        EXPECT_FLOAT_EQ(Sound::gainFor(c.percent), c.gain) << c.percent;
    }
    // Each step of ten must be strictly louder than the one before, from 10 against 0 up to 100
    // against 90.
    for (int percent = 10; percent <= 100; percent += 10) {
        EXPECT_GT(Sound::gainFor(percent), Sound::gainFor(percent - 10)) << percent;
    }
}

TEST(SoundEffects, EveryEffectHasItsOwnFile) {
    for (int a = 0; a < Sound::EffectCount; a++) {
        EXPECT_NE(effectName(a), "");
        // Starting past a compares each pair once and no effect with itself. A failed load is
        // reported by path, which points at one effect only while the names differ.
        for (int b = a + 1; b < Sound::EffectCount; b++) {
            EXPECT_NE(effectName(a), effectName(b));
        }
    }
}

// Decoded effect files, loaded the way the game loads them.
class SoundFilesTest : public testing::Test {
  protected:
    // Runs once for all the tests of the suite. The result of the load is stored instead of
    // asserted here, so that a test relying on it can stop with the failed path in its message.
    static void SetUpTestSuite() {
        ensureAllegro();
        sound = new Sound;
        std::string failed;
        loaded = sound->load(kSoundFolder, failed);
        failedPath = failed;
    }
    static void TearDownTestSuite() {
        delete sound;
        sound = nullptr;
    }

    // The decoded samples of a file, as values from -1 to 1.
    static std::vector<double> decode(const std::string& path, unsigned* frequency) {
        // Stays empty when the file can't be decoded, and *frequency is then left untouched;
        // callers set it to 0 beforehand.
        std::vector<double> values;
        ALLEGRO_SAMPLE* sample = al_load_sample(path.c_str());
        if (!sample) {
            return values;
        }
        // The loop below depends on these two: mono makes the sample length equal the number of
        // values, and 16-bit depth is what the cast assumes.
        EXPECT_EQ(al_get_sample_channels(sample), ALLEGRO_CHANNEL_CONF_1) << path;
        EXPECT_EQ(al_get_sample_depth(sample), ALLEGRO_AUDIO_DEPTH_INT16) << path;
        *frequency = al_get_sample_frequency(sample);
        const int16_t* data = (const int16_t*)al_get_sample_data(sample);
        for (unsigned i = 0; i < al_get_sample_length(sample); i++) {
            // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just under 1.
            values.push_back(data[i] / 32768.0);
        }
        // The values were copied out above, since data points into the sample and dies with it.
        al_destroy_sample(sample);
        return values;
    }

    static Sound* sound;
    static bool loaded;
    static std::string failedPath;
};

Sound* SoundFilesTest::sound = nullptr;
bool SoundFilesTest::loaded = false;
std::string SoundFilesTest::failedPath;

TEST_F(SoundFilesTest, EveryShippedEffectIsShortBelowFullScaleAndStartsAndEndsSilent) {
    ASSERT_TRUE(loaded) << failedPath;
    for (int effect = 0; effect < Sound::EffectCount; effect++) {
        const std::string path = kSoundFolder + effectName(effect);
        SCOPED_TRACE(path);
        unsigned frequency = 0;
        std::vector<double> values = decode(path, &frequency);
        ASSERT_FALSE(values.empty());
        ASSERT_GT(frequency, 0u);
        // One value per sample in mono, so 22050 values at 44100 Hz last 0.5 s, which is already
        // too long.
        const double seconds = (double)values.size() / frequency;
        EXPECT_LT(seconds, 0.5);
        EXPECT_GT(seconds, 0.03);

        double peak = 0;
        for (double value : values) {
            peak = std::max(peak, std::fabs(value));
        }
        EXPECT_LT(peak, 0.9) << "room below full scale";
        EXPECT_GT(peak, 0.3) << "loud enough to be heard";

        // No click: the very ends are silent, and so is the first and last half millisecond
        // (below -34 dB): the effect fades in and out.
        EXPECT_EQ(values.front(), 0.0);
        // Exact comparison holds here: a 16-bit zero divided by 32768 is exactly 0.0.
        EXPECT_EQ(values.back(), 0.0);
        // Whole samples, rounded down: 22 at 44100 Hz.
        const size_t halfMillisecond = frequency / 2000;
        for (size_t i = 0; i < halfMillisecond; i++) {
            EXPECT_LT(std::fabs(values[i]), 0.02) << "sample " << i;
            EXPECT_LT(std::fabs(values[values.size() - 1 - i]), 0.02) << "sample from end " << i;
        }
    }
}

// The loudness of an effect as the ear gets it on average: the RMS of the whole effect, in dB
// of full scale.
double loudness(const std::vector<double>& values) {
    double energy = 0;
    for (double value : values) {
        energy += value * value;
    }
    // The mean of the squares needs no square root: 10 log10 of it equals 20 log10 of the RMS. A
    // steady 0.1 has a mean square of 0.01, so -20 dB. There must be at least one value, and pure
    // silence gives minus infinity.
    return 10 * std::log10(energy / values.size());
}

TEST_F(SoundFilesTest, TheDeathsOfTheTwoMobsAreEquallyLoudAndASkeletonsShotIsQuieter) {
    ASSERT_TRUE(loaded) << failedPath;
    auto level = [](Sound::Effect effect) {
        unsigned frequency = 0;
        return loudness(decode(kSoundFolder + effectName(effect), &frequency));
    };
    const double zombieDeath = level(Sound::ZombieDeath);
    const double skeletonDeath = level(Sound::SkeletonDeath);
    EXPECT_NEAR(skeletonDeath, zombieDeath, 3) << "dB RMS";
    // Heard far more often, and from afar: clearly below the player's own shot.
    EXPECT_LE(level(Sound::SkeletonShot), level(Sound::PlayerShot) - 3) << "dB RMS";
}

TEST_F(SoundFilesTest, TheGeneratorWritesExactlyTheShippedFiles) {
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/mirelock-sounds-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The quotes keep a tool path with spaces in one piece. Only standard output is dropped, so
    // the tool's errors still show.
    const std::string command =
        std::string("\"") + MIRELOCK_GEN_SOUNDS + "\" " + folder + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto bytes = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        // A file that can't be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    for (int effect = 0; effect < Sound::EffectCount; effect++) {
        const std::string made = std::string(folder) + "/" + effectName(effect);
        const std::string shipped = kSoundFolder + effectName(effect);
        // Without this, two missing files would both read as empty and pass as equal.
        EXPECT_FALSE(bytes(made).empty()) << made;
        // Compared inside EXPECT_TRUE so that a mismatch prints the path and not the binary
        // contents.
        EXPECT_TRUE(bytes(made) == bytes(shipped)) << shipped << " differs from the generator's";
        std::remove(made.c_str());
    }
    // Removes only an empty folder, hence the removal of each made file in the loop.
    rmdir(folder);
}

// A copy of the shipped effects in a temporary folder, for breaking one of them.
class BrokenSoundFilesTest : public testing::Test {
  protected:
    // Each test gets a fresh folder with a full set of copies, its name ending in a slash as
    // load's folder argument does elsewhere.
    void SetUp() override {
        ensureAllegro();
        char pattern[] = "/tmp/mirelock-broken-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/";
        for (int effect = 0; effect < Sound::EffectCount; effect++) {
            std::ifstream from(kSoundFolder + effectName(effect), std::ios::binary);
            std::ofstream to(folder + effectName(effect), std::ios::binary);
            to << from.rdbuf();
        }
    }
    void TearDown() override {
        for (int effect = 0; effect < Sound::EffectCount; effect++) {
            // A file that a test has already removed makes this call fail harmlessly; the result
            // is ignored.
            std::remove((folder + effectName(effect)).c_str());
        }
        rmdir(folder.c_str());
    }
    std::string folder;
};

TEST_F(BrokenSoundFilesTest, AMissingOrUndecodableEffectIsNamed) {
    struct Case {
        Sound::Effect effect;
        const char* damage;
    } cases[] = {
        {Sound::PlayerShot, "missing"},
        {Sound::LavaHiss, "missing"},
        {Sound::ZombieDeath, "garbled"},
        {Sound::MenuClick, "empty"},
    };
    for (const Case& c : cases) {
        const std::string path = folder + effectName(c.effect);
        SCOPED_TRACE(path + " " + c.damage);
        std::ifstream original(path, std::ios::binary);
        // Read whole before the damage, so the file can be put back even after it was removed.
        const std::string kept((std::istreambuf_iterator<char>(original)), {});
        original.close();
        if (std::string(c.damage) == "missing") {
            std::remove(path.c_str());
        } else {
            // Opening with trunc alone makes the "empty" case. The stream closes at the end of
            // this block, so the damage is on disk before load reads it.
            std::ofstream broken(path, std::ios::binary | std::ios::trunc);
            if (std::string(c.damage) == "garbled") {
                // The first 12 bytes stay genuine and filler follows, so the file begins like the
                // shipped one and goes wrong only after that.
                broken << kept.substr(0, 12) << std::string(200, '\x7f');
            }
        }

        // A new Sound for each case, so nothing loaded earlier can hide the failure.
        Sound sound;
        std::string failedPath;
        EXPECT_FALSE(sound.load(folder, failedPath));
        EXPECT_EQ(failedPath, path);

        std::ofstream restore(path, std::ios::binary | std::ios::trunc);
        restore << kept;
    }
    // Restored, the copy loads again: each failure came from the one broken file.
    Sound sound;
    std::string failedPath;
    EXPECT_TRUE(sound.load(folder, failedPath)) << failedPath;
}

TEST(SoundWithoutFiles, AnEmptyFolderFailsAtTheFirstEffect) {
    ensureAllegro();
    Sound sound;
    std::string failedPath;
    EXPECT_FALSE(sound.load("/nonexistent-mirelock-folder/", failedPath));
    // Every effect is missing here, so the path shows which one load reports: the first in enum
    // order.
    EXPECT_EQ(failedPath, "/nonexistent-mirelock-folder/" + effectName(0));
}

} // namespace

namespace {

// Sends this process's stderr to a file until destroyed; text() reads what came.
class StderrToFile {
  public:
    // Flushes before the switch, so text already buffered goes to the old stderr. The redirection
    // works on the descriptor, so it catches stdio and direct write() calls from all threads. The
    // file's own descriptor can be closed once dup2 has made STDERR_FILENO refer to it.
    StderrToFile() {
        char name[] = "/tmp/mirelock-stderr-XXXXXX";
        const int file = mkstemp(name);
        path = name;
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~StderrToFile() {
        restore();
        unlink(path.c_str());
    }
    // Can be called early and again by the destructor: saved turns to -1 the first time, and later
    // calls do nothing. The flush comes first so that buffered text still lands in the file.
    void restore() {
        if (saved >= 0) {
            std::fflush(stderr);
            dup2(saved, STDERR_FILENO);
            close(saved);
            saved = -1;
        }
    }
    // Opens the file by its path, so it works after restore() too, until the destructor unlinks
    // it.
    std::string text() const {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::string path;
    // Duplicate of the original stderr while redirected, -1 once it is put back.
    int saved = -1;
};

} // namespace

TEST(SoundStartUp, QuietsTheAudioLibrariesButNoOtherThreadsLines) {
    ensureAllegro();
    StderrToFile captured;
    // Another thread writes to stderr all the while the sound device is looked for.
    std::atomic<bool> starting{true};
    // Not atomic: only the other thread changes it, and this one reads it after the join.
    int written = 0;
    std::thread other([&] {
        while (starting) {
            const std::string line = "another thread's line " + std::to_string(written) + "\n";
            // One unbuffered write per line, so a line doesn't wait in a stdio buffer. A failed
            // ASSERT leaves only this lambda, ending the thread.
            ASSERT_EQ(write(STDERR_FILENO, line.data(), line.size()), (ssize_t)line.size());
            written++;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    {
        // Destroyed at the end of the block while stderr is still captured, so what its shutdown
        // prints counts as well.
        Sound sound;
        std::string failedPath;
        // The result is not checked: this test is about what reaches stderr, whether or not the
        // load succeeds.
        sound.load(kSoundFolder, failedPath);
        starting = false;
        other.join();
    }
    captured.restore();
    const std::string text = captured.text();
    EXPECT_GT(written, 0);
    for (int line = 0; line < written; line++) {
        EXPECT_NE(text.find("another thread's line " + std::to_string(line) + "\n"),
                  std::string::npos)
            << "line " << line << " of " << written << " lost";
    }
    // Nothing but those lines: the audio libraries' own reports are quieted.
    std::string others = text;
    for (std::size_t at = others.find("another thread's line "); at != std::string::npos;
         at = others.find("another thread's line ")) {
        others.erase(at, others.find('\n', at) + 1 - at);
    }
    EXPECT_EQ(others, "");
}
