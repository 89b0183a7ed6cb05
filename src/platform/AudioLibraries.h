#pragma once

// The audio libraries' own messages. Probing for a sound device makes them print a screenful
// about every device they could not open.
class AudioLibraries {
  public:
    // Quiets their logs through their own settings, and nothing else: a line another thread
    // writes meanwhile still reaches stderr. A player's own log setting is kept.
    static void quiet();
};
