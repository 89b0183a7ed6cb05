/*
 * Turns the command line into an Options value, or into an Error carrying one problem, and holds
 * the usage, help and version texts. parse walks the arguments and parseArgument looks each long
 * option up in a table of handlers. A handler draws its value through takeValue or
 * Argument::takeNext, which move the walk's own index on, so a value is not read again as an
 * argument. A fault goes through fail, whose false travels back up through the handlers and ends
 * the walk. Checks that need more than one option wait until the walk is over. fitsDesktop is a
 * later second step that can still change the window's size or the action, so both are final only
 * after it.
 */
#include "app/Options.h"

#include <algorithm>

#include "platform/ErrorLine.h"
#include "store/NumberText.h"

#ifndef MIRELOCK_VERSION
#error "the build must define MIRELOCK_VERSION"
#endif

namespace {

// The limit handed to NumberText::parse for each side, small enough that the casts to int in
// parseSize cannot overflow.
const unsigned long long largestSide = 99999;

// "WxH", both sides whole numbers.
bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "1280x720" has it at 4, giving "1280" and "720". For "1280x" the
    // second substr starts at the string's end, which is allowed and gives an empty text.
    std::size_t cross = text.find('x');
    if (cross == std::string::npos) {
        return false;
    }
    // Parsed into locals first, so width and height keep the caller's values unless both sides are
    // good.
    unsigned long long w = 0;
    unsigned long long h = 0;
    if (!NumberText::parse(text.substr(0, cross), largestSide, w) ||
        !NumberText::parse(text.substr(cross + 1), largestSide, h)) {
        return false;
    }
    width = (int)w;
    height = (int)h;
    return true;
}

// Writes the form parseSize reads. parseWindowed relies on that, as its default size makes the
// round trip through both.
std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

Options Options::parse(int argc, const char* const* argv) {
    Options options;
    // The handlers advance index too: for "--seed 5 --mute" it is 1 at "--seed", takeNext makes it
    // 2, and the loop's own step goes on to "--mute" at 3.
    for (int index = 1; index < argc; index++) {
        if (std::string(argv[index]) == "--") {
            if (!options.takeOperands(argc, argv, index + 1)) {
                return options;
            }
            // Leaves the loop rather than the function, so that the checks below still run when
            // "--" was used.
            break;
        }
        // Every argument is checked before any acts: a fault after --help still fails.
        if (!options.parseArgument(argc, argv, index)) {
            return options;
        }
    }
    // Can only be judged here: in "--verify -- a.replay" the option itself finds no file, and
    // takeOperands adds it afterwards.
    if (options.verifyGiven_ && options.verifyFiles_.empty()) {
        options.fail("option '--verify' needs a file");
    }
    // Waiting until the end lets --timedemo stand before or after --replay.
    if (options.timedemo_ && options.replayFile_.empty()) {
        options.fail("option '--timedemo' needs '--replay FILE'");
    }
    return options;
}

// Files are accepted only if --verify came before the "--"; without it the first operand is an
// error, while a bare "--" with nothing after it passes.
bool Options::takeOperands(int argc, const char* const* argv, int index) {
    for (; index < argc; index++) {
        if (!verifyGiven_) {
            return fail("unexpected argument " + quote(argv[index]));
        }
        verifyFiles_.push_back(argv[index]);
    }
    return true;
}

const char* Options::Argument::takeNext(bool optional) {
    // "--" is never an option's value: it ends the options.
    if (index + 1 >= argc || std::string(argv[index + 1]) == "--" ||
        (optional && argv[index + 1][0] == '-')) {
        return nullptr;
    }
    // Steps before reading: index then stands on the value taken, and the loop in parse moves on
    // to the argument after it.
    return argv[++index];
}

// Handles "-h" by itself, refuses whatever else does not begin with "--", and passes the rest to
// the table. A "--" alone does not arrive here, as parse stops at it.
bool Options::parseArgument(int argc, const char* const* argv, int& index) {
    const std::string argument = argv[index];
    if (argument == "-h") {
        return choose(Help);
    }
    if (argument.compare(0, 2, "--") != 0) {
        // The size test makes a lone "-" an unexpected argument rather than an unknown option.
        if (argument.size() > 1 && argument[0] == '-') {
            return fail("unknown option " + quote(argument));
        }
        return fail("unexpected argument " + quote(argument));
    }
    // The first '=' divides name and value, so a value may contain more of them: "--data-dir=a=b"
    // gives "--data-dir" and "a=b". inlineValue is kept apart from value so that "--seed=" (an
    // empty value) differs from "--seed" (look at the next argument).
    const std::size_t equals = argument.find('=');
    Argument option{argument.substr(0, equals),
                    equals != std::string::npos,
                    equals != std::string::npos ? argument.substr(equals + 1) : "",
                    argc,
                    argv,
                    index};
    // Names must match in full; an abbreviation is an unknown option. A new option needs a row
    // here and a handler that returns false only through fail, since parse stops on false and the
    // caller learns of the problem from the action and error() alone.
    static const struct {
        const char* name;
        bool (Options::*parse)(Argument&);
    } parsers[] = {
        {"--help", &Options::parseHelp},          {"--version", &Options::parseVersion},
        {"--records", &Options::parseRecords},    {"--fullscreen", &Options::parseFullscreen},
        {"--mute", &Options::parseMute},          {"--windowed", &Options::parseWindowed},
        {"--seed", &Options::parseSeedOption},    {"--mobs", &Options::parseMobs},
        {"--scale", &Options::parseScale},        {"--replay", &Options::parseReplay},
        {"--timedemo", &Options::parseTimedemo},  {"--verify", &Options::parseVerify},
        {"--music-volume", &Options::parseMusic}, {"--effects", &Options::parseEffects},
        {"--data-dir", &Options::parseDataDir},   {"--aim", &Options::parseAim}};
    for (const auto& parser : parsers) {
        if (option.name == parser.name) {
            return (this->*parser.parse)(option);
        }
    }
    return fail("unknown option " + quote(option.name));
}

bool Options::takesNoValue(const Argument& option) {
    // fail returns false, so the expression is true for a plain flag, and false with the problem
    // recorded for one like "--mute=1".
    return !option.inlineValue || fail("option " + quote(option.name) + " takes no value");
}

// parseVerify comes through here as well, so --verify competes with the other three: "--verify
// a.replay --help" checks the file and prints no help.
bool Options::choose(Action action) {
    // The first of --help, --version and --records is the one done.
    if (action_ == Play) {
        action_ = action;
    }
    return true;
}

bool Options::parseHelp(Argument& option) {
    return takesNoValue(option) && choose(Help);
}

bool Options::parseVersion(Argument& option) {
    return takesNoValue(option) && choose(Version);
}

bool Options::parseRecords(Argument& option) {
    return takesNoValue(option) && choose(Records);
}

bool Options::parseFullscreen(Argument& option) {
    mode_ = DisplayMode::FullScreen;
    modeGiven_ = true;
    // Clears the size an earlier --windowed left behind, keeping width and height at 0 outside
    // windowed mode.
    width_ = 0;
    height_ = 0;
    return takesNoValue(option);
}

bool Options::parseMute(Argument& option) {
    muted_ = true;
    return takesNoValue(option);
}

bool Options::parseWindowed(Argument& option) {
    // The size is optional: the next argument is it unless that is an option.
    std::string size = sizeText(defaultWindowWidth, defaultWindowHeight);
    // Assumed true and withdrawn only when neither form supplies a size. Setting it on each
    // --windowed matters when the option is repeated: "--windowed 800x600 --windowed" ends as the
    // default size, which fitsDesktop may shrink.
    sizeGiven_ = true;
    if (option.inlineValue) {
        size = option.value;
    } else if (const char* next = option.takeNext(true)) {
        size = next;
    } else {
        sizeGiven_ = false;
    }
    int width = 0;
    int height = 0;
    if (!parseSize(size, width, height)) {
        return fail("option '--windowed' takes a size WxH such as 1280x720, not " + quote(size));
    }
    // The smallest size itself is accepted: 320x240 passes, 320x239 does not.
    if (width < smallestWidth || height < smallestHeight) {
        return fail("window size " + sizeText(width, height) + " is smaller than the smallest, " +
                    sizeText(smallestWidth, smallestHeight));
    }
    mode_ = DisplayMode::Window;
    modeGiven_ = true;
    width_ = width;
    height_ = height;
    return true;
}

// An inline value is passed on even when empty, so "--replay=" succeeds here. Callers that cannot
// use an empty text must refuse it themselves, as parseReplay and parseDataDir do.
bool Options::takeValue(Argument& option, std::string& value) {
    value = option.value;
    if (!option.inlineValue) {
        const char* next = option.takeNext(false);
        if (next == nullptr) {
            return fail("option " + quote(option.name) + " needs a value");
        }
        value = next;
    }
    return true;
}

bool Options::parseSeedOption(Argument& option) {
    std::string seed;
    if (!takeValue(option, seed)) {
        return false;
    }
    if (!NumberText::parseSeed(seed, seed_)) {
        return fail("option '--seed' takes a whole number from 0 to 4294967295, not " +
                    quote(seed));
    }
    seeded_ = true;
    return true;
}

bool Options::parseMobs(Argument& option) {
    std::string count;
    if (!takeValue(option, count)) {
        return false;
    }
    unsigned long long value = 0;
    // The parse is given only the upper limit, so 0 has to be refused by the second test. The
    // message spells the range out and must be kept in step with fewestMobs and
    // Population::mostMobs.
    if (!NumberText::parse(count, Population::mostMobs, value) || value < fewestMobs) {
        return fail("option '--mobs' takes a whole number from 1 to 50, not " + quote(count));
    }
    mobs_ = (int)value;
    mobsGiven_ = true;
    return true;
}

bool Options::parseMusic(Argument& option) {
    std::string percent;
    if (!takeValue(option, percent)) {
        return false;
    }
    unsigned long long value = 0;
    if (!NumberText::parse(percent, 100, value)) {
        return fail("option '--music-volume' takes a whole number from 0 to 100, not " +
                    quote(percent));
    }
    // There is no separate "given" flag: the initial -1 means the option was absent, since 0 is a
    // volume one may ask for.
    musicVolume_ = (int)value;
    return true;
}

bool Options::parseReplay(Argument& option) {
    // The value goes straight into the field, so a later --replay replaces an earlier one.
    return takeValue(option, replayFile_) &&
           (!replayFile_.empty() || fail("option '--replay' needs a file"));
}

bool Options::parseTimedemo(Argument& option) {
    timedemo_ = true;
    return takesNoValue(option);
}

bool Options::parseVerify(Argument& option) {
    verifyGiven_ = true;
    // The first file is taken whatever it starts with, as any option's value.
    if (option.inlineValue) {
        verifyFiles_.push_back(option.value);
    } else if (const char* first = option.takeNext(false)) {
        verifyFiles_.push_back(first);
    }
    // The files that follow, up to the next option; more may follow "--".
    while (const char* next = option.takeNext(true)) {
        verifyFiles_.push_back(next);
    }
    return choose(Verify);
}

bool Options::parseDataDir(Argument& option) {
    return takeValue(option, dataDir_) &&
           (!dataDir_.empty() || fail("option '--data-dir' needs a folder"));
}

bool Options::parseScale(Argument& option) {
    std::string chosen;
    if (!takeValue(option, chosen)) {
        return false;
    }
    unsigned long long value = 0;
    if (chosen == "auto") {
        scale_ = View::automaticScale;
    } else if (NumberText::parse(chosen, View::largestScale, value) && value >= 1) {
        scale_ = (int)value;
    } else {
        return fail("option '--scale' takes 1 to " + std::to_string(View::largestScale) +
                    " or 'auto', not " + quote(chosen));
    }
    // Set for "auto" too, which is how "--scale auto" can override the settings although scale_
    // then holds the same value as with no option.
    scaleGiven_ = true;
    return true;
}

bool Options::parseAim(Argument& option) {
    std::string mode;
    if (!takeValue(option, mode)) {
        return false;
    }
    if (!MouseAim::readMode(mode, aim_)) {
        return fail("option '--aim' takes 'keys' or 'mouse', not " + quote(mode));
    }
    aimGiven_ = true;
    return true;
}

bool Options::parseEffects(Argument& option) {
    std::string chosen;
    if (!takeValue(option, chosen)) {
        return false;
    }
    // The accepted words come from effectsModeName, but the list of modes and the message are
    // written out here; a new mode has to be added to both.
    for (EffectsMode mode : {EffectsMode::Full, EffectsMode::Calm, EffectsMode::Off}) {
        if (chosen == effectsModeName(mode)) {
            effects_ = mode;
            effectsGiven_ = true;
            return true;
        }
    }
    return fail("option '--effects' takes full, calm or off, not " + quote(chosen));
}

std::string Options::quote(const std::string& text) {
    return ErrorLine::quote(text, '\'');
}

bool Options::fitsDesktop(int desktopWidth, int desktopHeight) {
    // The default size shrinks to a smaller desktop, as the Settings' framed window does.
    if (mode_ == DisplayMode::Window && !sizeGiven_) {
        width_ = std::min(width_, desktopWidth);
        height_ = std::min(height_, desktopHeight);
    }
    // Testing for Play spares actions that open no window, and keeps an error found by parse from
    // being replaced by one about the size.
    if (action_ == Play && mode_ == DisplayMode::Window &&
        (width_ > desktopWidth || height_ > desktopHeight)) {
        return fail("a " + sizeText(width_, height_) + " window does not fit the " +
                    sizeText(desktopWidth, desktopHeight) + " desktop");
    }
    return action_ != Error;
}

// The latest problem wins. The walk stops at its first fault, but the two checks at the end of
// parse can both fail: "--timedemo --verify" reports the missing --replay.
bool Options::fail(const std::string& problem) {
    action_ = Error;
    error_ = problem;
    return false;
}

// Ends without a newline; helpText supplies it with the line break that opens its raw string.
std::string Options::usageLine() {
    return "usage: mirelock [--windowed [WxH] | --fullscreen] [--scale N|auto] [--seed N] "
           "[--mobs N] [--effects MODE] [--aim keys|mouse] [--mute] [--music-volume N] [--replay "
           "FILE [--timedemo]] "
           "[--verify FILE...] [--records] [--data-dir DIR] [--help] [--version] [-- FILE...]";
}

// The raw string is printed exactly as laid out, line breaks and indentation included, and ends at
// the first closing parenthesis followed by a double quote, so the text must not contain that
// pair. The defaults and ranges in it are typed by hand, such as 1280x720 and 1 to 50, and do not
// follow the constants when those change.
std::string Options::helpText() {
    return usageLine() + R"(
Mirelock, a top-down action game in a freshly generated world.

Options:
  --windowed [WxH]  play in an ordinary window, 1280x720 unless WxH is given
  --fullscreen      play in full screen
  --scale N|auto    draw the game N times its size (1 to 4) in this run; auto,
                    the Settings' default, takes the largest N that still shows
                    at least 1600x900 pixels of the world's view (2 on a
                    3840x2160 screen)
  --seed N          build every world of this run from seed N (0 to 4294967295):
                    the world that 'mirelock-worldgen N' prints; without it each
                    game has a world of its own, named on the game's end screen
  --mobs N          place only the world's first N mobs (1 to 50) in this run's
                    games, whatever the Settings' number of mobs
  --effects MODE    draw the game's effects in this run: full (every one),
                    calm (no shake, nothing flashing over the whole screen) or
                    off (none but the panel), whatever the Settings' choice
  --aim keys|mouse  aim in this run's games by the keys alone, or by the mouse
                    too: the left button fires toward the crosshair, whatever
                    the Settings' Aim
  --mute            start without sound: no effects and no music
  --music-volume N  play the music at N % (0 to 100) in this run, whatever the
                    Settings' music volume
  --replay FILE     watch a kept game again instead of the menu: P pauses,
                    Escape leaves; nothing goes into the records
  --timedemo        with --replay, draw the replay's frames as fast as they
                    can be drawn, then print the frame times and whether the
                    game came out as kept (exit 0) or not (exit 1)
  --verify FILE...  play the replays' game logic without a display and print
                    one line per file: exit 0 when every file comes out as kept
  --records         print the records kept so far and exit
  --data-dir DIR    read the game's data (DIR/assets) from DIR
  -h, --help        show this help and exit
  --version         show the version and exit
  --                end the options: the arguments after it are files for
                    --verify, even those that begin with '-'

With no option the game takes the display mode of its settings, by default a
frameless window over the whole desktop; F11 or Alt+Enter switches full screen
and back at any time.
In a game: W/A/S/D walk, the arrows fire (with mouse aim, so does the left
button, toward the pointer; a pad's right stick fires where it points), left
Shift sprints, left Ctrl sneaks, P pauses and resumes (so does leaving the
window); the Settings screen changes the keys. Once a game has ended, or while it is paused, Enter (or a pad's A)
plays the same world again and a short Escape goes to the menu; a game left
before its end counts as lost. Escape pressed in the main menu ends the
program; an Escape that began on another screen only returns to the menu,
however long it is held.
The game's data (its assets folder) is looked for in --data-dir's folder,
$MIRELOCK_DATA_DIR, the installed data beside the program (../share/mirelock,
or ../share/games/mirelock for the Debian package), the program's folder and
the folder above it; never in the working directory.

The settings (volumes, display mode, scale, mobs, effects, aim, keys) are kept in
$XDG_CONFIG_HOME/mirelock/settings.ini, by default ~/.config/mirelock/settings.ini.
Records (per world, the fastest victory and the most kills in a lost game) are
kept in $XDG_DATA_HOME/mirelock/records.ini, by default
~/.local/share/mirelock/records.ini, and each world in the records keeps the
replay of its record in $XDG_DATA_HOME/mirelock/replays/world-SEED-MOBS.replay.
The last game is kept as a replay in $XDG_STATE_HOME/mirelock/last.replay, by
default ~/.local/state/mirelock/last.replay, beside the records' lock.

Exit status: 0 after Exit, Escape or a closed window; 1 when start-up fails
or a replay does not come out as kept; 2 for a bad command line or a replay
file that cannot be read.
)";
}

std::string Options::versionText(const std::string& program) {
    // Starting from program, a std::string, makes each + a string concatenation; two literals
    // could not be added this way.
    return program + " " + MIRELOCK_VERSION + "\n" +
           "Copyright (C) 2026 The Mirelock developers\n"
           "License: MIT (the Expat licence) <https://opensource.org/license/mit/>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
