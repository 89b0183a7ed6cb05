/*
 * Adds one result per begin: leave and noteEnd both go through add, and whichever comes first sets
 * recorded and shuts out the other.
 */
#include "store/GameRecord.h"

#include "platform/ErrorLine.h"
#include "store/RecordsText.h"
#include "world/WorldFrame.h"

void GameRecord::begin(unsigned int sSeed) {
    seed_ = sSeed;
    recorded = false;
}

void GameRecord::leave(const WorldFrame& frame, const ReplayBytes& replay) {
    // The null ending leaves the frame's end notes as they are.
    add(frame, nullptr, false, 0, replay);
}

void GameRecord::noteEnd(WorldFrame& frame, const ReplayBytes& replay) {
    const WorldFrame::Outcome outcome = frame.outcome();
    if (recorded || outcome == WorldFrame::Outcome::Playing) {
        return;
    }
    add(frame, &frame, outcome == WorldFrame::Outcome::Won, frame.getGameTime(), replay);
}

void GameRecord::add(const WorldFrame& frame, WorldFrame* ending, bool won, double seconds,
                     const ReplayBytes& replay) {
    if (recorded) {
        return;
    }
    // Set before the records are tried, so a failed add is not repeated by a later call.
    recorded = true;
    // The ending's words first, since the replay ends with them.
    const auto replayOf = [&](const Records::Standing& standing) {
        if (ending) {
            ending->setEndNotes(RecordsText::endNotes(seed_, standing, won));
        }
        return replay ? replay() : std::string();
    };
    if (!records) {
        // Without records the replay is still produced, and the end notes are worded from a
        // default standing.
        replayOf(Records::Standing());
        return;
    }
    Records::Standing standing;
    ErrorLine::printAny(records->add({seed_, frame.getAll(), won, seconds, frame.getPlayerKills()},
                                     standing, replayOf));
}
