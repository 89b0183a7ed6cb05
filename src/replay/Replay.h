#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/Controls.h"

// One game kept as its seed and its frames: everything the game logic read, so that the same
// program plays it again to the same state. The file format is in docs/replays.md.
struct Replay {
    // The version of the game's rules: raised whenever the game logic changes what a frame
    // does, since a replay only plays true under the rules it was made with.
    static constexpr int rulesVersion = 1;
    // Time steps are kept as whole units of 1/3840 s (a 60th of a second is 64 of them).
    static constexpr int unitsPerSecond = 3840;
    // A checkpoint follows every checkpointFrames frames.
    static constexpr uint32_t checkpointFrames = 60;
    // The longest time step the recorder keeps: a stall of more than a day is kept as a day.
    static constexpr uint32_t longestStep = 86400u * unitsPerSecond;
    // The most a replay keeps: two days of game time (a game is kept up to the frame after
    // its first day), in at most a day of 60 Hz frames. A game that goes on longer is kept up
    // to there; a file claiming more is no game's, and no file costs more to play.
    static constexpr uint64_t longestGame = 2ull * longestStep;
    static constexpr uint32_t mostFrames = 86400u * 60;

    enum class Outcome : uint8_t { Left = 0, Won = 1, Lost = 2 };

    struct Frame {
        uint32_t dtUnits = 0;
        uint16_t actions = 0; // Controls bits
        // The aim direction (Controls::aim); kept as it was while no shot aims.
        uint16_t aim = 0;
        uint16_t viewWidth = 0;
        uint16_t viewHeight = 0;
        Controls controls() const { return Controls{actions, aim}; }
    };
    // The state's hash after the first `frame` frames.
    struct Checkpoint {
        uint32_t frame = 0;
        uint64_t hash = 0;
    };

    int rules = rulesVersion;
    std::string programVersion;
    unsigned int seed = 0;
    int mobs = 0;
    // The view the game logic saw at the start; a frame may change it.
    uint16_t viewWidth = 0;
    uint16_t viewHeight = 0;
    std::vector<Frame> frames;
    std::vector<Checkpoint> checkpoints;
    Outcome outcome = Outcome::Left;
    // The state's hash after the last frame.
    uint64_t endHash = 0;
    // What the ending said besides how the game went (the world, the records), so that a replay
    // ends with the same words.
    std::vector<std::string> endNotes;
    static constexpr std::size_t mostNotes = 16;

    static double seconds(uint32_t units) { return (double)units / unitsPerSecond; }
};
