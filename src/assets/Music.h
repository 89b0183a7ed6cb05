#pragma once

#include <string>
#include <vector>

#include <allegro5/allegro_audio.h>

#include "assets/MusicCue.h"
#include "assets/MusicMix.h"

// The game's music: each piece streamed from its Ogg Vorbis file (checked whole, then decoded
// a little at a time as it plays), on a mixer of its own under the one the effects use, so
// that the music's volume is its own. MusicMix decides what sounds; this class makes the
// streams follow. The game theme and its second layer play on one mixer that starts only
// once both have their first fragments ready, so that they sound in step.
class Music {
  public:
    using Piece = MusicMix::Piece;
    // How many fragments of how many samples each stream keeps decoded ahead (about 0.37 s).
    static constexpr int fragments = 8;
    static constexpr int fragmentSamples = 2048;
    // The music's gain when its volume setting is at 100 %: under the effects'.
    static constexpr float gain = 0.5f;
    // The music's gain at a volume setting of 0 to 100 %; 0 is silent.
    static float gainFor(int volumePercent);
    void setVolume(int volumePercent);

    Music() = default;
    ~Music() { close(); }
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // The piece's file name in the music folder.
    static const char* fileName(Piece piece);

    // Loads every piece from the folder (ending in a slash), each file checked whole, and makes
    // its stream on the default mixer of the sound device, which must be open. False at the
    // first file refused, whose path is then in failedPath and the reason in loadFailure();
    // the music then stays silent.
    bool load(const std::string& folder, std::string& failedPath);
    const std::string& loadFailure() const { return loadFailure_; }
    bool isLoaded() const { return musicMixer != nullptr; }

    // Once a frame: the music follows what the frame showed, in real time.
    void follow(const MusicCue& cue);
    const MusicMix& plan() const { return mix; }

    // Stops and frees every stream and mixer; silent afterwards.
    void close();

  private:
    // Starts the game theme and its layer together from `seconds` into them, held until both
    // have their fragments ready.
    void startGamePair(double seconds);
    // The game pair's mixer starts once both streams are ready; a pair that has drifted apart
    // (one stream starved of fragments by a busy machine) is started again where the theme is.
    void keepGamePairInStep();

    struct Stream {
        // The checked file, which the stream decodes from as it plays.
        std::vector<unsigned char> bytes;
        ALLEGRO_AUDIO_STREAM* stream = nullptr;
    };
    Stream pieces[MusicMix::PieceCount];
    ALLEGRO_MIXER* musicMixer = nullptr;
    ALLEGRO_MIXER* gameMixer = nullptr;
    MusicMix mix;
    std::string loadFailure_;
    float volume = gain;
    double lastTime = -1;
    bool gamePairWaiting = false;
    // Where in the game theme its pair was last started, in seconds.
    double gamePairStart = 0;
};
