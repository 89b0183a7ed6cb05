#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "replay/Replay.h"

class Entity;
class Map;

// Plays a replay's frames in order and holds the game to the replay's checkpoints: each
// frame's time step, actions and view, then, after it, the state compared where the replay
// kept one. The first checkpoint that differs is remembered.
class ReplayPlayer {
  public:
    explicit ReplayPlayer(Replay replay) : kept(std::move(replay)) {}

    const Replay& replay() const { return kept; }
    bool finished() const { return next >= kept.frames.size(); }
    uint32_t framesPlayed() const { return (uint32_t)next; }
    // The time step of the next frame, in units. Only while not finished.
    uint32_t nextUnits() const { return kept.frames[next].dtUnits; }
    // The next frame; the actors get its view when it changed. Only while not finished.
    const Replay::Frame& take(const std::list<Entity*>& actors);
    // After the frame has run: the state against the replay's checkpoint, if it kept one.
    void afterFrame(const Map& world, const std::list<Entity*>& actors);
    // Once every frame has run (at once for a replay of no frames): the outcome and the last
    // state against the end record. Only the first call compares.
    void checkEnd(const Map& world, const std::list<Entity*>& actors);
    bool endChecked() const { return ended; }

    bool matched() const { return difference.empty(); }
    // "same", or where the game first differs from the replay.
    std::string verdict() const { return matched() ? "same" : difference; }

    // The world's view as the game logic sees it, for every actor.
    static void giveView(const std::list<Entity*>& actors, int viewWidth);

  private:
    Replay kept;
    std::size_t next = 0;
    std::size_t checkpoint = 0;
    int viewWidth = -1;
    bool ended = false;
    std::string difference;
};
