#pragma once

#include <string>
#include <vector>

#include <allegro5/allegro_font.h>

// Lines of white text centred on the screen over a dark rounded band: the words a game shows
// over the world when it is lost, won or paused. The band shrinks, text and all, until it
// fits the screen, so a small window shows the whole of it.
class Overlay {
  public:
    // How far a band of this size in pixels must shrink to fit a screen of sWidth x sHeight
    // with a margin around it: 1 when it fits as it is.
    static double fitScale(double bandWidth, double bandHeight, double sWidth, double sHeight);
    static void draw(ALLEGRO_FONT* font, const std::vector<std::string>& lines, double sWidth,
                     double sHeight);
};
