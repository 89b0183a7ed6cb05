/*
 * Draws lines of centred text on a dark rounded band, shrunk to fit the screen and either centred
 * near a wanted height or kept beside a range of rows. Both drawing calls end in drawBand(), which
 * measures the text, picks a scale, then picks the middle for the scaled height. The scale has to
 * come first, because the placing functions expect the height as it will appear on screen.
 */
#include "world/Overlay.h"

#include <algorithm>

#include <allegro5/allegro_primitives.h>

namespace {

// The band keeps this share of the screen's width and height free around it.
const double margin = 0.04;
// The smallest line of words a band shrinks to beside the player: a 12-pixel font's.
const double readableLineHeight = 14;

// The room's top and bottom edges.
double roomTop(double sHeight, double clearTop) {
    // On a screen 600 high the margin is 24, so a clearTop of 50 puts the top edge at 74, and
    // roomBottom() gives 576.
    return std::max(margin * sHeight, clearTop + margin * sHeight);
}
double roomBottom(double sHeight) {
    return (1 - margin) * sHeight;
}

} // namespace

double Overlay::fitScale(double bandWidth, double bandHeight, double sWidth, double sHeight,
                         double clearTop) {
    // A clearTop that leaves no room gives a height of 0, and so a scale of 0, not a negative one
    // that would mirror the band.
    const double height = std::max(0.0, roomBottom(sHeight) - roomTop(sHeight, clearTop));
    // The 1.0 means a band is shrunk but never enlarged. On a screen 800 wide, 736 are usable, so
    // a band 920 wide gets at most 0.8.
    return std::min({1.0, (1 - 2 * margin) * sWidth / bandWidth, height / bandHeight});
}

double Overlay::bandMiddle(double bandHeight, double sHeight, double middle, double clearTop) {
    const double highest = roomTop(sHeight, clearTop) + bandHeight / 2;
    const double lowest = roomBottom(sHeight) - bandHeight / 2;
    // middle is a fraction of the screen's height. With a height of 600, a clearTop of 0 and a
    // band of 100, 0.9 asks for 540 and is held to 526. The outer max makes the top edge win if
    // the band is taller than the room.
    return std::max(highest, std::min(lowest, middle * sHeight));
}

// Goes above the kept rows if the band fits there, else below if it fits there, else to the larger
// side, above on a tie. With a height of 600, a clearTop of 0, kept rows 100 to 200 and a band of
// 100, the 76 above is too little, so the middle is 388, halfway between 200 and 576.
double Overlay::clearMiddle(double bandHeight, double sHeight, double clearTop, double keepTop,
                            double keepBottom) {
    const double top = roomTop(sHeight, clearTop);
    const double bottom = roomBottom(sHeight);
    const double above = keepTop - top;
    const double below = bottom - keepBottom;
    // In the middle of the room it takes, kept inside the screen's room.
    const bool goesAbove = above >= bandHeight || (below < bandHeight && above >= below);
    const double middle = goesAbove ? (top + keepTop) / 2 : (keepBottom + bottom) / 2;
    // A band taller than its side may reach over the kept rows here: staying on the screen comes
    // first.
    return std::max(top + bandHeight / 2, std::min(bottom - bandHeight / 2, middle));
}

namespace {

// The larger of the rooms above and below the rows keepTop to keepBottom.
double roomBeside(double sHeight, double clearTop, double keepTop, double keepBottom) {
    // Negative when the kept rows cover the whole room; callers must cope with that.
    return std::max(keepTop - roomTop(sHeight, clearTop), roomBottom(sHeight) - keepBottom);
}

} // namespace

// Returns a further factor for a band whose sizes are already scaled by fitScale(). A band of 200
// with lines of 20 and a room of 100 would need 0.5, but lines of 14 allow only 0.7, so it stays
// 140 high and overlaps. Lines already under 14 are not shrunk at all.
double Overlay::clearScale(double bandHeight, double lineHeight, double sHeight, double clearTop,
                           double keepTop, double keepBottom) {
    const double room = roomBeside(sHeight, clearTop, keepTop, keepBottom);
    if (room >= bandHeight) {
        return 1;
    }
    const double readable = std::min(1.0, readableLineHeight / lineHeight);
    return std::max(readable, room / bandHeight);
}

bool Overlay::fitsClearOf(double bandHeight, double lineHeight, double sHeight, double clearTop,
                          double keepTop, double keepBottom) {
    const double room = roomBeside(sHeight, clearTop, keepTop, keepBottom);
    // Tells whether shrinking to the room keeps the lines readable: at a band of 200 and lines of
    // 20, a room of 150 gives lines of 15 and passes, while 100 gives 10 and fails.
    return room >= bandHeight || room / bandHeight * lineHeight >= readableLineHeight;
}

void Overlay::draw(ALLEGRO_FONT* font, const std::vector<std::string>& lines, double sWidth,
                   double sHeight, double middle, double clearTop) {
    drawBand(font, lines, sWidth, sHeight, clearTop, Place{false, middle, 0, 0});
}

void Overlay::drawClearOf(ALLEGRO_FONT* font, const std::vector<std::string>& lines,
                          const std::vector<std::string>& brief, double sWidth, double sHeight,
                          double clearTop, double keepTop, double keepBottom) {
    const Place place{true, 0, keepTop, keepBottom};
    const Measures whole = measure(font, lines);
    const double fit = fitScale(whole.width, whole.height, sWidth, sHeight, clearTop);
    // Tested at the scale drawBand() will start from, so the choice of text matches what is drawn.
    // The brief lines are not tested themselves; they may still overlap the kept rows.
    const bool fits = fitsClearOf(whole.height * fit, whole.lineHeight * fit, sHeight, clearTop,
                                  keepTop, keepBottom);
    drawBand(font, fits || brief.empty() ? lines : brief, sWidth, sHeight, clearTop, place);
}

Overlay::Measures Overlay::measure(ALLEGRO_FONT* font, const std::vector<std::string>& lines) {
    float textWidth = 0;
    for (const std::string& line : lines) {
        textWidth = std::max(textWidth, (float)al_get_text_width(font, line.c_str()));
    }
    const float lineHeight = (float)al_get_font_line_height(font);
    // Half a line of padding around the text.
    return {textWidth + lineHeight, lineHeight * (lines.size() + 1), lineHeight};
}

void Overlay::drawBand(ALLEGRO_FONT* font, const std::vector<std::string>& lines, double sWidth,
                       double sHeight, double clearTop, const Place& where) {
    const Measures band = measure(font, lines);
    const float lineHeight = band.lineHeight;
    const float textWidth = band.width - lineHeight;
    const float textHeight = band.height - lineHeight;
    const float padding = lineHeight / 2;
    const float bandHeight = band.height;
    double scale = fitScale(band.width, bandHeight, sWidth, sHeight, clearTop);
    if (where.clearOf) {
        // Multiplied, not assigned: the factor is relative to the band as already fitted to the
        // screen.
        scale *= clearScale(bandHeight * scale, lineHeight * scale, sHeight, clearTop,
                            where.keepTop, where.keepBottom);
    }

    // The band is laid out around (0, 0) and then scaled and moved to its place.
    ALLEGRO_TRANSFORM saved;
    // A copy is needed, since al_use_transform() below replaces the current transform.
    al_copy_transform(&saved, al_get_current_transform());
    ALLEGRO_TRANSFORM place;
    al_identity_transform(&place);
    // Scaling comes before the translation; the other way round, the screen position would be
    // scaled too.
    al_scale_transform(&place, (float)scale, (float)scale);
    const double scaled = bandHeight * scale;
    const double middle =
        where.clearOf ? clearMiddle(scaled, sHeight, clearTop, where.keepTop, where.keepBottom)
                      : bandMiddle(scaled, sHeight, where.middle, clearTop);
    al_translate_transform(&place, (float)(sWidth / 2), (float)middle);
    // Applies the caller's transform after this one, so the band still follows any scaling or
    // shift already in force.
    al_compose_transform(&place, &saved);
    al_use_transform(&place);

    // Opaque, so that no sprite or tile shows through the words.
    const float top = -textHeight / 2;
    al_draw_filled_rounded_rectangle(-textWidth / 2 - padding, top - padding,
                                     textWidth / 2 + padding, top + textHeight + padding, 8, 8,
                                     al_map_rgb(16, 16, 16));
    for (std::size_t i = 0; i < lines.size(); i++) {
        // Three lines of 20 start at -30, -10 and 10, inside a band from -40 to 40.
        al_draw_text(font, al_map_rgb(255, 255, 255), 0, top + lineHeight * i, ALLEGRO_ALIGN_CENTRE,
                     lines[i].c_str());
    }
    // Put back so that what the caller draws next is not scaled and moved with the band.
    al_use_transform(&saved);
}
