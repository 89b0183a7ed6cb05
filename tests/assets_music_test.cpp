// The music: its plan frame by frame (what sounds, how loud, when a piece starts), the check
// of its files, the shipped files decoded the way the game decodes them (lengths, peaks, the
// loop points) and the generator that makes them.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "assets/Music.h"
#include "assets/MusicFile.h"
#include "assets/MusicMix.h"
#include "assets/Sound.h"

// MIRELOCK_GEN_MUSIC names the built mirelock-gen-music tool, built wherever libvorbis's
// encoder is found (scripts/setup installs it); without it the generator's test is left out.

namespace {

const char* const kMusicFolder = "assets/music/";
const double frame = 1.0 / 60;

using Outcome = WorldFrame::Outcome;

MusicCue menuCue() {
    return MusicCue{};
}

MusicCue gameCue(double time, bool seen = false, bool paused = false,
                 Outcome ending = Outcome::Playing) {
    MusicCue cue;
    cue.inGame = true;
    cue.paused = paused;
    cue.seen = seen;
    cue.ending = ending;
    cue.gameTime = time;
    return cue;
}

// Frames of one cue for that many seconds; the time of a game cue runs on unless paused.
void hold(MusicMix& mix, MusicCue cue, double seconds, bool phraseOver = false) {
    for (double t = 0; t < seconds; t += frame) {
        mix.follow(cue, frame, phraseOver);
        if (cue.inGame && !cue.paused) {
            cue.gameTime += frame;
        }
    }
}

TEST(MusicMix, TheMenuPlaysTheMenuThemeAndAGameTheGameThemeWithItsLayerInStep) {
    MusicMix mix;
    mix.follow(menuCue(), 0, false);
    EXPECT_TRUE(mix.startsNow(MusicMix::MenuTheme));
    hold(mix, menuCue(), 1);
    EXPECT_TRUE(mix.sounds(MusicMix::MenuTheme));
    EXPECT_DOUBLE_EQ(mix.gain(MusicMix::MenuTheme), 1);
    EXPECT_FALSE(mix.sounds(MusicMix::GameTheme));

    mix.follow(gameCue(0), frame, false);
    // Both layers start in the same frame; the second silent until a mob sees the player.
    EXPECT_TRUE(mix.startsNow(MusicMix::GameTheme));
    EXPECT_TRUE(mix.sounds(MusicMix::GameLayer));
    EXPECT_DOUBLE_EQ(mix.gain(MusicMix::GameLayer), 0);
    hold(mix, gameCue(frame), MusicMix::themeFade + 0.1);
    EXPECT_FALSE(mix.sounds(MusicMix::MenuTheme)) << "faded out and stopped";
    EXPECT_DOUBLE_EQ(mix.gain(MusicMix::GameTheme), 1);
    EXPECT_TRUE(mix.sounds(MusicMix::GameLayer)) << "silent, but running in step";
    EXPECT_FALSE(mix.startsNow(MusicMix::GameTheme)) << "started once";
}

TEST(MusicMix, TheLayerComesInWithinASecondOfBeingSeenAndLeavesWhenNoMobSees) {
    MusicMix mix;
    hold(mix, gameCue(0), 2);
    hold(mix, gameCue(2, true), 1.0);
    EXPECT_DOUBLE_EQ(mix.gain(MusicMix::GameLayer), 1);
    hold(mix, gameCue(3, false), 0.5);
    EXPECT_GT(mix.gain(MusicMix::GameLayer), 0.3) << "it leaves gently";
    hold(mix, gameCue(3.5, false), MusicMix::layerOut);
    EXPECT_DOUBLE_EQ(mix.gain(MusicMix::GameLayer), 0);
    EXPECT_TRUE(mix.sounds(MusicMix::GameLayer));
    // A glimpse of one frame hardly moves it.
    mix.follow(gameCue(5, true), frame, false);
    EXPECT_LT(mix.gain(MusicMix::GameLayer), 0.05);
}

TEST(MusicMix, APauseLowersEverythingWithinHalfASecondAndKeepsTheLayerAsItWas) {
    MusicMix mix;
    hold(mix, gameCue(0, true), 2);
    ASSERT_DOUBLE_EQ(mix.overall(), 1);
    // While paused no mob moves, and the frame reports none seeing the player.
    hold(mix, gameCue(2, false, true), 0.5);
    EXPECT_DOUBLE_EQ(mix.overall(), MusicMix::pausedGain);
    EXPECT_DOUBLE_EQ(mix.gain(MusicMix::GameLayer), 1);
    EXPECT_TRUE(mix.sounds(MusicMix::GameTheme));
    hold(mix, gameCue(2, true), 0.5);
    EXPECT_DOUBLE_EQ(mix.overall(), 1);
    // The button screens are never lowered.
    hold(mix, menuCue(), 1);
    EXPECT_DOUBLE_EQ(mix.overall(), 1);
}

TEST(MusicMix, AnEndingPlaysItsPhraseOnceThenTheMenuThemeReturns) {
    const struct {
        Outcome ending;
        MusicMix::Piece phrase;
    } cases[] = {{Outcome::Won, MusicMix::Victory}, {Outcome::Lost, MusicMix::Loss}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase);
        MusicMix mix;
        hold(mix, menuCue(), 1);
        hold(mix, gameCue(0, true), 3);
        mix.follow(gameCue(3, false, false, c.ending), frame, false);
        EXPECT_TRUE(mix.startsNow(c.phrase));
        EXPECT_FALSE(mix.sounds(c.ending == Outcome::Won ? MusicMix::Loss : MusicMix::Victory));
        hold(mix, gameCue(3, false, false, c.ending), 2);
        EXPECT_FALSE(mix.sounds(MusicMix::GameTheme)) << "faded out under the phrase";
        EXPECT_FALSE(mix.sounds(MusicMix::GameLayer));
        EXPECT_TRUE(mix.sounds(c.phrase));
        EXPECT_FALSE(mix.sounds(MusicMix::MenuTheme)) << "not over the phrase";
        // The phrase is heard to its end, even on the menu.
        hold(mix, menuCue(), 1);
        EXPECT_FALSE(mix.sounds(MusicMix::MenuTheme));
        mix.follow(menuCue(), frame, true);
        EXPECT_FALSE(mix.sounds(c.phrase));
        EXPECT_TRUE(mix.startsNow(MusicMix::MenuTheme));
        hold(mix, menuCue(), 1);
        EXPECT_DOUBLE_EQ(mix.gain(MusicMix::MenuTheme), 1);
    }
}

TEST(MusicMix, AfterThePhraseTheMenuThemeReturnsOnTheEndScreenAndPlayingAgainStartsAnew) {
    MusicMix mix;
    hold(mix, gameCue(0), 3);
    hold(mix, gameCue(3, false, false, Outcome::Lost), 1);
    hold(mix, gameCue(3, false, false, Outcome::Lost), 1, true);
    EXPECT_TRUE(mix.sounds(MusicMix::MenuTheme));
    // Enter: the same world again, its time from 0.
    mix.follow(gameCue(0), frame, false);
    EXPECT_TRUE(mix.startsNow(MusicMix::GameTheme));
    // Played again while paused, before any ending: the game's time goes back.
    hold(mix, gameCue(0), 3);
    hold(mix, gameCue(3, false, true), 1);
    mix.follow(gameCue(0), frame, false);
    EXPECT_TRUE(mix.startsNow(MusicMix::GameTheme));
}

// ---- the files ----

std::string bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<unsigned char> shipped(const char* name) {
    const std::string bytes = bytesOf(std::string(kMusicFolder) + name);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

TEST(MusicFile, EveryShippedFileIsWholeOggVorbis) {
    for (int piece = 0; piece < MusicMix::PieceCount; piece++) {
        std::string failure;
        EXPECT_TRUE(checkMusicFile(shipped(Music::fileName((Music::Piece)piece)), failure))
            << Music::fileName((Music::Piece)piece) << ": " << failure;
    }
}

TEST(MusicFile, DamageAnywhereIsFoundAndSaid) {
    const std::vector<unsigned char> good = shipped("victory.ogg");
    ASSERT_GT(good.size(), 10000u);
    auto flipped = [&](size_t at) {
        std::vector<unsigned char> bytes = good;
        bytes[at] ^= 0x20;
        return bytes;
    };
    const std::string wav = "RIFF\x24\x00\x00\x00WAVEfmt ";
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* said;
    } cases[] = {
        {"empty", {}, "the file is empty"},
        {"a WAV file", std::vector<unsigned char>(wav.begin(), wav.end()), "not an Ogg file"},
        {"a byte changed in the middle", flipped(good.size() / 2), "a page's checksum is wrong"},
        {"a byte changed in the last page", flipped(good.size() - 3), "a page's checksum is wrong"},
        {"a byte changed in the first header", flipped(40), "a page's checksum is wrong"},
        {"cut in the middle",
         std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2), "cut short"},
        {"cut by a byte", std::vector<unsigned char>(good.begin(), good.end() - 1), "cut short"},
        {"something after its end",
         [&] {
             std::vector<unsigned char> bytes = good;
             bytes.insert(bytes.end(), good.begin(), good.begin() + 200);
             return bytes;
         }(),
         "data after the end of its stream"},
        {"garbage after its end",
         [&] {
             std::vector<unsigned char> bytes = good;
             bytes.push_back('x');
             return bytes;
         }(),
         "no Ogg page there"},
    };
    for (const auto& c : cases) {
        std::string failure;
        EXPECT_FALSE(checkMusicFile(c.bytes, failure)) << c.name;
        EXPECT_NE(failure.find(c.said), std::string::npos) << c.name << ": " << failure;
    }
}

// The shipped files decoded whole, as the game's streams decode them a little at a time.
class MusicFilesTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ensureAllegro();
        // The effects' loading starts the audio add-on and its codecs, device or none.
        sound = new Sound;
        std::string failed;
        sound->load("assets/sounds/", failed);
        al_init_acodec_addon();
    }
    static void TearDownTestSuite() {
        delete sound;
        sound = nullptr;
    }

    struct Decoded {
        unsigned frequency = 0;
        // Interleaved left and right, from -1 to 1.
        std::vector<double> values;
        size_t frames() const { return values.size() / 2; }
    };
    static Decoded decode(const char* name) {
        Decoded decoded;
        const std::string path = std::string(kMusicFolder) + name;
        ALLEGRO_SAMPLE* sample = al_load_sample(path.c_str());
        EXPECT_NE(sample, nullptr) << path;
        if (!sample) {
            return decoded;
        }
        EXPECT_EQ(al_get_sample_channels(sample), ALLEGRO_CHANNEL_CONF_2) << path;
        EXPECT_EQ(al_get_sample_depth(sample), ALLEGRO_AUDIO_DEPTH_INT16) << path;
        decoded.frequency = al_get_sample_frequency(sample);
        const int16_t* data = (const int16_t*)al_get_sample_data(sample);
        decoded.values.assign(data, data + 2 * al_get_sample_length(sample));
        for (double& value : decoded.values) {
            value /= 32768.0;
        }
        al_destroy_sample(sample);
        return decoded;
    }
    static double peak(const std::vector<double>& values) {
        double loudest = 0;
        for (double value : values) {
            loudest = std::max(loudest, std::fabs(value));
        }
        return loudest;
    }
    // RMS of frames [from, to) of both channels, in dB of full scale.
    static double loudness(const Decoded& d, size_t from, size_t to) {
        double energy = 0;
        for (size_t i = 2 * from; i < 2 * to; i++) {
            energy += d.values[i] * d.values[i];
        }
        return 10 * std::log10(energy / (2.0 * (to - from)) + 1e-20);
    }

    static Sound* sound;
};

Sound* MusicFilesTest::sound = nullptr;

// -3 dBFS.
const double kPeakLimit = 0.708;

TEST_F(MusicFilesTest, TheThemesAreLongAndThePhrasesShortEveryPeakUnderMinusThreeDecibels) {
    const struct {
        MusicMix::Piece piece;
        double shortest, longest;
    } cases[] = {{MusicMix::MenuTheme, 90, 150},
                 {MusicMix::GameTheme, 90, 150},
                 {MusicMix::GameLayer, 90, 150},
                 {MusicMix::Victory, 2, 8},
                 {MusicMix::Loss, 2, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Music::fileName(c.piece));
        const Decoded d = decode(Music::fileName(c.piece));
        ASSERT_GT(d.frequency, 0u);
        const double seconds = (double)d.frames() / d.frequency;
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);
        EXPECT_LE(peak(d.values), kPeakLimit);
        // Music, not a whisper: within 25 dB of full scale on average.
        EXPECT_GT(loudness(d, 0, d.frames()), -25.0);
    }
}

TEST_F(MusicFilesTest, TheGameThemesLayersAreAsLongAsEachOtherAndTogetherUnderTheLimit) {
    const Decoded theme = decode(Music::fileName(MusicMix::GameTheme));
    const Decoded layer = decode(Music::fileName(MusicMix::GameLayer));
    ASSERT_EQ(theme.values.size(), layer.values.size()) << "they loop in step";
    std::vector<double> both(theme.values.size());
    for (size_t i = 0; i < both.size(); i++) {
        both[i] = theme.values[i] + layer.values[i];
    }
    EXPECT_LE(peak(both), kPeakLimit);
    // The second layer is heard: together they are clearly louder than the theme alone.
    Decoded sum = theme;
    sum.values = both;
    EXPECT_GT(loudness(sum, 0, sum.frames()), loudness(theme, 0, theme.frames()) + 2);
}

TEST_F(MusicFilesTest, EachThemesEndJoinsItsStartWithoutAStepOrAGap) {
    for (MusicMix::Piece piece : {MusicMix::MenuTheme, MusicMix::GameTheme, MusicMix::GameLayer}) {
        SCOPED_TRACE(Music::fileName(piece));
        const Decoded d = decode(Music::fileName(piece));
        ASSERT_GT(d.frames(), 48000u);
        // The largest step from one sample to the next anywhere inside the theme: the step
        // across the loop point must be no larger than the music's own.
        for (int channel = 0; channel < 2; channel++) {
            double largest = 0;
            for (size_t i = 1; i < d.frames(); i++) {
                largest = std::max(largest, std::fabs(d.values[2 * i + channel] -
                                                      d.values[2 * (i - 1) + channel]));
            }
            const double across =
                std::fabs(d.values[channel] - d.values[2 * (d.frames() - 1) + channel]);
            EXPECT_LE(across, largest / 2) << "channel " << channel;
        }
        // No gap: every 10 ms of the last and the first 100 ms sounds (a downbeat may be
        // louder than the bar before it, but the music never drops out across the join).
        const size_t slice = d.frequency / 100;
        for (size_t k = 0; k < 10; k++) {
            EXPECT_GT(loudness(d, k * slice, (k + 1) * slice), -45.0) << "start, slice " << k;
            EXPECT_GT(loudness(d, d.frames() - (k + 1) * slice, d.frames() - k * slice), -45.0)
                << "end, slice " << k;
        }
    }
}

TEST_F(MusicFilesTest, ThePhrasesEndOnSilence) {
    for (MusicMix::Piece piece : {MusicMix::Victory, MusicMix::Loss}) {
        SCOPED_TRACE(Music::fileName(piece));
        const Decoded d = decode(Music::fileName(piece));
        ASSERT_GT(d.frames(), 100u);
        EXPECT_LT(std::fabs(d.values[d.values.size() - 1]), 0.002);
        EXPECT_LT(std::fabs(d.values[d.values.size() - 2]), 0.002);
    }
}

#ifdef MIRELOCK_GEN_MUSIC
TEST(MusicGenerator, WritesTheSameBytesEveryTimeAndExactlyTheShippedFiles) {
    std::string folders[2];
    for (std::string& folder : folders) {
        char pattern[] = "/tmp/mirelock-music-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    // Both runs at once: the generator takes seconds.
    const std::string command = std::string("(\"") + MIRELOCK_GEN_MUSIC + "\" " + folders[0] +
                                " > /dev/null & \"" + MIRELOCK_GEN_MUSIC + "\" " + folders[1] +
                                " > /dev/null; status=$?; wait $! && exit $status)";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int piece = 0; piece < MusicMix::PieceCount; piece++) {
        const std::string name = Music::fileName((Music::Piece)piece);
        const std::string first = bytesOf(folders[0] + "/" + name);
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_TRUE(first == bytesOf(folders[1] + "/" + name)) << name << " differs between runs";
        EXPECT_TRUE(first == bytesOf(kMusicFolder + name))
            << kMusicFolder << name << " differs from the generator's";
        for (const std::string& folder : folders) {
            std::remove((folder + "/" + name).c_str());
        }
    }
    for (const std::string& folder : folders) {
        rmdir(folder.c_str());
    }
}
#endif

TEST(MusicVolume, TheSettingScalesTheMusicsGainAndZeroIsSilent) {
    EXPECT_FLOAT_EQ(Music::gainFor(100), Music::gain);
    EXPECT_FLOAT_EQ(Music::gainFor(60), 0.6f * Music::gain);
    EXPECT_FLOAT_EQ(Music::gainFor(0), 0.0f);
    EXPECT_FLOAT_EQ(Music::gainFor(-5), 0.0f);
    EXPECT_FLOAT_EQ(Music::gainFor(250), Music::gain);
}

TEST(MusicWithoutDevice, NothingIsLoadedAndFollowingStaysSilent) {
    ensureAllegro();
    Music music;
    EXPECT_FALSE(music.isLoaded());
    music.follow(menuCue());
    music.setVolume(50);
    EXPECT_FALSE(music.isLoaded());
}

} // namespace
