#pragma once

#include "assets/MusicCue.h"

// The music's plan, frame by frame, without any sound: which piece sounds, at what gain, and
// when one starts from its beginning. The menu theme plays on the button screens; a game
// starts the game theme with its second layer (bass and drums) in step, the layer fading in
// while any mob sees the player and out when none does; a pause lowers everything; a game's
// end fades the theme out and plays the victory or the loss phrase once, after which the menu
// theme returns.
class MusicMix {
  public:
    enum Piece { MenuTheme, GameTheme, GameLayer, Victory, Loss, PieceCount };

    // Seconds for the second layer to come in fully, and to leave.
    static constexpr double layerIn = 0.7;
    static constexpr double layerOut = 1.5;
    // Seconds for a theme to fade in or out when the scene changes.
    static constexpr double themeFade = 0.5;
    // The gain of all the music while a game is paused, and the seconds to get there or back.
    static constexpr double pausedGain = 0.3;
    static constexpr double pauseFade = 0.2;

    // One frame seconds after the previous one; phraseOver: the phrase started last has
    // finished sounding.
    void follow(const MusicCue& cue, double seconds, bool phraseOver);

    // Whether the piece sounds now (else it is stopped), its gain from 0 to 1, and whether it
    // starts from its beginning in this frame. The game theme and its layer always start
    // together.
    bool sounds(Piece piece) const { return running[piece]; }
    double gain(Piece piece) const { return gains[piece]; }
    bool startsNow(Piece piece) const { return starts[piece]; }
    // The gain of all the music: lowered while paused.
    double overall() const { return overallGain; }

  private:
    void start(Piece piece, double gain);
    // Moves the piece's gain towards target by at most step, stopping it once silent.
    void fade(Piece piece, double target, double step);

    bool running[PieceCount] = {};
    double gains[PieceCount] = {};
    bool starts[PieceCount] = {};
    double overallGain = 1;
    // The phrase of the ending heard, while it sounds; PieceCount when none.
    Piece phrase = PieceCount;
    bool inGame = false;
    WorldFrame::Outcome ending = WorldFrame::Outcome::Playing;
    double gameTime = 0;
};
