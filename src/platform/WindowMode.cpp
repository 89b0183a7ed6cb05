#include "platform/WindowMode.h"

#include <algorithm>

#include "input/KeyBits.h"

bool WindowMode::apply(ALLEGRO_DISPLAY* display, DisplayMode wanted) {
    // A window made in full screen mode cannot leave it; the others can go in and out.
    if (made_ == DisplayMode::FullScreen) {
        return wanted == DisplayMode::FullScreen;
    }
    if (wanted == DisplayMode::FullScreen || wanted == made_) {
        return setFullScreen(display, wanted == DisplayMode::FullScreen);
    }
    // A framed window and the desktop-sized frameless one change into each other at once: the
    // frame goes or comes, and the window takes the desktop's size or a framed window's.
    ALLEGRO_MONITOR_INFO monitor;
    if (!setFullScreen(display, false) || !al_get_monitor_info(0, &monitor)) {
        return false;
    }
    const int desktopWidth = monitor.x2 - monitor.x1;
    const int desktopHeight = monitor.y2 - monitor.y1;
    const bool frameless = wanted == DisplayMode::Desktop;
    const int width = frameless ? desktopWidth : std::min(framedWidth, desktopWidth);
    const int height = frameless ? desktopHeight : std::min(framedHeight, desktopHeight);
    al_set_display_flag(display, ALLEGRO_FRAMELESS, frameless);
    al_resize_display(display, width, height);
    al_set_window_position(display, monitor.x1 + (desktopWidth - width) / 2,
                           monitor.y1 + (desktopHeight - height) / 2);
    made_ = wanted;
    newSize = true;
    return true;
}

void WindowMode::followKeys(ALLEGRO_DISPLAY* display, const ALLEGRO_KEYBOARD_STATE& now,
                            const ALLEGRO_KEYBOARD_STATE& before) {
    if (KeyBits::pressedAnew(now, before, ALLEGRO_KEY_F11) ||
        (KeyBits::altDown(now) && KeyBits::pressedAnew(now, before, ALLEGRO_KEY_ENTER))) {
        setFullScreen(display, !fullScreenNow);
    }
}

bool WindowMode::setFullScreen(ALLEGRO_DISPLAY* display, bool on) {
    ALLEGRO_MONITOR_INFO monitor;
    if (made_ == DisplayMode::FullScreen || on == fullScreenNow ||
        !al_get_monitor_info(0, &monitor)) {
        return on == fullScreenNow;
    }
    if (on) {
        al_get_window_position(display, &windowedPlace[0], &windowedPlace[1]);
        windowedPlace[2] = al_get_display_width(display);
        windowedPlace[3] = al_get_display_height(display);
    }
    const int width = on ? monitor.x2 - monitor.x1 : windowedPlace[2];
    const int height = on ? monitor.y2 - monitor.y1 : windowedPlace[3];
    al_set_display_flag(display, ALLEGRO_FULLSCREEN_WINDOW, on);
    // Without a window manager the flag changes nothing: the window then covers the monitor,
    // and comes back, by hand (a window flagged full screen cannot be resized).
    if (al_get_display_width(display) != width || al_get_display_height(display) != height) {
        if (al_get_display_flags(display) & ALLEGRO_FULLSCREEN_WINDOW) {
            al_set_display_flag(display, ALLEGRO_FULLSCREEN_WINDOW, false);
        }
        if (made_ == DisplayMode::Window) {
            al_set_display_flag(display, ALLEGRO_FRAMELESS, on);
        }
        al_resize_display(display, width, height);
        al_set_window_position(display, on ? monitor.x1 : windowedPlace[0],
                               on ? monitor.y1 : windowedPlace[1]);
    }
    fullScreenNow = on;
    newSize = true;
    return true;
}
