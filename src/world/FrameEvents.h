#pragma once

// What happened in one game frame that a player should hear. The world fills it in during
// the frame and the application reads it afterwards. Plain counters, so reporting an event
// costs no allocation. A mob's events count only when the mob is on or near the screen.
struct FrameEvents {
    int playerShots = 0;
    int skeletonShots = 0;
    int mobHits = 0;
    int playerHits = 0;
    int zombieDeaths = 0;
    int skeletonDeaths = 0;
    int playerDeaths = 0;
    // The player stepped onto lava, or has stood on it for another while.
    int lavaHisses = 0;
};
