#include "app/Options.h"

#ifndef MIRELOCK_VERSION
#error "the build must define MIRELOCK_VERSION"
#endif

namespace {

const unsigned long long largestSeed = 4294967295ULL;
// A window side of more digits than this is no size any display gives.
const std::size_t longestSide = 5;

// Digits only, at most maxDigits of them, value at most largest.
bool parseNumber(const std::string& text, std::size_t maxDigits, unsigned long long largest,
                 unsigned long long& value) {
    if (text.empty() || text.size() > maxDigits) {
        return false;
    }
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (unsigned long long)(c - '0');
    }
    return value <= largest;
}

// "WxH", both sides whole numbers.
bool parseSize(const std::string& text, int& width, int& height) {
    std::size_t cross = text.find('x');
    if (cross == std::string::npos) {
        return false;
    }
    unsigned long long w = 0;
    unsigned long long h = 0;
    if (!parseNumber(text.substr(0, cross), longestSide, 99999, w) ||
        !parseNumber(text.substr(cross + 1), longestSide, 99999, h)) {
        return false;
    }
    width = (int)w;
    height = (int)h;
    return true;
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

Options Options::parse(int argc, const char* const* argv) {
    Options options;
    for (int index = 1; index < argc; index++) {
        if (!options.parseArgument(argc, argv, index) || options.action_ != Play) {
            break;
        }
    }
    return options;
}

bool Options::parseArgument(int argc, const char* const* argv, int& index) {
    const std::string argument = argv[index];
    if (argument == "-h") {
        action_ = Help;
        return true;
    }
    if (argument.compare(0, 2, "--") != 0) {
        if (argument.size() > 1 && argument[0] == '-') {
            return fail("unknown option '" + argument + "'");
        }
        return fail("unexpected argument '" + argument + "'");
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool inlineValue = equals != std::string::npos;
    const std::string value = inlineValue ? argument.substr(equals + 1) : "";

    if (name == "--help" || name == "--version" || name == "--fullscreen" || name == "--mute") {
        if (inlineValue) {
            return fail("option '" + name + "' takes no value");
        }
        if (name == "--help") {
            action_ = Help;
        } else if (name == "--version") {
            action_ = Version;
        } else if (name == "--fullscreen") {
            mode_ = fullscreenMode;
            width_ = 0;
            height_ = 0;
        } else {
            muted_ = true;
        }
        return true;
    }

    if (name == "--windowed") {
        // The size is optional: the next argument is it unless that is an option.
        std::string size = sizeText(defaultWindowWidth, defaultWindowHeight);
        if (inlineValue) {
            size = value;
        } else if (index + 1 < argc && argv[index + 1][0] != '-') {
            size = argv[++index];
        }
        int width = 0;
        int height = 0;
        if (!parseSize(size, width, height)) {
            return fail("option '--windowed' takes a size WxH such as 1280x720, not '" + size +
                        "'");
        }
        if (width < smallestWidth || height < smallestHeight) {
            return fail("window size " + size + " is smaller than the smallest, " +
                        sizeText(smallestWidth, smallestHeight));
        }
        mode_ = windowedMode;
        width_ = width;
        height_ = height;
        return true;
    }

    if (name == "--seed") {
        std::string seed = value;
        if (!inlineValue) {
            if (index + 1 >= argc) {
                return fail("option '--seed' needs a value");
            }
            seed = argv[++index];
        }
        unsigned long long number = 0;
        if (!parseNumber(seed, 10, largestSeed, number)) {
            return fail("option '--seed' takes a whole number from 0 to 4294967295, not '" + seed +
                        "'");
        }
        seeded_ = true;
        seed_ = (unsigned int)number;
        return true;
    }

    return fail("unknown option '" + name + "'");
}

bool Options::fitsDesktop(int desktopWidth, int desktopHeight) {
    if (action_ == Play && mode_ == windowedMode &&
        (width_ > desktopWidth || height_ > desktopHeight)) {
        return fail("a " + sizeText(width_, height_) + " window does not fit the " +
                    sizeText(desktopWidth, desktopHeight) + " desktop");
    }
    return action_ != Error;
}

bool Options::fail(const std::string& problem) {
    action_ = Error;
    error_ = problem;
    return false;
}

std::string Options::usageLine() {
    return "usage: mirelock [--windowed [WxH] | --fullscreen] [--seed N] [--mute] [--help] "
           "[--version]";
}

std::string Options::helpText() {
    return usageLine() + R"(
Mirelock, a top-down action game in a freshly generated world.

Options:
  --windowed [WxH]  play in an ordinary window, 1280x720 unless WxH is given
  --fullscreen      play in full screen
  --seed N          build every world of this run from seed N (0 to 4294967295):
                    the world that 'mirelock-worldgen N' prints
  --mute            start without sound
  -h, --help        show this help and exit
  --version         show the version and exit

With no option the game covers the desktop with a frameless window.
The game's data (its assets folder) is looked for in $MIRELOCK_DATA_DIR, the
working directory, ../share/mirelock beside the program, the program's folder
and the folder above it.

Exit status: 0 after Exit, Escape or a closed window; 1 when start-up fails;
2 for a bad command line.
)";
}

std::string Options::versionText() {
    return std::string("mirelock ") + MIRELOCK_VERSION + "\n";
}
