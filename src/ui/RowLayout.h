#pragma once

// Where the rows of a list screen of ours (the Settings screen) stand: a title at the top, a
// hint line at the foot, and between them rows whose text fits inside each row's strip (the
// filling inside its frame) at no less than a readable size. When the screen is too small for
// every row at that size, it shows as many as fit and scrolls to keep the lit one in sight.
class RowLayout {
  public:
    // The smallest font of a row, the title or the hint, in pixels.
    static constexpr int smallestFont = 12;

    // The layout for rows on a screen of width x height; lineRatio is the font's line height
    // over its size.
    static RowLayout fit(int width, int height, int rows, double lineRatio);

    // The first row shown so that the lit one (-1: none) stands in sight, from the first row
    // shown before.
    int firstShown(int lit, int before) const;

    int rows = 0;
    // Rows shown at once, and the distance from one row's top to the next's.
    int shown = 0;
    int pitch = 0;
    // Each row's place, size, frame band and font.
    int left = 0;
    int width = 0;
    int height = 0;
    int frame = 0;
    int fontSize = 0;
    // The first row's top.
    int top = 0;
    // The title's and the hint's bands, at the top and the foot, and their fonts.
    int titleHeight = 0;
    int titleFont = 0;
    int hintHeight = 0;
    int hintFont = 0;
};
