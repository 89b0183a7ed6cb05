#include "platform/GameWindow.h"

#include <cstdlib>
#include <string>

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include "platform/ErrorLine.h"
#include "platform/FrameClock.h"
#include "platform/FrameLoop.h"
#include "platform/StopSignals.h"
#include "platform/WindowSystem.h"

namespace {

// Prints the line; false for the caller's return.
bool fail(const std::string& line) {
    ErrorLine::print(line);
    return false;
}

} // namespace

GameWindow::~GameWindow() {
    if (queue_) {
        al_destroy_event_queue(queue_);
    }
    if (display_) {
        al_destroy_display(display_);
    }
    if (timer_) {
        al_destroy_timer(timer_);
    }
    if (addonsStarted) {
        al_shutdown_image_addon();
        al_shutdown_primitives_addon();
        al_shutdown_font_addon();
    }
}

bool GameWindow::installLibrary(double tickSeconds) {
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        return fail("cannot install the Allegro library");
    }
    if (!al_init_image_addon() || !al_init_primitives_addon() || !al_init_font_addon() ||
        !al_init_ttf_addon()) {
        return fail("cannot start the Allegro add-ons (image, primitives, font, ttf)");
    }
    addonsStarted = true;
    WindowSystem::prepareKeyboard();
    if (!al_install_keyboard()) {
        return fail("cannot install the keyboard");
    }
    if (!al_install_mouse()) {
        return fail("cannot install the mouse");
    }
    // Without joystick support the game runs on the keyboard and the mouse, and says nothing.
    al_install_joystick();
    timer_ = al_create_timer(tickSeconds);
    if (!timer_) {
        return fail("cannot create the frame timer");
    }
    queue_ = al_create_event_queue();
    if (!queue_) {
        return fail("cannot create the event queue");
    }
    return true;
}

bool GameWindow::createDisplay(int width, int height, DisplayMode mode) {
    al_set_new_bitmap_flags(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    if (mode == DisplayMode::Window) {
        // The desktop may resize a window; the screens lay out for its new size.
        al_set_new_display_flags(ALLEGRO_WINDOWED | ALLEGRO_RESIZABLE |
                                 WindowSystem::displayFlags());
    } else if (mode == DisplayMode::FullScreen) {
        al_set_new_display_flags(ALLEGRO_FULLSCREEN | WindowSystem::displayFlags());
    } else {
        al_set_new_display_flags(ALLEGRO_FRAMELESS | WindowSystem::displayFlags());
    }
    // A screen that stands still is drawn again when the desktop uncovers it.
    al_set_new_display_flags(al_get_new_display_flags() | ALLEGRO_GENERATE_EXPOSE_EVENTS);
    // The frameless window covers the desktop exactly.
    al_set_new_window_position(0, 0);

    display_ = al_create_display(width, height);
    if (!display_) {
        const std::string failure =
            "cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " display";
        return fail(failure + WindowSystem::displayFailure());
    }
    WindowSystem::fitNewDisplay(display_);
    // Before anything else, so that no close request is lost; the title, by which the
    // desktop knows the window, comes after.
    al_register_event_source(queue_, al_get_display_event_source(display_));
    al_set_window_title(display_, "Mirelock");
    return true;
}

void GameWindow::keepScreenAwake(bool awake) {
    if (awake != screenKeptAwake) {
        screenSaver.suspend(awake);
        screenKeptAwake = awake;
    }
}

bool GameWindow::closeRequested() {
    ALLEGRO_EVENT event;
    bool close = StopSignals::caught();
    while (al_get_next_event(queue_, &event)) {
        close = close || event.type == ALLEGRO_EVENT_DISPLAY_CLOSE;
    }
    return close;
}

bool GameWindow::waitForFrame(FrameInput& input) {
    ALLEGRO_EVENT event;
    // In a browser the frame is already called in time; it takes what came since the last.
    while (FrameLoop::framesWaitForTicks()) {
        al_wait_for_event(queue_, &event);
        input.record(event);
        noteResize(event);
        if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE || StopSignals::caught()) {
            return false;
        }
        if (event.type == ALLEGRO_EVENT_TIMER) {
            break;
        }
    }
    // A frame that took longer than a tick answers every tick that came meanwhile: a slow
    // machine gets fewer, longer frames, and the queue never grows. The keys and buttons
    // that came meanwhile belong to this frame too.
    FrameClock::dropWaitingTicks(queue_);
    while (al_get_next_event(queue_, &event)) {
        input.record(event);
        noteResize(event);
        if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) {
            return false;
        }
    }
    return true;
}

void GameWindow::noteResize(const ALLEGRO_EVENT& event) {
    if (event.type == ALLEGRO_EVENT_DISPLAY_RESIZE) {
        al_acknowledge_resize(display_);
        resized = true;
    }
}

bool GameWindow::takeResize() {
    const bool was = resized;
    resized = false;
    return was;
}

void GameWindow::startFrames(FrameInput& input) {
    al_register_event_source(queue_, al_get_timer_event_source(timer_));
    al_register_event_source(queue_, al_get_keyboard_event_source());
    al_register_event_source(queue_, al_get_mouse_event_source());
    if (al_is_joystick_installed()) {
        al_register_event_source(queue_, al_get_joystick_event_source());
        input.pads().connect(GamepadMap::libraryPads());
    }
    al_start_timer(timer_);
}
