/*
 * Finds the folder that holds the game's assets. locate lists the possible places in order of
 * precedence, drops repeats and stops at the first that passes holdsData. It keeps that place's
 * prefix for building paths, and the names of the places tried, from which failure makes its
 * message.
 */
#include "platform/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/ErrorLine.h"
#include "platform/ProgramFile.h"

namespace fs = std::filesystem;

#ifndef MIRELOCK_DATA_FROM_PROGRAM
// Relative to the program's folder: a program in /usr/bin looks in /usr/share/mirelock.
#define MIRELOCK_DATA_FROM_PROGRAM "../share/mirelock"
#endif

const char* const DataDirectory::installedFromProgram = MIRELOCK_DATA_FROM_PROGRAM;

namespace {

bool isDirectory(const fs::path& path) {
    // With an error code, a path that cannot be examined counts as no directory instead of
    // throwing.
    std::error_code error;
    return fs::is_directory(path, error);
}

} // namespace

DataDirectory DataDirectory::locate(const std::string& commandLineDirectory,
                                    const char* overrideDirectory, const std::string& executable) {
    DataDirectory result;
    struct Place {
        std::string directory; // where to look
        std::string prefix;    // what the game prefixes its data paths with when found
        std::string name;      // as the failure names it
    };
    std::vector<Place> places;
    const auto named = [&places](const std::string& directory, const char* by) {
        // Joining an empty path adds the closing separator, so "data" becomes "data/" and a file's
        // path can be appended directly.
        places.push_back({directory, (fs::u8path(directory).lexically_normal() / "").u8string(),
                          directory + " (" + by + ")"});
    };
    if (!commandLineDirectory.empty()) {
        named(commandLineDirectory, "--data-dir");
    }
    // A variable set to nothing counts as not set. A named folder without data does not end the
    // search; the later places are still tried.
    if (overrideDirectory != nullptr && overrideDirectory[0] != '\0') {
        named(overrideDirectory, "MIRELOCK_DATA_DIR");
    }
    if (!executable.empty()) {
        const fs::path programFolder = fs::u8path(executable).parent_path();
        // For /opt/game/bin/mirelock these are /opt/game/share/mirelock, /opt/game/bin and
        // /opt/game, by default.
        const fs::path candidates[] = {(programFolder / installedFromProgram).lexically_normal(),
                                       programFolder.lexically_normal(),
                                       programFolder.parent_path().lexically_normal()};
        for (const fs::path& candidate : candidates) {
            places.push_back(
                {candidate.u8string(), (candidate / "").u8string(), candidate.u8string()});
        }
    }
    std::vector<fs::path> seen;
    for (const Place& place : places) {
        // A program in / or in the working directory gives the same folder twice.
        const fs::path normal = fs::u8path(place.directory).lexically_normal() / "";
        bool repeated = false;
        for (const fs::path& earlier : seen) {
            repeated = repeated || earlier == normal;
        }
        if (repeated) {
            continue;
        }
        seen.push_back(normal);
        // Recorded before the test, so that failure can name the places that held no data.
        result.places_.push_back(place.name);
        if (holdsData(place.directory)) {
            result.found_ = true;
            result.prefix_ = place.prefix;
            break;
        }
    }
    return result;
}

DataDirectory DataDirectory::locateForThisProcess(const std::string& commandLineDirectory) {
    // getenv gives null for an unset variable, which locate accepts.
    return locate(commandLineDirectory, std::getenv("MIRELOCK_DATA_DIR"), executablePath());
}

std::string DataDirectory::executablePath() {
    return ProgramFile::path();
}

bool DataDirectory::holdsData(const std::string& dir) {
    const fs::path assets = fs::u8path(dir) / "assets";
    // Both folders are required, so a stray "assets" folder with only one of them is passed over.
    return isDirectory(assets / "textures") && isDirectory(assets / "fonts");
}

std::string DataDirectory::failure() const {
    std::string line = "cannot find the game's data (assets/textures and assets/fonts) in ";
    for (std::size_t i = 0; i < places_.size(); i++) {
        if (i > 0) {
            line += ", ";
        }
        line += ErrorLine::escape(places_[i]);
    }
    return line;
}
