#pragma once

// Player positions that put the camera on every kind of spot of the 50x50 world: centred, the
// four held edges, two held corners and an uneven spot. The tile-drawing tests, headless and on
// a display, compare their frames at each.
const double kCameraSpots[][2] = {{25.25, 24.75}, {25.3, 24.81}, {3.25, 24.75},
                                  {46.9, 24.75},  {25.25, 48.6}, {25.25, 1.4},
                                  {1.2, 1.6},     {48.7, 48.7},  {13.37, 31.05}};
