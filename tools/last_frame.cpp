// A testing aid, not part of the game: preloaded into a program (LD_PRELOAD), it keeps a copy
// of the back buffer at every al_flip_display, and when the display is destroyed writes the
// last one to the PNG file named by MIRELOCK_LAST_FRAME: the last frame the program showed,
// read from the program itself rather than from a screen it has already left.
// MIRELOCK_FRAMES_AT (a comma-separated list of flip counts, the first flip being 1) with
// MIRELOCK_FRAMES_DIR writes those frames too, as DIR/frame-N.png, as they are flipped.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include <allegro5/allegro.h>

namespace {

using Flip = void (*)();
using Destroy = void (*)(ALLEGRO_DISPLAY*);

ALLEGRO_BITMAP* lastFrame = nullptr;
long flips = 0;

std::set<long> framesToWrite() {
    std::set<long> frames;
    const char* list = std::getenv("MIRELOCK_FRAMES_AT");
    std::istringstream in(list ? list : "");
    std::string number;
    while (std::getline(in, number, ',')) {
        frames.insert(std::strtol(number.c_str(), nullptr, 10));
    }
    return frames;
}

} // namespace

extern "C" void al_flip_display() {
    static const Flip allegroFlip = (Flip)dlsym(RTLD_NEXT, "al_flip_display");
    static const std::set<long> wanted = framesToWrite();
    ALLEGRO_DISPLAY* display = al_get_current_display();
    ++flips;
    const char* folder = std::getenv("MIRELOCK_FRAMES_DIR");
    if (display && folder && wanted.count(flips)) {
        char path[4096];
        std::snprintf(path, sizeof path, "%s/frame-%ld.png", folder, flips);
        al_save_bitmap(path, al_get_backbuffer(display));
    }
    if (display && std::getenv("MIRELOCK_LAST_FRAME")) {
        const int flags = al_get_new_bitmap_flags();
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        ALLEGRO_BITMAP* copy = al_clone_bitmap(al_get_backbuffer(display));
        al_set_new_bitmap_flags(flags);
        if (copy) {
            al_destroy_bitmap(lastFrame);
            lastFrame = copy;
        }
    }
    allegroFlip();
}

extern "C" void al_destroy_display(ALLEGRO_DISPLAY* display) {
    static const Destroy allegroDestroy = (Destroy)dlsym(RTLD_NEXT, "al_destroy_display");
    const char* path = std::getenv("MIRELOCK_LAST_FRAME");
    if (lastFrame && path) {
        al_save_bitmap(path, lastFrame);
        al_destroy_bitmap(lastFrame);
        lastFrame = nullptr;
    }
    allegroDestroy(display);
}
