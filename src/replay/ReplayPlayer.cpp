/*
 * Walks a replay with two cursors that only move forward, one over frames and one over
 * checkpoints. The caller alternates take and afterFrame, running the game's logic between them,
 * and calls checkEnd once finished. Both checks write the same difference text, and once it is set
 * no further state is hashed.
 */
#include "replay/ReplayPlayer.h"

#include "actors/Entity.h"
#include "world/Map.h"
#include "world/StateHash.h"

const Replay::Frame& ReplayPlayer::take(const std::list<Entity*>& actors) {
    const Replay::Frame& frame = kept.frames[next++];
    if (frame.viewWidth != viewWidth) {
        viewWidth = frame.viewWidth;
        giveView(actors, viewWidth);
    }
    return frame;
}

void ReplayPlayer::afterFrame(const Map& world, const std::list<Entity*>& actors) {
    // take has already moved next on, so a checkpoint of frame 60 is compared after the frame at
    // index 59. Checkpoints with a smaller frame number are passed over uncompared.
    for (; checkpoint < kept.checkpoints.size() && kept.checkpoints[checkpoint].frame <= next;
         checkpoint++) {
        const Replay::Checkpoint& expected = kept.checkpoints[checkpoint];
        if (matched() && expected.frame == next &&
            StateHash::ofGame(world.frame(), actors, world.randomStream()) != expected.hash) {
            difference = "differs at frame " + std::to_string(expected.frame) + " of " +
                         std::to_string(kept.frames.size());
        }
    }
}

void ReplayPlayer::checkEnd(const Map& world, const std::list<Entity*>& actors) {
    if (ended || !finished()) {
        return;
    }
    // Set before the look at matched, so endChecked turns true for a replay that differed earlier
    // too.
    ended = true;
    if (!matched()) {
        return;
    }
    const WorldFrame::Outcome outcome = world.frame().outcome();
    const Replay::Outcome now = outcome == WorldFrame::Outcome::Won    ? Replay::Outcome::Won
                                : outcome == WorldFrame::Outcome::Lost ? Replay::Outcome::Lost
                                                                       : Replay::Outcome::Left;
    if (now != kept.outcome ||
        StateHash::ofGame(world.frame(), actors, world.randomStream()) != kept.endHash) {
        difference = "differs at its end, frame " + std::to_string(kept.frames.size());
    }
}

void ReplayPlayer::giveView(const std::list<Entity*>& actors, int viewWidth) {
    for (Entity* actor : actors) {
        actor->setViewWidth(viewWidth);
    }
}
