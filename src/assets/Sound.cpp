/*
 * Keeps one decoded sample per effect and starts them on the library's reserved voices. Loading
 * tries the device once, then reads every file whether or not a device opened; deviceOpen
 * afterwards decides whether anything is played. A frame's events pass through effectsFor, which
 * picks the effects, then placeOf, which gives each its pan and nearness, and end in the
 * three-argument play, where volume and device are checked.
 */
#include "assets/Sound.h"

#include <allegro5/allegro_acodec.h>

#include "assets/SoundFile.h"
#include "platform/AudioLibraries.h"

// The order matters: the music's streams and the sounding effects stop first, then the samples
// they read from are freed, and the audio system goes last. Samples can exist without a device, so
// they are freed in either case.
Sound::~Sound() {
    music_.close();
    if (deviceOpen) {
        al_stop_samples();
    }
    for (ALLEGRO_SAMPLE*& sample : samples) {
        if (sample) {
            al_destroy_sample(sample);
            sample = nullptr;
        }
    }
    if (deviceOpen) {
        al_uninstall_audio();
    }
}

const char* Sound::fileName(Effect effect) {
    switch (effect) {
    case PlayerShot:
        return "player_shot.wav";
    case SkeletonShot:
        return "skeleton_shot.wav";
    case MobHit:
        return "mob_hit.wav";
    case PlayerHit:
        return "player_hit.wav";
    case ZombieDeath:
        return "zombie_death.wav";
    case SkeletonDeath:
        return "skeleton_death.wav";
    case PlayerDeath:
        return "player_death.wav";
    case MenuClick:
        return "menu_click.wav";
    case LavaHiss:
        return "lava_hiss.wav";
    case PlayerHurt:
        return "player_hurt.wav";
    case EffectCount:
        break;
    }
    return "";
}

void Sound::effectsFor(const FrameEvents& events, bool (&play)[EffectCount]) {
    play[PlayerShot] = events.playerShots > 0;
    play[SkeletonShot] = events.skeletonShots > 0;
    play[MobHit] = events.mobHits > 0;
    play[PlayerHit] = events.playerHits > 0;
    play[ZombieDeath] = events.zombieDeaths > 0;
    play[SkeletonDeath] = events.skeletonDeaths > 0;
    play[PlayerDeath] = events.playerDeaths > 0;
    // No event count calls for the click, so it sounds only through a direct call of play.
    play[MenuClick] = false;
    play[LavaHiss] = events.lavaHisses > 0;
    play[PlayerHurt] = events.playerHurts > 0;
}

// Can be called again: the device is not tried twice, and each old sample is freed before its file
// is read anew. After a refusal the effects before it stay loaded and the refused one is null,
// which play skips.
bool Sound::load(const std::string& folder, std::string& failedPath) {
    if (!deviceTried) {
        open();
    }
    if (!codecStarted) {
        codecStarted = al_init_acodec_addon();
    }
    for (int effect = 0; effect < EffectCount; effect++) {
        const std::string path = folder + fileName((Effect)effect);
        if (samples[effect]) {
            al_destroy_sample(samples[effect]);
            samples[effect] = nullptr;
        }
        if (codecStarted) {
            samples[effect] = loadSoundFile(path, loadFailure_);
        } else {
            loadFailure_ = "cannot start Allegro's audio codecs";
        }
        if (!samples[effect]) {
            failedPath = path;
            return false;
        }
    }
    return true;
}

bool Sound::open() {
    deviceTried = true;
    AudioLibraries::quiet();
    if (!al_install_audio()) {
        return false;
    }
    // The reserved instances are what lets several effects sound at once.
    if (!al_reserve_samples(voices)) {
        al_uninstall_audio();
        return false;
    }
    // Set only once both steps have succeeded, so that the destructor uninstalls the audio only
    // when it is still installed.
    deviceOpen = true;
    return true;
}

float Sound::gainFor(int volumePercent) {
    // Clamped first, so 150 counts as 100; a setting of 50 gives 0.5 * 50 / 100 = 0.25.
    const int percent = volumePercent < 0 ? 0 : volumePercent > 100 ? 100 : volumePercent;
    return gain * (float)percent / 100.0f;
}

void Sound::play(Effect effect) {
    play(effect, 0.0f, 1.0f);
}

void Sound::play(Effect effect, float pan, float nearness) {
    // The range test comes before the sample is looked up, as effect is the index into samples.
    if (deviceOpen && volume > 0 && effect >= 0 && effect < EffectCount && samples[effect]) {
        // With every instance busy the effect is dropped: the newest sounds give way, never
        // the game.
        al_play_sample(samples[effect], volume * nearness, pan, 1.0f, ALLEGRO_PLAYMODE_ONCE,
                       nullptr);
    }
}

void Sound::placeOf(const FrameEvents& events, Effect effect, float& pan, float& nearness) {
    pan = 0;
    nearness = 1;
    // A mob's effects sound where the nearest event of its kind happened; the player's own in
    // the middle.
    PlacedEvent::Kind kind;
    switch (effect) {
    case SkeletonShot:
        kind = PlacedEvent::Shot;
        break;
    case MobHit:
        kind = PlacedEvent::Hit;
        break;
    case ZombieDeath:
    case SkeletonDeath:
        kind = PlacedEvent::Fall;
        break;
    default:
        return;
    }
    const PlacedEvent* nearest = nullptr;
    for (int at = 0; at < events.placedCount; at++) {
        const PlacedEvent& event = events.placed[at];
        // Shots and falls must come from the effect's own kind of mob; the last branch, for
        // MobHit, takes a hit on anyone but the player.
        const bool fits =
            event.kind == kind && (effect == SkeletonShot    ? event.actor == PlacedEvent::Skeleton
                                   : effect == ZombieDeath   ? event.actor == PlacedEvent::Zombie
                                   : effect == SkeletonDeath ? event.actor == PlacedEvent::Skeleton
                                                             : event.actor != PlacedEvent::Player);
        // The larger nearness is the closer event, and a tie keeps the earlier one: of 0.4, 0.9
        // and 0.9 the second is chosen. If none fits, the effect stays in the middle at full
        // nearness.
        if (fits && (!nearest || event.nearness > nearest->nearness)) {
            nearest = &event;
        }
    }
    if (nearest) {
        pan = nearest->pan;
        nearness = nearest->nearness;
    }
}

void Sound::stopAll() {
    if (deviceOpen) {
        al_stop_samples();
    }
}

void Sound::play(const FrameEvents& events) {
    bool wanted[EffectCount];
    effectsFor(events, wanted);
    for (int effect = 0; effect < EffectCount; effect++) {
        if (wanted[effect]) {
            // Left unset here because placeOf writes both before it does anything else.
            float pan, nearness;
            placeOf(events, (Effect)effect, pan, nearness);
            play((Effect)effect, pan, nearness);
        }
    }
}
