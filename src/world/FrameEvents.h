#pragma once

// What happened in one game frame that a player should hear. The world fills it in during
// the frame and the application reads it afterwards. Plain counters, so reporting an event
// costs no allocation. A mob's events count only when the mob is on or near the screen.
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
};
