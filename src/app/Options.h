#pragma once

#include <string>
#include <vector>

#include "input/MouseAim.h"
#include "platform/DisplayMode.h"
#include "world/EffectsMode.h"
#include "world/Population.h"
#include "world/View.h"

// The game's command line, parsed GNU style: "--seed N" and "--seed=N" alike. Parsing only
// reads the arguments; whether a window size fits the desktop is checked once the desktop
// is known (fitsDesktop).
class Options {
  public:
    enum Action {
        Play,    // start the game with the options below
        Help,    // print helpText() on stdout, exit 0
        Version, // print versionText() on stdout, exit 0
        Records, // print the player's records on stdout, exit 0
        Verify,  // check the replay files without a display, exit 0 when all match
        Error    // print error() and usageLine() on stderr, exit 2
    };

    static constexpr int defaultWindowWidth = 1280;
    static constexpr int defaultWindowHeight = 720;
    // Below this the menu's text would shrink to nothing.
    static constexpr int smallestWidth = 320;
    static constexpr int smallestHeight = 240;
    // A game places 1 to Population::mostMobs mobs, all of them unless --mobs says fewer.
    static constexpr int fewestMobs = 1;

    // argv[0] is the program name and is skipped. Every argument is checked before any acts:
    // a fault anywhere makes the action Error; otherwise the first of --help, --version and
    // --records decides it. A later mode or seed replaces an earlier one. "--" ends the
    // options: every argument after it is a file for --verify (given before it), whatever it
    // starts with.
    static Options parse(int argc, const char* const* argv);

    Action action() const { return action_; }
    // The problem with the command line, one line without the program name; empty unless
    // the action is Error.
    const std::string& error() const { return error_; }
    DisplayMode mode() const { return mode_; }
    // Whether --windowed or --fullscreen chose the mode, which then wins over the settings.
    bool modeGiven() const { return modeGiven_; }
    // The window's size in windowed mode; 0 in the other modes, which take the desktop's.
    int width() const { return width_; }
    int height() const { return height_; }
    bool seeded() const { return seeded_; }
    unsigned int seed() const { return seed_; }
    bool muted() const { return muted_; }
    // The music's volume for this run, 0 to 100; -1 when --music-volume was not given.
    int musicVolume() const { return musicVolume_; }
    int mobs() const { return mobs_; }
    // Whether --mobs chose the number of mobs, which then wins over the settings.
    bool mobsGiven() const { return mobsGiven_; }
    // The replay --replay shows instead of the menu (empty: none); --timedemo draws it as fast
    // as it can and reports the frames.
    const std::string& replayFile() const { return replayFile_; }
    bool timedemo() const { return timedemo_; }
    // The replay files of --verify.
    const std::vector<std::string>& verifyFiles() const { return verifyFiles_; }
    // The folder --data-dir names for the game's data; empty when not given.
    const std::string& dataDir() const { return dataDir_; }
    // The view scale: 1 to View::largestScale, or View::automaticScale.
    int scale() const { return scale_; }
    // Whether --scale chose it, which then wins over the settings for this run.
    bool scaleGiven() const { return scaleGiven_; }
    // How the player aims, when --aim chose it for this run over the settings.
    MouseAim::Mode aim() const { return aim_; }
    bool aimGiven() const { return aimGiven_; }
    // The effects --effects chose for this run, which then win over the settings.
    EffectsMode effects() const { return effects_; }
    bool effectsGiven() const { return effectsGiven_; }

    // Whether the display mode can be had on a desktop of this size; otherwise error()
    // names the problem and the action becomes Error. A window of the default size shrinks
    // to fit.
    bool fitsDesktop(int desktopWidth, int desktopHeight);

    static std::string usageLine();
    static std::string helpText();
    // The version, the copyright and the licence, as GNU programs give them, for this
    // program or another of the game's (mirelock-worldgen).
    static std::string versionText(const std::string& program = "mirelock");

  private:
    // An option as written, "--name" or "--name=value", and the arguments after it.
    struct Argument {
        std::string name;
        bool inlineValue;
        std::string value;
        int argc;
        const char* const* argv;
        int& index;
        // The next argument, taken as this option's value; null when there is none, or when
        // optional and the next argument is an option itself.
        const char* takeNext(bool optional);
    };

    Options() = default;
    // Marks the parse as failed with this problem; returns false for the caller's return.
    bool fail(const std::string& problem);
    // Help, Version or Records, unless one of them was asked for before; returns true.
    bool choose(Action action);
    // One argument at argv[index]; may take the next one as its value and advance index.
    bool parseArgument(int argc, const char* const* argv, int& index);
    // One function per option.
    bool parseHelp(Argument& option);
    bool parseVersion(Argument& option);
    bool parseRecords(Argument& option);
    bool parseFullscreen(Argument& option);
    bool parseMute(Argument& option);
    bool parseMusic(Argument& option);
    bool parseWindowed(Argument& option);
    bool parseSeedOption(Argument& option);
    bool parseMobs(Argument& option);
    bool parseReplay(Argument& option);
    bool parseTimedemo(Argument& option);
    bool parseVerify(Argument& option);
    bool parseScale(Argument& option);
    bool parseAim(Argument& option);
    bool parseEffects(Argument& option);
    bool parseDataDir(Argument& option);
    // The arguments after "--", from index on.
    bool takeOperands(int argc, const char* const* argv, int index);
    // The option's value, after '=' or as the next argument; false, reported, when missing.
    bool takeValue(Argument& option, std::string& value);
    // False, reported, when a flag was given a value.
    bool takesNoValue(const Argument& option);
    // An argument as an error line shows it: quoted, controls escaped, cut when long.
    static std::string quote(const std::string& text);

    Action action_ = Play;
    std::string error_;
    DisplayMode mode_ = DisplayMode::Desktop;
    bool modeGiven_ = false;
    int width_ = 0;
    bool sizeGiven_ = false; // --windowed with a size of its own
    int height_ = 0;
    bool seeded_ = false;
    unsigned int seed_ = 0;
    bool muted_ = false;
    int musicVolume_ = -1;
    int mobs_ = Population::mostMobs;
    bool mobsGiven_ = false;
    std::string replayFile_;
    bool timedemo_ = false;
    std::vector<std::string> verifyFiles_;
    bool verifyGiven_ = false;
    std::string dataDir_;
    int scale_ = View::automaticScale;
    bool scaleGiven_ = false;
    MouseAim::Mode aim_ = MouseAim::Keys;
    bool aimGiven_ = false;
    EffectsMode effects_ = EffectsMode::Full;
    bool effectsGiven_ = false;
};
