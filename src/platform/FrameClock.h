#pragma once

#include <allegro5/allegro.h>

// The game's time step, taken from the library's clock: the real time since the previous step,
// drawing and flipping included, so that a slow machine gets fewer, longer frames at the same
// game speed.
class FrameClock {
  public:
    // The clock is stamped now: the next step runs from here (a game's start, after its world
    // is built).
    void start() { time = al_get_time(); }
    // The step from the previous one to now, or none while paused; the clock is stamped
    // either way.
    double step(bool paused) { return gameStep(time, al_get_time(), paused); }

    // The real time from the previous step (stamped in time) to now.
    static double lap(double& time, double now) {
        const double dt = now - time;
        time = now;
        return dt;
    }
    // A game frame's time step: the lap, or none while paused. The first frame after a pause
    // is an ordinary frame, with no time to catch up.
    static double gameStep(double& time, double now, bool paused) {
        const double dt = lap(time, now);
        return paused ? 0 : dt;
    }
    // Takes every timer tick waiting at the front of the queue; returns how many.
    static int dropWaitingTicks(ALLEGRO_EVENT_QUEUE* queue);

  private:
    // The library clock when the previous step was taken, or when the game began.
    double time = 0;
};
