/*
 * Builds a replay frame by frame and hands back each step in whole units. begin resets everything,
 * frame appends, afterFrame adds checkpoints and ends a replay that has grown too long, and finish
 * writes the outcome, end hash and notes. While started is false, frame still returns steps but
 * keeps nothing.
 */
#include "replay/ReplayRecorder.h"

#include <algorithm>
#include <cmath>

#include "world/Map.h"
#include "world/StateHash.h"

namespace {

uint16_t viewSide(int pixels) {
    // Without the clamp the cast would wrap: 70000 would become 4464 instead of 65535.
    return (uint16_t)std::clamp(pixels, 1, 65535);
}

} // namespace

void ReplayRecorder::begin(unsigned int seed, int mobs, int viewWidth, int viewHeight,
                           const std::string& programVersion) {
    replay = Replay();
    replay.programVersion = programVersion;
    replay.seed = seed;
    replay.mobs = mobs;
    replay.viewWidth = viewSide(viewWidth);
    replay.viewHeight = viewSide(viewHeight);
    realTotal = 0;
    unitsTotal = 0;
    aim = 0;
    keptUnits = 0;
    closed = false;
    started = true;
}

Replay::Frame ReplayRecorder::frame(double realSeconds, const Controls& controls, int viewWidth,
                                    int viewHeight) {
    realTotal += std::max(0.0, realSeconds);
    // The total is rounded, not the step, so errors do not add up: three frames of 0.4 units give
    // totals 0, 1 and 1, hence steps 0, 1 and 0.
    const uint64_t unitsNow = (uint64_t)std::llround(realTotal * Replay::unitsPerSecond);
    Replay::Frame frame;
    // A stall of more than a day is kept as a day.
    frame.dtUnits = (uint32_t)std::min<uint64_t>(unitsNow - unitsTotal, Replay::longestStep);
    // Moves on by the full time even when the step was cut, so the rest of a long stall is
    // dropped, not handed to later frames.
    unitsTotal = unitsNow;
    frame.actions = controls.actions;
    // An aim that fires nothing changes no game: the file keeps the last one that did.
    frame.aim = controls.has(Controls::FireAim) ? controls.aim : aim;
    aim = frame.aim;
    frame.viewWidth = viewSide(viewWidth);
    frame.viewHeight = viewSide(viewHeight);
    if (started) {
        replay.frames.push_back(frame);
        keptUnits += frame.dtUnits;
    }
    return frame;
}

void ReplayRecorder::afterFrame(const Map& world, const std::list<Entity*>& actors) {
    const uint32_t frames = (uint32_t)replay.frames.size();
    if (started && frames % Replay::checkpointFrames == 0) {
        replay.checkpoints.push_back(
            {frames, StateHash::ofGame(world.frame(), actors, world.randomStream())});
    }
    // A game longer than a replay keeps is kept up to here, as a game left.
    if (started && !closed &&
        (frames >= Replay::mostFrames || keptUnits + Replay::longestStep > Replay::longestGame)) {
        // finish runs while closed is still false; otherwise it would return at its top without
        // writing an outcome or end hash.
        finish(world, actors);
        closed = true;
    }
}

const Replay& ReplayRecorder::finish(const Map& world, const std::list<Entity*>& actors) {
    // The end was already written when the replay reached its limit, so the world's present state
    // is ignored.
    if (closed) {
        closed = false;
        return replay;
    }
    switch (world.frame().outcome()) {
    case WorldFrame::Outcome::Won:
        replay.outcome = Replay::Outcome::Won;
        break;
    case WorldFrame::Outcome::Lost:
        replay.outcome = Replay::Outcome::Lost;
        break;
    case WorldFrame::Outcome::Playing:
        replay.outcome = Replay::Outcome::Left;
        break;
    }
    replay.endHash = StateHash::ofGame(world.frame(), actors, world.randomStream());
    replay.endNotes = world.frame().getEndNotes();
    started = false;
    return replay;
}
