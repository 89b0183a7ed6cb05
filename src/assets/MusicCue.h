#pragma once

#include "world/Map.h"

// What the music follows in one frame: the screen (a game's or a button screen), and in a game
// whether it is paused, whether any mob sees the player, how it has ended and its time. Read
// from the frame's results only.
struct MusicCue {
    bool inGame = false;
    bool paused = false;
    bool seen = false;
    WorldFrame::Outcome ending = WorldFrame::Outcome::Playing;
    double gameTime = 0;

    // The cue of a frame: a game's (world not null) or a button screen's.
    static MusicCue of(const Map* world, bool paused) {
        MusicCue cue;
        if (world) {
            cue.inGame = true;
            cue.paused = paused;
            cue.seen = world->getEvents().mobsSeeingPlayer > 0;
            cue.ending = world->frame().outcome();
            cue.gameTime = world->frame().getGameTime();
        }
        return cue;
    }
};
