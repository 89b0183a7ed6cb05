#pragma once

#include <string>

#include "replay/Replay.h"

class WorldTextures;

// A replay's game run by its logic alone, without a window: the world of its seed, each frame
// with its time step, actions and view, held to the replay's checkpoints and its end.
class ReplayRun {
  public:
    struct Verdict {
        bool matched = false;
        // "same", or where the game first differs.
        std::string text;
    };
    // The textures stand for the world's tiles and actors: only their identity counts. The
    // replay is taken whole (moved in, a long one is not copied).
    static Verdict verify(Replay replay, const WorldTextures& textures);
};
