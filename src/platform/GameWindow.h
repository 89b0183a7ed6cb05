#pragma once

#include <allegro5/allegro.h>

#include "input/FrameInput.h"
#include "platform/DisplayMode.h"
#include "platform/ScreenSaver.h"
#include "platform/WindowClass.h"

// The library and what the frame loop runs on: the add-ons, the keyboard and the mouse, the
// frame timer, the event queue and the display. Owns what it made and destroys it, and shuts
// the add-ons down, when it is destroyed.
class GameWindow {
  public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The library, its add-ons, the keyboard (keys only: without the locale's compose
    // sequences, unless XCOMPOSEFILE names some), the mouse, the joysticks when the system has
    // them, a timer of the given period and the event queue; false at the first that cannot
    // be had (reported), the joysticks aside.
    bool installLibrary(double tickSeconds);
    // The display, titled "Mirelock", as a window, full screen or a frameless window at the
    // desktop's corner; false when it cannot be made (reported).
    // Every bitmap made afterwards is filtered linearly when drawn scaled.
    // The display's events reach the queue from the moment it exists.
    bool createDisplay(int width, int height, DisplayMode mode);
    // Names the window's class after the game's desktop entry (WindowClass), once the first
    // frame is shown: the library's own naming, sent with its first requests, must come first.
    void nameForDesktop() { WindowClass::name(display_); }
    // The frames begin: the timer, the keyboard, the mouse and the joysticks reach the queue,
    // the pads plugged in now are taken, and the timer starts.
    void startFrames(FrameInput& input);
    // Takes the events waiting in the queue; true when one of them asks the window to close.
    bool closeRequested();
    // Waits for the next timer tick (where frames wait for it: FrameLoop) and takes every event
    // that came before it or while the last frame ran, handing the keys and mouse buttons to
    // input; false on a close request.
    bool waitForFrame(FrameInput& input);
    // Keeps the screen saver from blanking the screen while awake is true (a game being
    // played, where the pad or a player standing still sends no input the system sees), and
    // lets it be again once false; asks the system only when that changes.
    void keepScreenAwake(bool awake);
    // Whether the desktop resized the window (acknowledged) since the last call.
    bool takeResize();

    ALLEGRO_DISPLAY* display() const { return display_; }
    ALLEGRO_EVENT_QUEUE* queue() const { return queue_; }
    ALLEGRO_TIMER* timer() const { return timer_; }

  private:
    // A resize is acknowledged at once and noted for the frame.
    void noteResize(const ALLEGRO_EVENT& event);
    bool resized = false;
    bool screenKeptAwake = false;
    ScreenSaver screenSaver;

    ALLEGRO_DISPLAY* display_ = nullptr;
    ALLEGRO_EVENT_QUEUE* queue_ = nullptr;
    ALLEGRO_TIMER* timer_ = nullptr;
    bool addonsStarted = false;
};
