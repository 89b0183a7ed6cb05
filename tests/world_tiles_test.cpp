// The six tile kinds: walkability, step effects and drawing; the bounds-checked grid lookup.

#include <cmath>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "tiles/Dirt.h"
#include "tiles/Gravel.h"
#include "tiles/GridView.h"
#include "tiles/Lava.h"
#include "tiles/Sand.h"
#include "tiles/Stone.h"
#include "tiles/Water.h"

namespace {

// What one tile kind must do to a walker who arrives with speed 3 and health 100.
struct TileCase {
    const char* name;
    // Returns a new tile that the caller deletes. The lambdas in the table spell out Block* as
    // their return type because one that returned Dirt* would not convert to this pointer type.
    Block* (*make)(ALLEGRO_BITMAP* texture);
    bool walkable;
    // The kinds scale the speed: from 3, sand leaves three quarters (2.25), gravel gives a quarter
    // more (3.75), water halves it (1.5) and lava leaves a quarter (0.75). Stone leaves it at 3,
    // since it blocks by its height and not by slowing.
    double speedAfter;  // from speed 3
    double healthAfter; // from health 100
};

// Each kind as the world creates it: stone with height 1, the others with height 0.
const TileCase tileCases[] = {
    {"dirt", [](ALLEGRO_BITMAP* t) -> Block* { return new Dirt(t, 0, 64, 64); }, true, 3, 100},
    {"sand", [](ALLEGRO_BITMAP* t) -> Block* { return new Sand(t, 0, 64, 64); }, true, 2.25, 100},
    {"gravel", [](ALLEGRO_BITMAP* t) -> Block* { return new Gravel(t, 0, 64, 64); }, true, 3.75,
     100},
    {"water", [](ALLEGRO_BITMAP* t) -> Block* { return new Water(t, 0, 64, 64); }, true, 1.5, 100},
    {"lava", [](ALLEGRO_BITMAP* t) -> Block* { return new Lava(t, 0, 64, 64); }, true, 0.75, 99.9},
    {"stone", [](ALLEGRO_BITMAP* t) -> Block* { return new Stone(t, 1, 64, 64); }, false, 3, 100},
};

TEST(WorldTiles, EachKindHasItsWalkabilityAndStepEffect) {
    for (const TileCase& tileCase : tileCases) {
        SCOPED_TRACE(tileCase.name);
        // No texture is needed because nothing is drawn here.
        Block* tile = tileCase.make(nullptr);
        double speed = 3;
        double health = 100;
        // Changes both values in place through references, so they are set afresh for each kind
        // and one tile's effect does not carry into the next.
        tile->on_step(speed, health);
        EXPECT_EQ(tile->canWalk(), tileCase.walkable);
        EXPECT_DOUBLE_EQ(speed, tileCase.speedAfter);
        EXPECT_DOUBLE_EQ(health, tileCase.healthAfter);
        delete tile;
    }
}

// Uses one tile class for all heights, including those that can be walked on, which shows that the
// height decides and not the kind.
TEST(WorldTiles, WalkableExactlyWhenHeightIsZeroOrBelow) {
    const struct {
        int height;
        bool walkable;
    } cases[] = {{-100, true}, {-1, true}, {0, true}, {1, false}, {2, false}, {1000, false}};
    for (const auto& c : cases) {
        Stone tile(nullptr, c.height, 64, 64);
        EXPECT_EQ(tile.canWalk(), c.walkable) << "height " << c.height;
    }
}

// Exact comparison is right here: the values must come back untouched, so there is no rounding to
// allow for.
TEST(WorldTiles, BaseTileLeavesTheWalkerAlone) {
    Block tile(nullptr, 0, 64, 64);
    double speed = 3;
    double health = 100;
    tile.on_step(speed, health);
    EXPECT_EQ(speed, 3);
    EXPECT_EQ(health, 100);
}

// Draws a one-colour texture of the given pixel size through Block::display onto a black
// 160x160 canvas and checks that exactly the expected square took the colour.
struct DisplayCase {
    // The textures are smaller than, equal to and larger than the square, and some are not square
    // themselves, so both stretching and shrinking are covered.
    int textureWidth;
    int textureHeight;
    double xPos;
    double yPos;
    double size;
    // The position counts in tiles of the given size, not in pixels: x 2.5 and y 0.5 at size 16
    // put the corner at 40 and 8.
    int left; // expected square, in pixels
    int top;
    int side;
};

const DisplayCase displayCases[] = {
    {1, 1, 0, 0, 64, 0, 0, 64},       {7, 3, 0, 0, 64, 0, 0, 64},
    {64, 64, 0, 0, 64, 0, 0, 64},     {200, 100, 0, 0, 64, 0, 0, 64},
    {16, 16, 1, 2, 32, 32, 64, 32},   {5, 9, 2.5, 0.5, 16, 40, 8, 16},
    {128, 128, 1, 1, 64, 64, 64, 64},
};

TEST(WorldTiles, DisplayFillsTheTileSquareWhateverTheTextureSize) {
    ensureAllegro();
    const ALLEGRO_COLOR paint = al_map_rgb(200, 120, 40);
    for (const DisplayCase& c : displayCases) {
        SCOPED_TRACE(testing::Message()
                     << "texture " << c.textureWidth << "x" << c.textureHeight << " at (" << c.xPos
                     << ", " << c.yPos << ") size " << c.size);
        ALLEGRO_BITMAP* texture = al_create_bitmap(c.textureWidth, c.textureHeight);
        ALLEGRO_BITMAP* canvas = al_create_bitmap(160, 160);
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(canvas, nullptr);
        // Clearing acts on the current target, so the texture is painted first and the canvas then
        // becomes the target that display draws to.
        al_set_target_bitmap(texture);
        al_clear_to_color(paint);
        al_set_target_bitmap(canvas);
        al_clear_to_color(al_map_rgb(0, 0, 0));

        // The tile is made with 64 by 64 while some cases draw at 32 or 16, so the painted square
        // has to follow the size passed to display.
        Dirt tile(texture, 0, 64, 64);
        tile.display(c.xPos, c.yPos, c.size);

        // Mismatches are counted and checked once, so a misplaced square gives one failure instead
        // of thousands.
        int wrong = 0;
        for (int y = 0; y < 160; y++) {
            for (int x = 0; x < 160; x++) {
                bool inside =
                    x >= c.left && x < c.left + c.side && y >= c.top && y < c.top + c.side;
                unsigned char r, g, b;
                al_unmap_rgb(al_get_pixel(canvas, x, y), &r, &g, &b);
                bool painted = r == 200 && g == 120 && b == 40;
                // Catches both kinds of error: a gap inside the square and colour spilt outside
                // it.
                if (painted != inside) {
                    wrong++;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // The canvas is still the drawing target, so it is released before it is destroyed.
        al_set_target_bitmap(nullptr);
        al_destroy_bitmap(canvas);
        al_destroy_bitmap(texture);
    }
}

// A 3 x 2 grid: every cell inside is found in its column and row; anything outside, NaN
// included, finds nothing.
TEST(WorldTiles, GridLookupFindsCellsInsideAndNothingOutside) {
    const int columns = 3, rows = 2;
    Dirt tiles[columns][rows] = {{{nullptr, 0, 64, 64}, {nullptr, 0, 64, 64}},
                                 {{nullptr, 0, 64, 64}, {nullptr, 0, 64, 64}},
                                 {{nullptr, 0, 64, 64}, {nullptr, 0, 64, 64}}};
    // The lookup takes the column first, so the grid is an array of pointers to columns. These
    // local arrays must stay alive as long as the view that is built on them.
    Block* cells[columns][rows];
    Block** columnsOf[columns];
    for (int column = 0; column < columns; column++) {
        for (int row = 0; row < rows; row++) {
            cells[column][row] = &tiles[column][row];
        }
        columnsOf[column] = cells[column];
    }
    const GridView grid{columnsOf, columns, rows};
    for (int column = 0; column < columns; column++) {
        for (int row = 0; row < rows; row++) {
            EXPECT_EQ(grid.tileAt(column, row), &tiles[column][row]) << column << "," << row;
        }
    }
    // A fraction inside the grid truncates to its cell.
    EXPECT_EQ(grid.tileAt(2.5, 1.999), &tiles[2][1]);
    // Besides the first cells past each edge this holds values that a plain conversion to int
    // would mishandle: -0.5 truncates to 0 and would pass for a cell inside, while NaN, 1e300 and
    // the infinities have no int value at all. The range therefore has to be checked on the
    // doubles, before converting.
    const double outside[][2] = {{-1, 0},  {0, -1},  {3, 0},     {0, 2},        {-0.5, 0},
                                 {NAN, 0}, {0, NAN}, {1e300, 1}, {INFINITY, 0}, {0, -INFINITY}};
    for (const auto& cell : outside) {
        EXPECT_EQ(grid.tileAt(cell[0], cell[1]), nullptr) << cell[0] << "," << cell[1];
    }
}

} // namespace
