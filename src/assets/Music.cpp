/*
 * Plays the music as Ogg streams decoded from memory, following a plan kept in mix. load() builds
 * everything or nothing: the game theme and its layer feed gameMixer, which feeds musicMixer along
 * with the other pieces, and that feeds Allegro's default mixer. Each follow() hands the cue and
 * the time passed to mix, then starts, stops and sets the gain of the streams as it answers. The
 * theme and the layer have to run in step, so they start together behind a stopped gameMixer and
 * are compared on later calls.
 */
#include "assets/Music.h"

#include <cmath>
#include <cstdint>

#include <allegro5/allegro_memfile.h>

#include "assets/AssetFile.h"
#include "assets/MusicFile.h"

const char* Music::fileName(Piece piece) {
    switch (piece) {
    case MusicMix::MenuTheme:
        return "menu_theme.ogg";
    case MusicMix::GameTheme:
        return "game_theme.ogg";
    case MusicMix::GameLayer:
        return "game_chase.ogg";
    case MusicMix::Victory:
        return "victory.ogg";
    case MusicMix::Loss:
        return "loss.ogg";
    case MusicMix::PieceCount:
        break;
    }
    return "";
}

float Music::gainFor(int volumePercent) {
    // Out-of-range volumes are clamped: -5 counts as 0 and 150 as 100, while 50 gives half of
    // gain.
    const int percent = volumePercent < 0 ? 0 : volumePercent > 100 ? 100 : volumePercent;
    return gain * (float)percent / 100.0f;
}

void Music::setVolume(int volumePercent) {
    // Kept even when no mixer exists yet; load() applies it once there is one.
    volume = gainFor(volumePercent);
    if (musicMixer) {
        al_set_mixer_gain(musicMixer, volume * (float)mix.overall());
    }
}

bool Music::load(const std::string& folder, std::string& failedPath) {
    // Lets load() be called again: the old streams and mixers go before new ones are made.
    close();
    ALLEGRO_MIXER* effects = al_get_default_mixer();
    bool made = effects != nullptr;
    if (made) {
        // Allegro attaches one mixer to another only when their frequencies match, so both new
        // ones take the default mixer's.
        const unsigned frequency = al_get_mixer_frequency(effects);
        musicMixer =
            al_create_mixer(frequency, ALLEGRO_AUDIO_DEPTH_FLOAT32, ALLEGRO_CHANNEL_CONF_2);
        gameMixer = al_create_mixer(frequency, ALLEGRO_AUDIO_DEPTH_FLOAT32, ALLEGRO_CHANNEL_CONF_2);
        made = musicMixer && gameMixer && al_attach_mixer_to_mixer(musicMixer, effects) &&
               al_attach_mixer_to_mixer(gameMixer, musicMixer);
    }
    if (!made) {
        failedPath = folder;
        loadFailure_ = "cannot make a mixer for the music";
        close();
        return false;
    }
    al_set_mixer_gain(musicMixer, volume);
    // Held stopped until keepGamePairInStep() finds both game streams equally far decoded.
    al_set_mixer_playing(gameMixer, false);
    for (int p = 0; p < MusicMix::PieceCount; p++) {
        const Piece piece = (Piece)p;
        const std::string path = folder + fileName(piece);
        Stream& into = pieces[p];
        AssetFile file(path);
        // The memory file reads these bytes in place while the stream plays, so they are kept with
        // the piece and not in a local buffer.
        bool ok = file.isOpen() && file.readAll(into.bytes);
        loadFailure_ = file.failure();
        ok = ok && checkMusicFile(into.bytes, loadFailure_);
        ALLEGRO_FILE* memory =
            ok ? al_open_memfile(into.bytes.data(), (int64_t)into.bytes.size(), "r") : nullptr;
        // The stream owns the memory file from here, and closes it when destroyed.
        into.stream =
            memory ? al_load_audio_stream_f(memory, ".ogg", fragments, fragmentSamples) : nullptr;
        if (memory && !into.stream) {
            al_fclose(memory);
            loadFailure_ = "cannot decode it as Ogg Vorbis";
        }
        // The two phrases play once, so their streams stop by themselves; follow() takes that as
        // the sign that a phrase is over.
        const bool loops = piece == MusicMix::MenuTheme || piece == MusicMix::GameTheme ||
                           piece == MusicMix::GameLayer;
        // Sharing one mixer lets a single call release the theme and the layer at the same moment.
        ALLEGRO_MIXER* mixer =
            piece == MusicMix::GameTheme || piece == MusicMix::GameLayer ? gameMixer : musicMixer;
        // Stopped before it is attached, so that nothing sounds until the plan says so. (Allegro
        // 5.2.8's al_set_audio_stream_playmode returns false even when it has set the mode.)
        if (into.stream) {
            al_set_audio_stream_playmode(into.stream,
                                         loops ? ALLEGRO_PLAYMODE_LOOP : ALLEGRO_PLAYMODE_ONCE);
        }
        ok = into.stream && al_set_audio_stream_playing(into.stream, false) &&
             al_set_audio_stream_gain(into.stream, 0) &&
             al_attach_audio_stream_to_mixer(into.stream, mixer);
        // One bad piece undoes the whole load, including pieces already attached. close() leaves
        // loadFailure_ alone, so the reason survives it.
        if (!ok) {
            if (into.stream && loadFailure_.empty()) {
                loadFailure_ = "cannot play it on the sound device";
            }
            failedPath = path;
            close();
            return false;
        }
    }
    loadFailure_.clear();
    return true;
}

// The order matters: each stream goes before the bytes it decodes from, the streams before their
// mixers, and gameMixer before the mixer it feeds. Handles are set to null, so a second call does
// nothing more to them.
void Music::close() {
    for (Stream& piece : pieces) {
        if (piece.stream) {
            al_destroy_audio_stream(piece.stream);
            piece.stream = nullptr;
        }
        piece.bytes.clear();
    }
    if (gameMixer) {
        al_destroy_mixer(gameMixer);
        gameMixer = nullptr;
    }
    if (musicMixer) {
        al_destroy_mixer(musicMixer);
        musicMixer = nullptr;
    }
    mix = MusicMix();
    // Negative means no earlier call, so the next follow() counts zero seconds and not the time
    // since the last load.
    lastTime = -1;
    gamePairWaiting = false;
    gamePairStart = 0;
}

void Music::startGamePair(double seconds) {
    // With the mixer stopped, both streams can be moved and fill their buffers without being
    // heard. gamePairWaiting then leaves it to keepGamePairInStep() to start the mixer.
    al_set_mixer_playing(gameMixer, false);
    for (Piece piece : {MusicMix::GameTheme, MusicMix::GameLayer}) {
        ALLEGRO_AUDIO_STREAM* stream = pieces[piece].stream;
        al_set_audio_stream_playing(stream, false);
        seconds > 0 ? al_seek_audio_stream_secs(stream, seconds) : al_rewind_audio_stream(stream);
        al_set_audio_stream_playing(stream, true);
    }
    gamePairWaiting = true;
    gamePairStart = seconds;
}

void Music::keepGamePairInStep() {
    ALLEGRO_AUDIO_STREAM* theme = pieces[MusicMix::GameTheme].stream;
    ALLEGRO_AUDIO_STREAM* layer = pieces[MusicMix::GameLayer].stream;
    if (!mix.sounds(MusicMix::GameTheme)) {
        return;
    }
    if (gamePairWaiting) {
        if (al_get_available_audio_stream_fragments(theme) == 0 &&
            al_get_available_audio_stream_fragments(layer) == 0) {
            // Both decoded as far ahead: in step. A fragment that a stream's decoder was filling
            // from the old place as it stopped would put one ahead; then both start again.
            const double apart = std::fabs(al_get_audio_stream_position_secs(theme) -
                                           al_get_audio_stream_position_secs(layer));
            // Over a millisecond apart, the mixer stays stopped and both go back to the same
            // starting place.
            if (apart > 0.001) {
                startGamePair(gamePairStart);
                return;
            }
            al_set_mixer_playing(gameMixer, true);
            gamePairWaiting = false;
        }
        return;
    }
    // Both count the samples they have played since they started together. The mixer may mix
    // between two readings: only a pair read while it did not (the theme's count the same
    // before and after) is compared.
    const uint64_t themePlayed = al_get_audio_stream_played_samples(theme);
    const uint64_t layerPlayed = al_get_audio_stream_played_samples(layer);
    if (al_get_audio_stream_played_samples(theme) != themePlayed) {
        return;
    }
    const unsigned frequency = al_get_audio_stream_frequency(theme);
    const uint64_t apart =
        themePlayed > layerPlayed ? themePlayed - layerPlayed : layerPlayed - themePlayed;
    // The tolerance is a hundredth of a second: at 44100 Hz a gap of 441 samples passes and 442
    // starts the pair again. A stream that has played nothing yet is not judged.
    if (themePlayed > 0 && layerPlayed > 0 && apart > frequency / 100) {
        const double length = al_get_audio_stream_length_secs(theme);
        const double at = (double)themePlayed / frequency;
        // The theme loops, so the time played can exceed its length: 6615000 samples at 44100 Hz
        // are 150 s, which fmod turns into 30 for a theme of 60 s. An unknown length of 0 would
        // give no number, hence the plain 0.
        startGamePair(length > 0 ? std::fmod(at, length) : 0);
    }
}

void Music::follow(const MusicCue& cue) {
    // A failed load closes everything, so when musicMixer exists every stream below does too.
    if (!musicMixer) {
        return;
    }
    const double now = al_get_time();
    const double seconds = lastTime < 0 ? 0 : now - lastTime;
    lastTime = now;
    bool phraseOver = false;
    for (Piece phrase : {MusicMix::Victory, MusicMix::Loss}) {
        // Asked before mix.follow(), while sounds() still describes the previous plan: a phrase
        // that should sound but whose stream has stopped has reached its end.
        phraseOver = phraseOver ||
                     (mix.sounds(phrase) && !al_get_audio_stream_playing(pieces[phrase].stream));
    }
    mix.follow(cue, seconds, phraseOver);
    for (int p = 0; p < MusicMix::PieceCount; p++) {
        const Piece piece = (Piece)p;
        ALLEGRO_AUDIO_STREAM* stream = pieces[p].stream;
        if (mix.startsNow(piece)) {
            // The theme's start also starts the layer, so the layer's own start is passed over
            // below; restarting it alone would put the two out of step.
            if (piece == MusicMix::GameTheme) {
                startGamePair(0);
            } else if (piece != MusicMix::GameLayer) {
                al_set_audio_stream_playing(stream, false);
                al_rewind_audio_stream(stream);
                al_set_audio_stream_playing(stream, true);
            }
        } else if (!mix.sounds(piece) && al_get_audio_stream_playing(stream)) {
            al_set_audio_stream_playing(stream, false);
        }
        al_set_audio_stream_gain(stream, (float)mix.gain(piece));
    }
    // Comes after the loop, so a pair started in this call is already marked as waiting and keeps
    // gameMixer stopped until both are ready.
    keepGamePairInStep();
    al_set_mixer_gain(musicMixer, volume * (float)mix.overall());
}
