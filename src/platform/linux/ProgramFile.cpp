/*
 * Finds the running program through Linux's /proc/self/exe link; an empty string means failure.
 */
#include "platform/ProgramFile.h"

#include <filesystem>
#include <system_error>

std::string ProgramFile::path() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}
