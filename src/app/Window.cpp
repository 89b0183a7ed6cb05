/*
 * Brings up Allegro in two steps and takes it down again in the destructor. installLibrary has to
 * succeed before createDisplay is called, since a display needs the installed system. Each step
 * reports its first failure and returns false, leaving the members made so far for the destructor,
 * which tests each one before destroying it.
 */
#include "app/Window.h"

#include <cstdlib>
#include <string>

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include "app/ErrorLine.h"

namespace {

// Prints the line; false for the caller's return.
bool fail(const std::string& line) {
    ErrorLine::print(line);
    return false;
}

} // namespace

Window::~Window() {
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

bool Window::installLibrary(double tickSeconds) {
    // Passing atexit leaves Allegro's own shutdown to the end of the process, so a Window has to
    // be destroyed before then.
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        return fail("cannot install the Allegro library");
    }
    if (!al_init_image_addon() || !al_init_primitives_addon() || !al_init_font_addon() ||
        !al_init_ttf_addon()) {
        return fail("cannot start the Allegro add-ons (image, primitives, font, ttf)");
    }
    // Set only once all four add-ons have started; the destructor shuts add-ons down only when it
    // is true.
    addonsStarted = true;
    if (!al_install_keyboard()) {
        return fail("cannot install the keyboard");
    }
    if (!al_install_mouse()) {
        return fail("cannot install the mouse");
    }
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

bool Window::createDisplay(int width, int height, int mode) {
    al_set_new_bitmap_flags(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    if (mode == 0) {
        // The desktop may resize a window; the screens lay out for its new size.
        al_set_new_display_flags(ALLEGRO_WINDOWED | ALLEGRO_RESIZABLE);
    } else if (mode == 1) {
        al_set_new_display_flags(ALLEGRO_FULLSCREEN);
    } else {
        // Any mode other than 0 and 1 lands here, including the settings' code 3 for Desktop.
        al_set_new_display_flags(ALLEGRO_FRAMELESS);
    }
    // The frameless window covers the desktop exactly.
    al_set_new_window_position(0, 0);
    // Allegro reads the new-display flags and position at this call, so they have to be set before
    // it.
    display_ = al_create_display(width, height);
    if (!display_) {
        return fail("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                    " display");
    }
    al_set_window_title(display_, "Mirelock");
    return true;
}
