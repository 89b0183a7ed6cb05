#pragma once

#include <string>

#include <allegro5/allegro_audio.h>

#include "assets/Music.h"
#include "world/FrameEvents.h"

// The game's sound effects and its music: opens the sound device when there is one, loads the
// effects with the other assets and plays what a frame's events call for. Without a device it
// loads and checks the effects' files all the same and then stays silent. The music, with a
// volume of its own, plays on the device's mixer beside the effects.
class Sound {
  public:
    enum Effect {
        PlayerShot,
        SkeletonShot,
        MobHit,
        PlayerHit,
        ZombieDeath,
        SkeletonDeath,
        PlayerDeath,
        MenuClick,
        LavaHiss,
        PlayerHurt,
        EffectCount
    };
    // How many effects can sound at once.
    static constexpr int voices = 16;
    // The volume every effect plays at when the volume setting is at 100 %.
    static constexpr float gain = 0.5f;
    // An effect's gain at a volume setting of 0 to 100 %; 0 is silent.
    static float gainFor(int volumePercent);
    void setVolume(int volumePercent) { volume = gainFor(volumePercent); }

    Sound() = default;
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // The effect's file name in the sound folder.
    static const char* fileName(Effect effect);
    // Which effects a frame's events call for: each at most once, however many events of its
    // kind the frame holds.
    static void effectsFor(const FrameEvents& events, bool (&play)[EffectCount]);

    // Opens the default sound device when the machine has one, then loads every effect from
    // the folder (ending in a slash) through loadSoundFile. False at the first file that is
    // refused, whose path is then in failedPath and the reason in loadFailure(). The audio
    // libraries' own messages about the devices they tried are kept off the terminal.
    bool load(const std::string& folder, std::string& failedPath);
    const std::string& loadFailure() const { return loadFailure_; }
    bool isOpen() const { return deviceOpen; }

    // Starts an effect at the set volume; silent without a device or at 0 %.
    void play(Effect effect);
    // Starts an effect panned from -1 (left) to 1 (right), at nearness (0 to 1) of the volume.
    void play(Effect effect, float pan, float nearness);
    // Where an effect of the frame's events sounds: a mob's by the nearest event of its kind
    // (pan and nearness as the event has them), the player's own in the middle at full volume.
    static void placeOf(const FrameEvents& events, Effect effect, float& pan, float& nearness);
    // Starts every effect this frame's events call for, each panned by its place.
    void play(const FrameEvents& events);
    // Silences every effect still sounding.
    void stopAll();

    // The music, loaded once the device is open (AssetLoader::music).
    Music& music() { return music_; }

  private:
    ALLEGRO_SAMPLE* samples[EffectCount] = {};
    // Opens the device; false when there is none. Samples can be made either way afterwards:
    // the library sets up its sample bookkeeping when it is first asked for a device.
    bool open();

    std::string loadFailure_;
    bool codecStarted = false;
    bool deviceTried = false;
    bool deviceOpen = false;
    float volume = gain;
    // Its streams go before the device closes: ~Sound closes it first.
    Music music_;
};
