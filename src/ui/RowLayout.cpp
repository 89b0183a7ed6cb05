#include "ui/RowLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest font whose lines fit in this many pixels.
int fontFor(int pixels, double lineRatio) {
    return (int)std::floor(pixels / lineRatio);
}

// The pixels a line of this font needs.
int lineFor(int font, double lineRatio) {
    return (int)std::ceil(font * lineRatio);
}

} // namespace

RowLayout RowLayout::fit(int width, int height, int rows, double lineRatio) {
    RowLayout layout;
    layout.rows = rows;
    // The title as large as a menu button's text at most, the hint smaller; both readable.
    layout.titleFont = std::max(smallestFont, height / 20);
    layout.titleHeight = lineFor(layout.titleFont, lineRatio) + height / 60;
    layout.hintFont = std::max(smallestFont, height / 36);
    layout.hintHeight = lineFor(layout.hintFont, lineRatio) + height / 60;
    const int room = std::max(1, height - layout.titleHeight - layout.hintHeight);

    // A row is three quarters of its pitch; its frame a twelfth of its height, 2 pixels at
    // least; its text fills the strip inside the frame.
    auto frameOf = [](int rowHeight) { return std::max(2, rowHeight / 12); };
    auto fontOf = [&](int rowHeight) {
        return fontFor(rowHeight - 2 * frameOf(rowHeight), lineRatio);
    };
    int pitch = room / rows;
    if (fontOf(pitch * 3 / 4) < smallestFont) {
        // Too small for every row: the fewest pixels a readable row needs, and as many of
        // those as the room holds.
        pitch = pitch * 3 / 4 < 1 ? 1 : pitch;
        while (fontOf(pitch * 3 / 4) < smallestFont) {
            pitch++;
        }
    }
    layout.pitch = pitch;
    layout.shown = std::max(1, std::min(rows, room / pitch));
    layout.height = pitch * 3 / 4;
    layout.frame = frameOf(layout.height);
    // No larger than the menu's text: a large screen gets roomy rows, not huge letters.
    layout.fontSize = std::min(fontOf(layout.height), height / 15);
    layout.width = std::min(width - 2 * std::max(4, width / 40), std::max(width / 2, 560));
    layout.left = (width - layout.width) / 2;
    // The rows shown stand in the middle of the room.
    layout.top = layout.titleHeight + (room - (layout.shown - 1) * pitch - layout.height) / 2;
    return layout;
}

int RowLayout::firstShown(int lit, int before) const {
    int first = std::max(0, std::min(before, rows - shown));
    if (lit >= 0 && lit < rows) {
        first = std::min(first, lit);
        first = std::max(first, lit - shown + 1);
    }
    return first;
}
