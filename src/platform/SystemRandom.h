#pragma once

// The system's own random source (getrandom on Linux, the system's preferred generator on
// Windows), one version per system.
class SystemRandom {
  public:
    // Fills seed from the system's random source; false when it has none to give.
    static bool fill(unsigned int& seed);
};
