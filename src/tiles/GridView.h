#pragma once

#include "tiles/Block.h"

// A look at the world's tile grid without owning it: map[column][row], row 0 at the top,
// `columns` columns of `rows` cells.
struct GridView {
    Block*** map;
    int columns;
    int rows;

    // The tile in column `column` and row `row` (whole numbers held as reals), or null when
    // the cell lies outside the grid. Bullets and actors probe the grid through it.
    Block* tileAt(double column, double row) const;
};
