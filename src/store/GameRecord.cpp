/*
 * Passes one game's result to the records a single time and remembers how it stood there. begin
 * resets the state; leave and noteEnd both go through add, where recorded turns away a second
 * result.
 */
#include "store/GameRecord.h"

#include "platform/ErrorLine.h"
#include "store/RecordsText.h"
#include "world/WorldFrame.h"

void GameRecord::begin(unsigned int sSeed) {
    seed_ = sSeed;
    recorded = false;
    standing = Records::Standing();
}

void GameRecord::leave(const WorldFrame& frame) {
    add(frame, false, 0);
}

void GameRecord::noteEnd(WorldFrame& frame) {
    const WorldFrame::Outcome outcome = frame.outcome();
    if (recorded || outcome == WorldFrame::Outcome::Playing) {
        return;
    }
    const bool won = outcome == WorldFrame::Outcome::Won;
    add(frame, won, frame.getGameTime());
    // Comes after add, because the notes are made from the standing that add passes to the
    // records.
    frame.setEndNotes(RecordsText::endNotes(seed_, standing, won));
}

void GameRecord::add(const WorldFrame& frame, bool won, double seconds) {
    if (recorded) {
        return;
    }
    recorded = true;
    // Kept so that recordReplayPath looks under the same seed and number as the result.
    mobs_ = frame.getAll();
    if (records) {
        ErrorLine::printAny(
            records->add({seed_, frame.getAll(), won, seconds, frame.getPlayerKills()}, standing));
    }
}

std::string GameRecord::recordReplayPath() const {
    if (!records || !recorded) {
        return "";
    }
    // A world's first game is its replay until a game sets a record.
    const RecordReplays& replays = records->replays();
    return standing.newRecord || !replays.exists(seed_, mobs_) ? replays.path(seed_, mobs_) : "";
}
