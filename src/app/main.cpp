#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <allegro5/allegro.h>

#include "app/App.h"
#include "app/Options.h"
#include "platform/CommandLine.h"
#include "platform/DataDirectory.h"
#include "platform/DisplayLoss.h"
#include "platform/ErrorLine.h"
#include "platform/FrameLoop.h"
#include "platform/StandardOutput.h"
#include "platform/StopSignals.h"
#include "platform/UserFolders.h"
#include "platform/WindowSystem.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"
#include "store/Records.h"
#include "store/RecordsText.h"
#include "store/SettingsFile.h"
#include "store/StateFiles.h"
#include "world/WorldTextures.h"

namespace {

const int badCommandLine = 2;
// A replay that does not come out as kept; a replay file that cannot be read is bad input.
const int replayDiffers = 1;
const int badReplayFile = 2;

int commandLineError(const Options& options) {
    // Serves both stages of checking: the parse itself and a window that turns out too large for
    // the desktop.
    fprintf(stderr, "mirelock: %s\n%s\n", options.error().c_str(), Options::usageLine().c_str());
    return badCommandLine;
}

std::string recordsPath() {
    const std::string folder = UserFolders::gameFolder();
    return folder.empty() ? Records::defaultPath(getenv("XDG_DATA_HOME"), getenv("HOME"))
                          : folder + "/records.ini";
}

std::string settingsPath() {
    const std::string folder = UserFolders::gameFolder();
    return folder.empty() ? SettingsFile::locate(getenv("XDG_CONFIG_HOME"), getenv("HOME"))
                          : folder + "/settings.ini";
}

// The last game's replay and the records' lock: in the game's folder where the system has
// one for it (Windows' %APPDATA%/Mirelock, with the settings and the records), else by the
// XDG rule.
StateFiles stateFiles() {
    const std::string folder = UserFolders::gameFolder();
    return folder.empty() ? StateFiles::locate(getenv("XDG_STATE_HOME"), getenv("HOME"))
                          : StateFiles(folder);
}

// Reads the records, telling the player in one line about a damaged file or a folder that
// cannot be written.
void loadRecords(Records& records) {
    ErrorLine::printAny(records.load());
}

int printRecords() {
    Records records(recordsPath());
    loadRecords(records);
    fputs(RecordsText::listing(records).c_str(), stdout);
    return 0;
}

// Reads a replay file, or says in one line why it cannot be played.
bool loadReplay(const std::string& path, Replay& replay) {
    std::string problem;
    if (ReplayFile::load(path, replay, problem)) {
        return true;
    }
    fprintf(stderr, "mirelock: %s: %s\n", ErrorLine::quote(path).c_str(), problem.c_str());
    return false;
}

// Each file's game logic run without a display, one line each.
int verifyReplays(const std::vector<std::string>& files) {
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        fprintf(stderr, "mirelock: cannot install the Allegro library\n");
        return 1;
    }
    const WorldTextures textures;
    int status = 0;
    for (const std::string& file : files) {
        Replay replay;
        if (!loadReplay(file, replay)) {
            status = badReplayFile;
            continue;
        }
        const ReplayRun::Verdict verdict = ReplayRun::verify(std::move(replay), textures);
        // Quoted as a refusal quotes it, so that no file name can forge a result line.
        printf("%s: %s\n", ErrorLine::quote(file).c_str(), verdict.text.c_str());
        if (!verdict.matched && status == 0) {
            status = replayDiffers;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = CommandLine::arguments(argc, argv);
    std::vector<const char*> argumentText;
    for (const std::string& argument : arguments) {
        argumentText.push_back(argument.c_str());
    }
    Options options = Options::parse((int)argumentText.size(), argumentText.data());
    switch (options.action()) {
    case Options::Help:
        fputs(Options::helpText().c_str(), stdout);
        return StandardOutput::finish("mirelock", 0);
    case Options::Version:
        fputs(Options::versionText().c_str(), stdout);
        return StandardOutput::finish("mirelock", 0);
    case Options::Records:
        return StandardOutput::finish("mirelock", printRecords());
    case Options::Verify:
        return StandardOutput::finish("mirelock", verifyReplays(options.verifyFiles()));
    case Options::Error:
        return commandLineError(options);
    case Options::Play:
        break;
    }

    // A replay that cannot be played is told before any window opens.
    Replay replay;
    const bool watching = !options.replayFile().empty();
    if (watching && !loadReplay(options.replayFile(), replay)) {
        return badReplayFile;
    }

    DataDirectory data = DataDirectory::locateForThisProcess(options.dataDir());
    if (!data.found()) {
        fprintf(stderr, "mirelock: %s\n", data.failure().c_str());
        return 1;
    }

    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        fprintf(stderr, "mirelock: cannot install the Allegro library\n");
        return 1;
    }
    endProcessWhenDisplayIsLost();
    StopSignals::install();
    ALLEGRO_MONITOR_INFO aminfo;
    if (al_get_num_video_adapters() < 1 || !al_get_monitor_info(0, &aminfo)) {
        fprintf(stderr, "mirelock: no display available%s\n", WindowSystem::noDisplayHint());
        return 1;
    }
    int desktop_width = aminfo.x2 - aminfo.x1;
    int desktop_height = aminfo.y2 - aminfo.y1;
    if (!options.fitsDesktop(desktop_width, desktop_height)) {
        return commandLineError(options);
    }
    SettingsFile settingsFile(settingsPath());
    std::string settingsMessage;
    const Settings settings = settingsFile.load(settingsMessage);
    ErrorLine::printAny(settingsMessage);
    // The command line wins over the settings for this run.
    const DisplayMode mode = options.modeGiven() ? options.mode() : settings.display;
    int width = desktop_width;
    int height = desktop_height;
    if (options.modeGiven() && mode == DisplayMode::Window) {
        width = options.width();
        height = options.height();
    } else if (mode == DisplayMode::Window) {
        width = std::min(Options::defaultWindowWidth, desktop_width);
        height = std::min(Options::defaultWindowHeight, desktop_height);
    }
    // The last game's replay and the records' lock are state: an earlier version's are
    // carried over from beside the records once.
    const StateFiles state = stateFiles();
    if (!watching) {
        ErrorLine::printAny(state.carryOver(recordsPath()));
    }
    // On the heap with the App, which borrows them: in a browser the frames outlive main.
    Records* records = new Records(recordsPath(), state.recordsLock());
    loadRecords(*records);
    App* app = new App(width, height, mode);
    app->setSettings(settingsFile, settings);
    if (watching) {
        // A replay watched goes neither into the records nor over the last game's replay.
        app->watchReplay(replay, options.timedemo());
    } else {
        app->setRecords(records);
        app->setReplayFolder(state.folder(), MIRELOCK_VERSION);
    }
    app->setDataDir(data.prefix());
    app->setMuted(options.muted());
    if (options.musicVolume() >= 0) {
        app->setMusicVolume(options.musicVolume());
    }
    if (options.modeGiven()) {
        app->holdDisplayMode();
    }
    if (options.mobsGiven()) {
        app->setMobLimit(options.mobs());
    }
    if (options.scaleGiven()) {
        app->setScale(options.scale());
    }
    if (options.aimGiven()) {
        app->setAim(options.aim());
    }
    if (options.effectsGiven()) {
        app->setEffects(options.effects());
    }
    if (options.seeded()) {
        app->setWorldSeed(options.seed());
    }
    // A lost display ends the process at once: the game in play is kept first.
    keepGameWhenDisplayIsLost([app, records] {
        app->keepPlayedGame();
        ErrorLine::printAny(records->savePending());
    });
    const bool opened = app->open();
    const bool timedemo = options.timedemo();
    return FrameLoop::run(
        [app, opened] { return opened && app->runFrame(); },
        [app, records, timedemo] {
            keepGameWhenDisplayIsLost(nullptr);
            const bool ran = app->succeeded();
            const bool matched = app->gameFeed().matched();
            if (ran && timedemo) {
                fputs(app->gameFeed().timedemoReport().c_str(), stdout);
            }
            delete app;
            // A result kept in memory while another game held the records is
            // written before leaving.
            ErrorLine::printAny(records->savePending());
            delete records;
            return StandardOutput::finish("mirelock", !ran ? 1 : matched ? 0 : replayDiffers);
        });
}
