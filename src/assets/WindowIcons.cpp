/*
 * Loads one square PNG for each listed size into bitmaps that the object owns until it is
 * destroyed, then hands the whole set to a display; load has to come before showOn, which does
 * nothing without icons.
 */
#include "assets/WindowIcons.h"

#include "assets/TextureFile.h"
#include "platform/ErrorLine.h"

const std::vector<int>& WindowIcons::sizes() {
    static const std::vector<int> all = {16, 24, 32, 48, 64, 128, 256};
    return all;
}

WindowIcons::~WindowIcons() {
    for (ALLEGRO_BITMAP* icon : icons) {
        al_destroy_bitmap(icon);
    }
}

bool WindowIcons::load(const std::string& dataDir, std::string& failure) {
    for (int size : sizes()) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        // No separator is added, so a dataDir naming a directory must end with one.
        const std::string path = dataDir + "assets/icons/" + name;
        std::string reason;
        ALLEGRO_BITMAP* icon = loadTextureFile(path, reason);
        if (!icon) {
            failure = "cannot load the window's icon " + ErrorLine::quote(path) + ": " + reason;
            // Icons loaded before the failure stay in the list, and the destructor frees them.
            return false;
        }
        icons.push_back(icon);
    }
    return true;
}

void WindowIcons::showOn(ALLEGRO_DISPLAY* display) {
    if (!icons.empty()) {
        al_set_display_icons(display, (int)icons.size(), icons.data());
    }
}
