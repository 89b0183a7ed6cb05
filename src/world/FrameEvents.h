#pragma once

class Entity;

// One thing that happened in a frame, where it happened: a shot fired, a bullet's hit, a fall,
// the player hurt. The effects and the sound read it; the rules never do.
struct PlacedEvent {
    enum Kind { Shot, Hit, Fall, Hurt };
    enum Actor { Player, Zombie, Skeleton, Other };
    // What hurt the player.
    enum Cause { NoCause, Touch, Ground, Bullet };
    Kind kind = Shot;
    // Who fired, was hit, fell or was hurt, and its kind; for a hit, the shooter too.
    const Entity* who = nullptr;
    Actor actor = Other;
    Actor by = Other;
    Cause cause = NoCause;
    // The place in world tiles (a shot's muzzle, a hit's spot, the middle of a fallen or hurt
    // actor's box) and the way a shot or the hitting bullet went, as a unit vector.
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
    // The health lost by a hit or a hurt.
    double amount = 0;
    // For the sound: -1 (left) to 1 (right) by the place on the screen, and 1 on the screen
    // down to near 0 far from it. The player's own events are in the middle, at 1.
    float pan = 0;
    float nearness = 1;
};

// What happened in one game frame that a player should hear and see. The world fills it in
// during the frame and the application reads it afterwards. Plain counters and a fixed array
// of placed events, so reporting an event costs no allocation. A mob's counted events count
// only when the mob is on or near the screen; placed events are kept wherever they happen.
struct FrameEvents {
    int playerShots = 0;
    // Skeletons' shots, however many skeletons fire, are heard at most every
    // FrameReport::skeletonShotGap seconds, so this is 0 or 1.
    int skeletonShots = 0;
    int mobHits = 0;
    int playerHits = 0;
    int zombieDeaths = 0;
    int skeletonDeaths = 0;
    int playerDeaths = 0;
    // The player stepped onto lava, or has stood on it for another while.
    int lavaHisses = 0;
    // A mob touched the player, which cost it health: at the first touch and again every
    // FrameReport::hurtEvery seconds while touches go on.
    int playerHurts = 0;
    // The mobs that had the player within sight in their turn this frame (wherever they stand):
    // the music follows it.
    int mobsSeeingPlayer = 0;

    // The frame's events with their places, in the order they happened; past the capacity the
    // rest are dropped (a frame rarely holds more than a dozen).
    static constexpr int placedCapacity = 96;
    PlacedEvent placed[placedCapacity];
    int placedCount = 0;
    void add(const PlacedEvent& event) {
        if (placedCount < placedCapacity) {
            placed[placedCount++] = event;
        }
    }
};
