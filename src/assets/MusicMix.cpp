#include "assets/MusicMix.h"

#include <algorithm>

void MusicMix::start(Piece piece, double gain) {
    running[piece] = true;
    starts[piece] = true;
    gains[piece] = gain;
}

void MusicMix::fade(Piece piece, double target, double step) {
    if (!running[piece]) {
        return;
    }
    const double now = gains[piece];
    gains[piece] = now < target ? std::min(target, now + step) : std::max(target, now - step);
    if (gains[piece] <= 0 && target <= 0) {
        running[piece] = false;
        gains[piece] = 0;
    }
}

void MusicMix::follow(const MusicCue& cue, double seconds, bool phraseOver) {
    std::fill(std::begin(starts), std::end(starts), false);
    const double step = seconds / themeFade;
    // A new game: one entered from a button screen, or played again (its time starts anew).
    const bool newGame =
        cue.inGame &&
        (!inGame || cue.gameTime < gameTime ||
         (ending != WorldFrame::Outcome::Playing && cue.ending == WorldFrame::Outcome::Playing));
    const bool justEnded = cue.inGame && !newGame && ending == WorldFrame::Outcome::Playing &&
                           cue.ending != WorldFrame::Outcome::Playing;
    inGame = cue.inGame;
    ending = cue.ending;
    gameTime = cue.gameTime;

    if (phrase != PieceCount && (phraseOver || newGame)) {
        running[phrase] = false;
        gains[phrase] = 0;
        phrase = PieceCount;
    }
    if (newGame) {
        // The layer starts with the theme, silent, so that the two stay in step.
        start(GameTheme, 1);
        start(GameLayer, 0);
    }
    if (justEnded) {
        phrase = cue.ending == WorldFrame::Outcome::Won ? Victory : Loss;
        start(phrase, 1);
    }
    const bool playing = cue.inGame && cue.ending == WorldFrame::Outcome::Playing;
    if (playing) {
        if (!cue.paused) {
            fade(GameLayer, cue.seen ? 1 : 0, seconds / (cue.seen ? layerIn : layerOut));
            // A silent layer keeps running, in step with the theme.
            running[GameLayer] = true;
        }
        fade(GameTheme, 1, step);
        fade(MenuTheme, 0, step);
    } else {
        fade(GameTheme, 0, step);
        fade(GameLayer, 0, step);
        // After the ending's phrase, or at once on the button screens, the menu theme.
        if (phrase == PieceCount) {
            if (!running[MenuTheme]) {
                start(MenuTheme, 0);
            }
            fade(MenuTheme, 1, step);
        } else {
            fade(MenuTheme, 0, step);
        }
    }
    const double overallTarget = cue.inGame && cue.paused ? pausedGain : 1.0;
    const double overallStep = (1 - pausedGain) * seconds / pauseFade;
    overallGain = overallGain < overallTarget ? std::min(overallTarget, overallGain + overallStep)
                                              : std::max(overallTarget, overallGain - overallStep);
}
