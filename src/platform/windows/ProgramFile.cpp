/*
 * Asks Windows for the running program's full path and returns it as UTF-8, or an empty string on
 * failure.
 */
#include "platform/ProgramFile.h"

#include <vector>

#include <windows.h>

std::string ProgramFile::path() {
    // What Allegro's ALLEGRO_EXENAME_PATH gives, before the library is installed.
    std::vector<wchar_t> name(32768);
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), (DWORD)name.size());
    // A path that fills the buffer has been cut, so it counts as a failure too.
    if (length == 0 || length >= name.size()) {
        return "";
    }
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, name.data(), (int)length, nullptr, 0, nullptr, nullptr);
    std::string result((std::size_t)bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, name.data(), (int)length, &result[0], bytes, nullptr, nullptr);
    return result;
}
