#include "platform/CommandLine.h"

#include <cstdio>

#include <windows.h>

#include <shellapi.h>

namespace {

// The game is a windowed program, which opens no console of its own; started from a console
// (--help, --records, --verify), it writes to that one, unless its output goes elsewhere.
void writeToParentConsole() {
    const bool outputGiven = GetStdHandle(STD_OUTPUT_HANDLE) != nullptr &&
                             GetStdHandle(STD_OUTPUT_HANDLE) != INVALID_HANDLE_VALUE;
    const bool errorsGiven = GetStdHandle(STD_ERROR_HANDLE) != nullptr &&
                             GetStdHandle(STD_ERROR_HANDLE) != INVALID_HANDLE_VALUE;
    if ((outputGiven && errorsGiven) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    if (!outputGiven) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (!errorsGiven) {
        std::freopen("CONOUT$", "w", stderr);
    }
}

} // namespace

std::vector<std::string> CommandLine::arguments(int argc, char** argv) {
    writeToParentConsole();
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; i++) {
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(bytes > 0 ? (std::size_t)bytes - 1 : 0, '\0');
        if (bytes > 1) {
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, &argument[0], bytes, nullptr, nullptr);
        }
        arguments.push_back(argument);
    }
    LocalFree(wide);
    return arguments;
}
