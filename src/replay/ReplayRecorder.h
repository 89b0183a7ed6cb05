#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "replay/Replay.h"

class Entity;
class Map;

// Keeps a game as it is played: each frame's time step, quantised to the replay's units so
// that the game and its replay compute with the same numbers, its actions and its view; a
// checkpoint every 60 frames; the outcome and the last state at the end.
class ReplayRecorder {
  public:
    // A new game of the seed and number of mobs, with the view the logic sees at its start.
    void begin(unsigned int seed, int mobs, int viewWidth, int viewHeight,
               const std::string& programVersion);
    // The frame's time step as the game must use it: the real time since the previous frame,
    // rounded so that the steps add up to the real time to within half a unit.
    // The frame keeps the controls' aim only while they fire toward it.
    Replay::Frame frame(double realSeconds, const Controls& controls, int viewWidth,
                        int viewHeight);
    // After the frame has run: a checkpoint when one is due.
    void afterFrame(const Map& world, const std::list<Entity*>& actors);
    // The game so far, with its outcome and its state now.
    const Replay& finish(const Map& world, const std::list<Entity*>& actors);
    // A game whose replay has not been finished: being kept, or kept up to the longest game
    // a replay holds.
    bool recording() const { return started || closed; }
    void stop() { started = false; }

  private:
    Replay replay;
    bool started = false;
    // The real time of every frame so far, and the units given for it.
    double realTotal = 0;
    uint64_t unitsTotal = 0;
    // The aim of the last frame that fired toward one.
    uint16_t aim = 0;
    // The units of the frames kept, and whether the replay was finished for its length.
    uint64_t keptUnits = 0;
    bool closed = false;
};
