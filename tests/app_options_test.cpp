// The game's command line: a table of command lines and what each one asks for.

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

// One-letter names for the mode column of the GoodCommandLines table. D is what the rows expect
// when the command line names no mode, so it stands for the default there.
const DisplayMode W = DisplayMode::Window;
const DisplayMode F = DisplayMode::FullScreen;
const DisplayMode D = DisplayMode::Desktop;

// Rows fill this by position, so a new field belongs at the end or every row has to change.
// Swapping width and height would still compile. Both are 0 in the rows whose mode isn't Window.
struct Good {
    std::vector<const char*> arguments;
    Options::Action action;
    DisplayMode mode;
    int width, height;
    // Kept apart from the seed because 0 is a seed a player may ask for: "--seed 0" expects true
    // and 0, an empty command line false and 0.
    bool seeded;
    unsigned int seed;
    bool muted;
};

// Puts a program name in front, as main receives it, so the row's first argument lands at index 1.
// Unlike main's argv, this array has no null pointer after the last entry, so the parser has to
// stop at the count. The array is gone when the function returns; the strings are literals and
// outlive the Options.
Options parse(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv = {"mirelock"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return Options::parse((int)argv.size(), argv.data());
}

// Writes the command line for failure messages, with brackets that show where one argument ends
// and the next starts. {"--seed", " 5"} becomes " [--seed] [ 5]", so the blank inside the value
// stays visible, and no arguments give an empty string.
std::string joined(const std::vector<const char*>& arguments) {
    std::string line;
    for (const char* argument : arguments) {
        // The first piece has to be a std::string: two C strings can't be joined with +.
        line += std::string(" [") + argument + "]";
    }
    return line;
}

// Without the option the count is 50, which is also the largest accepted. Leading zeros don't
// switch to octal, so "007" is 7, and of two --mobs options the later wins even with another
// option between them: 3, then 12, gives 12.
TEST(Options, MobsAsksForAShorterGame) {
    const struct {
        std::vector<const char*> arguments;
        int mobs;
    } cases[] = {
        {{}, 50},
        {{"--mobs", "1"}, 1},
        {{"--mobs=50"}, 50},
        {{"--mobs", "007"}, 7},
        {{"--mobs", "3", "--seed", "9", "--mobs", "12"}, 12},
    };
    for (const auto& c : cases) {
        const Options options = parse(c.arguments);
        EXPECT_EQ(options.action(), Options::Play) << joined(c.arguments);
        EXPECT_EQ(options.mobs(), c.mobs) << joined(c.arguments);
    }
}

// Minus one means that no volume was asked for. It lies outside the accepted 0 to 100, so it can't
// be confused with a request for 0. Muting leaves the volume alone: "--mute --music-volume 80"
// still reports 80.
TEST(Options, MusicVolumeSetsTheMusicForThisRun) {
    const struct {
        std::vector<const char*> arguments;
        int volume;
    } cases[] = {
        {{}, -1},
        {{"--music-volume", "0"}, 0},
        {{"--music-volume=100"}, 100},
        {{"--music-volume", "35"}, 35},
        {{"--mute", "--music-volume", "80"}, 80},
    };
    for (const auto& c : cases) {
        const Options options = parse(c.arguments);
        EXPECT_EQ(options.action(), Options::Play) << joined(c.arguments);
        EXPECT_EQ(options.musicVolume(), c.volume) << joined(c.arguments);
    }
    // One value just past the top, one below zero and one that is no number. "-1" follows the
    // option directly and is taken as its value despite the dash, so the message complains about
    // the number and not about an unknown option.
    for (const char* bad : {"101", "-1", "loud"}) {
        const Options options = parse({"--music-volume", bad});
        EXPECT_EQ(options.action(), Options::Error) << bad;
        EXPECT_EQ(options.error(), std::string("option '--music-volume' takes a whole number from "
                                               "0 to 100, not '") +
                                       bad + "'");
    }
}

// "auto" and no option at all give the same scale, View::automaticScale, so only scaleGiven()
// tells them apart. A caller that wants to know whether the player chose a scale has to ask that
// and not compare the scale.
TEST(Options, ScaleChoosesTheViewScaleForThisRun) {
    const struct {
        std::vector<const char*> arguments;
        bool given;
        int scale;
    } cases[] = {
        {{}, false, View::automaticScale},
        {{"--scale", "1"}, true, 1},
        {{"--scale=4"}, true, 4},
        {{"--scale", "auto"}, true, View::automaticScale},
        {{"--scale", "3", "--seed", "9", "--scale=2"}, true, 2},
    };
    for (const auto& c : cases) {
        const Options options = parse(c.arguments);
        EXPECT_EQ(options.action(), Options::Play) << joined(c.arguments);
        EXPECT_EQ(options.scaleGiven(), c.given) << joined(c.arguments);
        EXPECT_EQ(options.scale(), c.scale) << joined(c.arguments);
    }
}

// Keys is both the default and a value that can be asked for, so the first and third rows differ
// only in aimGiven(). In the last row the later --aim replaces the earlier one.
TEST(Options, AimChoosesHowThePlayerAimsInThisRun) {
    const struct {
        std::vector<const char*> arguments;
        bool given;
        MouseAim::Mode aim;
    } cases[] = {
        {{}, false, MouseAim::Keys},
        {{"--aim", "mouse"}, true, MouseAim::Mouse},
        {{"--aim=keys"}, true, MouseAim::Keys},
        {{"--aim", "keys", "--seed", "9", "--aim=mouse"}, true, MouseAim::Mouse},
    };
    for (const auto& c : cases) {
        const Options options = parse(c.arguments);
        EXPECT_EQ(options.action(), Options::Play) << joined(c.arguments);
        EXPECT_EQ(options.aimGiven(), c.given) << joined(c.arguments);
        EXPECT_EQ(options.aim(), c.aim) << joined(c.arguments);
    }
}

// The same pattern as for scale and aim: Full is the default, and asking for it by name changes
// only effectsGiven(). The last row also shows a later "full" undoing an earlier "off".
TEST(Options, EffectsChooseTheEffectsForThisRun) {
    const struct {
        std::vector<const char*> arguments;
        bool given;
        EffectsMode effects;
    } cases[] = {
        {{}, false, EffectsMode::Full},
        {{"--effects", "calm"}, true, EffectsMode::Calm},
        {{"--effects=off"}, true, EffectsMode::Off},
        {{"--effects", "off", "--effects", "full"}, true, EffectsMode::Full},
    };
    for (const auto& c : cases) {
        const Options options = parse(c.arguments);
        EXPECT_EQ(options.action(), Options::Play) << joined(c.arguments);
        EXPECT_EQ(options.effectsGiven(), c.given) << joined(c.arguments);
        EXPECT_EQ(options.effects(), c.effects) << joined(c.arguments);
    }
}

// Parsing knows nothing of the desktop, so 99999x99999 is accepted here and left for fitsDesktop()
// to refuse. A later mode also drops the earlier one's size: after "--windowed 800x600
// --fullscreen" both dimensions are back to 0. Options beside --records still count, which is why
// --mute is expected to hold there, before or after it.
TEST(Options, GoodCommandLines) {
    const Options::Action P = Options::Play;
    const Good cases[] = {
        {{}, P, D, 0, 0, false, 0, false},
        {{"--windowed"}, P, W, 1280, 720, false, 0, false},
        {{"--windowed", "1024x768"}, P, W, 1024, 768, false, 0, false},
        {{"--windowed=800x600"}, P, W, 800, 600, false, 0, false},
        {{"--windowed", "320x240"}, P, W, 320, 240, false, 0, false},
        {{"--windowed", "99999x99999"}, P, W, 99999, 99999, false, 0, false},
        // The size is optional, so an option right after it is not taken as one.
        {{"--windowed", "--seed", "7"}, P, W, 1280, 720, true, 7, false},
        {{"--fullscreen"}, P, F, 0, 0, false, 0, false},
        // A later mode replaces an earlier one.
        {{"--windowed", "800x600", "--fullscreen"}, P, F, 0, 0, false, 0, false},
        {{"--fullscreen", "--windowed"}, P, W, 1280, 720, false, 0, false},
        {{"--seed", "0"}, P, D, 0, 0, true, 0, false},
        {{"--seed=42"}, P, D, 0, 0, true, 42, false},
        {{"--seed", "4294967295"}, P, D, 0, 0, true, 4294967295u, false},
        {{"--seed", "007"}, P, D, 0, 0, true, 7, false},
        {{"--seed", "1", "--seed", "2"}, P, D, 0, 0, true, 2, false},
        {{"--mute"}, P, D, 0, 0, false, 0, true},
        {{"--seed", "12", "--windowed", "1024x768", "--mute"}, P, W, 1024, 768, true, 12, true},
        {{"--help"}, Options::Help, D, 0, 0, false, 0, false},
        {{"-h"}, Options::Help, D, 0, 0, false, 0, false},
        {{"--version"}, Options::Version, D, 0, 0, false, 0, false},
        {{"--records"}, Options::Records, D, 0, 0, false, 0, false},
        {{"--mute", "--records"}, Options::Records, D, 0, 0, false, 0, true},
        // The first of help, version and records is the one done.
        {{"--help", "--version"}, Options::Help, D, 0, 0, false, 0, false},
        {{"--version", "-h"}, Options::Version, D, 0, 0, false, 0, false},
        {{"--records", "--help", "--mute"}, Options::Records, D, 0, 0, false, 0, true},
    };
    for (const Good& good : cases) {
        SCOPED_TRACE("command line:" + joined(good.arguments));
        Options options = parse(good.arguments);
        // If a row is refused by mistake, the parser's own message appears in the failure.
        EXPECT_EQ(options.action(), good.action) << options.error();
        EXPECT_EQ(options.error(), "");
        // As int, a failed comparison prints the two modes as plain numbers.
        EXPECT_EQ((int)options.mode(), (int)good.mode);
        EXPECT_EQ(options.width(), good.width);
        EXPECT_EQ(options.height(), good.height);
        EXPECT_EQ(options.seeded(), good.seeded);
        EXPECT_EQ(options.seed(), good.seed);
        EXPECT_EQ(options.muted(), good.muted);
    }
}

// The messages are compared whole, so a change of wording has to be made here too. An unknown
// option is named without its value: "--bogus=1" is reported as '--bogus'. Numbers must be refused
// and not wrapped: 4294967296 is one more than a 32-bit unsigned can hold, and the twenty-digit
// value is too large even for 64 bits.
TEST(Options, BadCommandLinesNameTheProblem) {
    // A word after --windowed that doesn't start with a dash is read as its size, so "big" is a
    // bad size, while the same kind of word after --mute is a stray argument. Malformed and too
    // small sizes have different messages. A dimension may have five digits, so 99999 passes and
    // 100000 is malformed, and each dimension is held to its own minimum: 319x240 and 320x239 both
    // fail.
    const struct {
        std::vector<const char*> arguments;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--window"}, "unknown option '--window'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--mute", "1024x768"}, "unexpected argument '1024x768'"},
        // Every argument is checked before any acts: a fault wins over help and version on
        // either side of them.
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
        {{"--help", "--bogus"}, "unknown option '--bogus'"},
        {{"--version", "--bogus"}, "unknown option '--bogus'"},
        {{"--bogus", "--version"}, "unknown option '--bogus'"},
        {{"--mute", "--version", "stray"}, "unexpected argument 'stray'"},
        {{"--records", "--seed"}, "option '--seed' needs a value"},
        {{"--seed"}, "option '--seed' needs a value"},
        {{"--seed", "12", "--seed"}, "option '--seed' needs a value"},
        {{"--seed="}, "option '--seed' takes a whole number from 0 to 4294967295, not ''"},
        {{"--seed", "-1"}, "option '--seed' takes a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "12a"}, "option '--seed' takes a whole number from 0 to 4294967295, not '12a'"},
        {{"--seed", "4294967296"},
         "option '--seed' takes a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", "99999999999999999999"},
         "option '--seed' takes a whole number from 0 to 4294967295, not '99999999999999999999'"},
        {{"--seed", " 5"}, "option '--seed' takes a whole number from 0 to 4294967295, not ' 5'"},
        {{"--windowed", "big"}, "option '--windowed' takes a size WxH such as 1280x720, not 'big'"},
        {{"--windowed="}, "option '--windowed' takes a size WxH such as 1280x720, not ''"},
        {{"--windowed", "1024"},
         "option '--windowed' takes a size WxH such as 1280x720, not '1024'"},
        {{"--windowed", "1024x"},
         "option '--windowed' takes a size WxH such as 1280x720, not '1024x'"},
        {{"--windowed", "x768"},
         "option '--windowed' takes a size WxH such as 1280x720, not 'x768'"},
        {{"--windowed", "1024x768x2"},
         "option '--windowed' takes a size WxH such as 1280x720, not '1024x768x2'"},
        {{"--windowed", "1024*768"},
         "option '--windowed' takes a size WxH such as 1280x720, not '1024*768'"},
        {{"--windowed", "100000x768"},
         "option '--windowed' takes a size WxH such as 1280x720, not '100000x768'"},
        {{"--windowed", "319x240"}, "window size 319x240 is smaller than the smallest, 320x240"},
        {{"--windowed=320x239"}, "window size 320x239 is smaller than the smallest, 320x240"},
        {{"--windowed", "0x0"}, "window size 0x0 is smaller than the smallest, 320x240"},
        {{"--fullscreen=yes"}, "option '--fullscreen' takes no value"},
        {{"--mute=1"}, "option '--mute' takes no value"},
        {{"--help=1"}, "option '--help' takes no value"},
        {{"--version="}, "option '--version' takes no value"},
        {{"--mobs"}, "option '--mobs' needs a value"},
        {{"--mobs", "0"}, "option '--mobs' takes a whole number from 1 to 50, not '0'"},
        {{"--mobs=51"}, "option '--mobs' takes a whole number from 1 to 50, not '51'"},
        {{"--mobs", "-3"}, "option '--mobs' takes a whole number from 1 to 50, not '-3'"},
        {{"--mobs", "ten"}, "option '--mobs' takes a whole number from 1 to 50, not 'ten'"},
        {{"--mobs="}, "option '--mobs' takes a whole number from 1 to 50, not ''"},
        {{"--mobs", "99999999999999999999"},
         "option '--mobs' takes a whole number from 1 to 50, not '99999999999999999999'"},
        {{"--scale"}, "option '--scale' needs a value"},
        {{"--aim"}, "option '--aim' needs a value"},
        {{"--aim", "stick"}, "option '--aim' takes 'keys' or 'mouse', not 'stick'"},
        {{"--scale", "0"}, "option '--scale' takes 1 to 4 or 'auto', not '0'"},
        {{"--scale=5"}, "option '--scale' takes 1 to 4 or 'auto', not '5'"},
        {{"--scale", "Auto"}, "option '--scale' takes 1 to 4 or 'auto', not 'Auto'"},
        {{"--scale", "2x"}, "option '--scale' takes 1 to 4 or 'auto', not '2x'"},
        {{"--effects"}, "option '--effects' needs a value"},
        {{"--effects", "none"}, "option '--effects' takes full, calm or off, not 'none'"},
        {{"--effects=Off"}, "option '--effects' takes full, calm or off, not 'Off'"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE("command line:" + joined(bad.arguments));
        Options options = parse(bad.arguments);
        EXPECT_EQ(options.action(), Options::Error);
        EXPECT_EQ(options.error(), bad.error);
    }
}

// A size given must fit the desktop; the default size shrinks to a smaller one.
TEST(Options, AWindowMustFitTheDesktop) {
    // The default size shrinks one dimension at a time: 1280x720 on a 1024x768 desktop becomes
    // 1024x720, since only the width is too large. The same 1280x720 typed by the player is
    // refused there, so Options has to remember whether the size was given, not just what it is.
    const struct {
        std::vector<const char*> arguments;
        int desktopWidth, desktopHeight;
        std::string error; // empty: it fits
        int width, height; // the window's size when it fits
    } cases[] = {
        {{"--windowed", "1920x1080"}, 1920, 1080, "", 1920, 1080},
        {{"--windowed"}, 1280, 720, "", 1280, 720},
        {{"--windowed", "1921x1080"},
         1920,
         1080,
         "a 1921x1080 window does not fit the 1920x1080 desktop",
         0,
         0},
        {{"--windowed", "1024x1081"},
         1920,
         1080,
         "a 1024x1081 window does not fit the 1920x1080 desktop",
         0,
         0},
        {{"--windowed", "1280x720"},
         1024,
         768,
         "a 1280x720 window does not fit the 1024x768 desktop",
         0,
         0},
        {{"--windowed"}, 1024, 768, "", 1024, 720},
        {{"--windowed"}, 800, 600, "", 800, 600},
        {{"--windowed", "--seed", "7"}, 1280, 700, "", 1280, 700},
        {{"--fullscreen", "--windowed"}, 640, 480, "", 640, 480},
        // The other modes take the desktop's size, whatever it is.
        {{}, 640, 480, "", 0, 0},
        {{"--fullscreen"}, 640, 480, "", 0, 0},
        {{"--windowed", "4000x3000", "--fullscreen"}, 640, 480, "", 0, 0},
    };
    for (const auto& fit : cases) {
        SCOPED_TRACE("command line:" + joined(fit.arguments));
        // Each row needs its own Options, and not a const one, because fitsDesktop() changes it.
        Options options = parse(fit.arguments);
        // An assertion, not an expectation: if parsing already failed, the checks below would say
        // nothing about the desktop. It ends the whole test, so later rows don't run either.
        ASSERT_EQ(options.action(), Options::Play);
        // This call has to come before the checks that follow. When the window doesn't fit, it
        // returns false, stores the message and turns the action from Play into Error; when it
        // fits, the width and height read afterwards are the final ones.
        EXPECT_EQ(options.fitsDesktop(fit.desktopWidth, fit.desktopHeight), fit.error.empty());
        EXPECT_EQ(options.error(), fit.error);
        EXPECT_EQ(options.action(), fit.error.empty() ? Options::Play : Options::Error);
        // The zeros in the refused rows are only fillers and aren't compared. In the rows for the
        // other modes they are real expectations.
        if (fit.error.empty()) {
            EXPECT_EQ(options.width(), fit.width);
            EXPECT_EQ(options.height(), fit.height);
        }
    }
}

TEST(Options, TextsForHelpVersionAndErrors) {
    const std::string usage = Options::usageLine();
    // Searching backwards from position 0 can match only at position 0, so this means "starts
    // with". The checks of the help and version texts use the same form.
    EXPECT_EQ(usage.rfind("usage: mirelock ", 0), 0u);
    EXPECT_EQ(usage.find('\n'), std::string::npos);
    const std::string help = Options::helpText();
    EXPECT_EQ(help.rfind(usage + "\n", 0), 0u) << "help starts with the usage line";
    // An option listed here must appear, spelled with its value, in both the usage line and the
    // help text.
    for (const char* option :
         {"--windowed [WxH]", "--fullscreen", "--scale N|auto", "--seed N", "--mobs N",
          "--aim keys|mouse", "--mute", "--records", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
        // The search starts behind the usage line, which opens the help text and would otherwise
        // satisfy the check by itself. The spaces on both sides demand the complete entry, not the
        // start of a longer one.
        EXPECT_NE(help.find(" " + std::string(option) + " ", usage.size()), std::string::npos)
            << option;
    }
    // The version line, a copyright line and the licence, as GNU programs give them.
    const std::string version = Options::versionText();
    EXPECT_EQ(version.rfind(std::string("mirelock ") + MIRELOCK_VERSION + "\n", 0), 0u);
    // The pattern fixes the form and not the values: a version of three numbers, a four-digit year
    // and a licence line that starts with MIT. More text may follow.
    EXPECT_TRUE(std::regex_search(version, std::regex("^mirelock [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                      "Copyright \\(C\\) [0-9]{4} .+\n"
                                                      "License: MIT")))
        << version;
    // Another program can pass its own name; without an argument the text is headed mirelock, as
    // checked above.
    EXPECT_EQ(Options::versionText("mirelock-worldgen").rfind("mirelock-worldgen ", 0), 0u);
}

// Everything after "--" is an operand, even when it looks like an option, and operands are
// accepted only as files for --verify. They join the files named before it, in order, even with
// another option in between: "a.replay b.replay --mute -- -c" gives three files. With nothing
// behind it, "--" doesn't count as a file, so "--verify --" still lacks one.
TEST(Options, DoubleDashEndsTheOptions) {
    const struct {
        std::vector<const char*> arguments;
        Options::Action action;
        std::vector<std::string> files; // --verify's
        std::string error;
    } cases[] = {
        {{"--"}, Options::Play, {}, ""},
        {{"--mute", "--"}, Options::Play, {}, ""},
        {{"--verify", "--", "-odd.replay", "--help"},
         Options::Verify,
         {"-odd.replay", "--help"},
         ""},
        {{"--verify", "a.replay", "--", "--mute"}, Options::Verify, {"a.replay", "--mute"}, ""},
        {{"--verify", "a.replay", "b.replay", "--mute", "--", "-c"},
         Options::Verify,
         {"a.replay", "b.replay", "-c"},
         ""},
        // No operands without --verify; an option after "--" is no option.
        {{"--", "--help"}, Options::Error, {}, "unexpected argument '--help'"},
        {{"--", "--bogus"}, Options::Error, {}, "unexpected argument '--bogus'"},
        {{"--", "stray"}, Options::Error, {}, "unexpected argument 'stray'"},
        // "--" is no option's value.
        {{"--seed", "--"}, Options::Error, {}, "option '--seed' needs a value"},
        {{"--verify", "--"}, Options::Error, {}, "option '--verify' needs a file"},
        {{"--verify"}, Options::Error, {}, "option '--verify' needs a file"},
        {{"--", "--verify", "a.replay"}, Options::Error, {}, "unexpected argument '--verify'"},
    };
    for (const auto& c : cases) {
        const Options options = parse(c.arguments);
        EXPECT_EQ(options.action(), c.action) << joined(c.arguments);
        // Checked in every row, so command lines that play or fail must also leave the list empty.
        EXPECT_EQ(options.verifyFiles(), c.files) << joined(c.arguments);
        EXPECT_EQ(options.error(), c.error) << joined(c.arguments);
    }
}

// The folder comes back as written, absolute or relative. A missing value and an empty one are
// separate mistakes: "--data-dir" at the end needs a value, while "--data-dir=" has one that names
// no folder.
TEST(Options, DataDirNamesTheDataFolder) {
    EXPECT_EQ(parse({}).dataDir(), "");
    EXPECT_EQ(parse({"--data-dir", "/opt/data"}).dataDir(), "/opt/data");
    EXPECT_EQ(parse({"--data-dir=rel/data", "--mute"}).dataDir(), "rel/data");
    EXPECT_EQ(parse({"--data-dir"}).error(), "option '--data-dir' needs a value");
    EXPECT_EQ(parse({"--data-dir="}).error(), "option '--data-dir' needs a folder");
}

} // namespace
