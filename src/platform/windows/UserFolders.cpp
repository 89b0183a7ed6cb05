/*
 * Builds the game's folder under the user's roaming application data, as UTF-8 with forward
 * slashes, or returns an empty string when Windows gives no such folder.
 */
#include "platform/UserFolders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

std::string UserFolders::gameFolder() {
    PWSTR roaming = nullptr;
    std::wstring folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming) == S_OK) {
        folder = roaming;
    }
    // The path is the caller's to free whether or not the call succeeded; freeing null does
    // nothing.
    CoTaskMemFree(roaming);
    if (folder.empty()) {
        return "";
    }
    // The game's paths use '/', which Windows takes as well.
    for (wchar_t& character : folder) {
        if (character == L'\\') {
            character = L'/';
        }
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, folder.data(), (int)folder.size(), nullptr,
                                           0, nullptr, nullptr);
    std::string result((std::size_t)length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, folder.data(), (int)folder.size(), &result[0], length, nullptr,
                        nullptr);
    return result + "/Mirelock";
}
