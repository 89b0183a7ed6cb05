#pragma once

#include <string>
#include <vector>

#include <allegro5/allegro_font.h>

// Lines of white text centred across the screen on an opaque dark band: the words a game shows
// over the world when it is lost, won or paused, readable over any tile or sprite. The band
// keeps below a given height (the corner counter's) and shrinks, text and all, until it fits
// the rest of the screen, so a small window shows the whole of it.
class Overlay {
  public:
    // How far a band of this size in pixels must shrink to fit a screen of sWidth x sHeight
    // below clearTop, with a margin around it: 1 when it fits.
    static double fitScale(double bandWidth, double bandHeight, double sWidth, double sHeight,
                           double clearTop = 0);
    // Where the middle of a band of this (scaled) height stands: at the share middle of the
    // screen's height, moved down or up as little as keeps it inside the room below clearTop.
    static double bandMiddle(double bandHeight, double sHeight, double middle, double clearTop = 0);
    // Where the middle of a band of this (scaled) height stands so that it keeps clear of the
    // rows keepTop to keepBottom (the player): in the middle of the room above them where it
    // fits, else of the room below where it fits, else of the larger; in pixels.
    static double clearMiddle(double bandHeight, double sHeight, double clearTop, double keepTop,
                              double keepBottom);
    // How far a band of this height, its lines this high, must shrink to fit above or below
    // the rows keepTop to keepBottom, in the larger of the two rooms when it fits neither: 1
    // when it fits. Its lines never shrink below a 12-pixel font's, so a window too small to
    // hold them beside the player (320 x 240) lets readable words cover part of it.
    static double clearScale(double bandHeight, double lineHeight, double sHeight, double clearTop,
                             double keepTop, double keepBottom);
    // Whether a band of this height, its lines this high, fits above or below the rows keepTop
    // to keepBottom with readable lines.
    static bool fitsClearOf(double bandHeight, double lineHeight, double sHeight, double clearTop,
                            double keepTop, double keepBottom);
    static void draw(ALLEGRO_FONT* font, const std::vector<std::string>& lines, double sWidth,
                     double sHeight, double middle = 0.5, double clearTop = 0);
    // The same, the band kept clear of the rows keepTop to keepBottom; where its lines would not
    // fit there readable, the brief ones instead (what happened and what the keys do).
    static void drawClearOf(ALLEGRO_FONT* font, const std::vector<std::string>& lines,
                            const std::vector<std::string>& brief, double sWidth, double sHeight,
                            double clearTop, double keepTop, double keepBottom);

  private:
    // A band's size in pixels, padding included, and its line's height, before any scaling.
    struct Measures {
        float width, height, lineHeight;
    };
    static Measures measure(ALLEGRO_FONT* font, const std::vector<std::string>& lines);
    // Where a band goes: at a share of the screen's height, or clear of the rows keepTop to
    // keepBottom.
    struct Place {
        bool clearOf;
        double middle, keepTop, keepBottom;
    };
    static void drawBand(ALLEGRO_FONT* font, const std::vector<std::string>& lines, double sWidth,
                         double sHeight, double clearTop, const Place& place);
};
