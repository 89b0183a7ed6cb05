#pragma once

#include <allegro5/allegro.h>

// The library and what the frame loop runs on: the add-ons, the keyboard and the mouse, the
// frame timer, the event queue and the display. Owns what it made and destroys it, and shuts
// the add-ons down, when it is destroyed.
class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The library, its add-ons, the keyboard, the mouse, a timer of the given period and the
    // event queue; false at the first that cannot be had (reported).
    bool installLibrary(double tickSeconds);
    // The display, titled "Mirelock", in mode 0 (a window), 1 (full screen) or any other (a
    // frameless window at the desktop's corner); false when it cannot be made (reported).
    // Every bitmap made afterwards is filtered linearly when drawn scaled.
    bool createDisplay(int width, int height, int mode);

    ALLEGRO_DISPLAY* display() const { return display_; }
    ALLEGRO_EVENT_QUEUE* queue() const { return queue_; }
    ALLEGRO_TIMER* timer() const { return timer_; }

  private:
    ALLEGRO_DISPLAY* display_ = nullptr;
    ALLEGRO_EVENT_QUEUE* queue_ = nullptr;
    ALLEGRO_TIMER* timer_ = nullptr;
    bool addonsStarted = false;
};
