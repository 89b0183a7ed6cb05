/*
 * Builds a world's tile grid in layers, where a later layer replaces what an earlier one put in
 * the same cell. Each step ends in paint, which swaps the tile object of one cell: terrain fills
 * the whole grid, mountains and lakes stamp round blobs, river and path drag a brush along a
 * random walk, and borderRing closes the edge. So terrain has to run first and borderRing last.
 * The steps share one random stream, so adding, dropping or reordering a draw changes the world
 * that a seed gives.
 */
#include "world/WorldGenerator.h"

#include <algorithm>

#include "tiles/Dirt.h"
#include "tiles/Gravel.h"
#include "tiles/Lava.h"
#include "tiles/Sand.h"
#include "tiles/Stone.h"
#include "tiles/Water.h"

namespace {

// One axis of a walk's direction choice. The previous letter is kept when its own keep test
// passes (a test draws only when its letter matches); otherwise a fresh code from 0 to 9
// gives the forward letter for 0-3, the backward letter for 4-7 and a space for 8-9.
char chooseLetter(char previous, char forward, char backward, int keepForward, int keepBackward,
                  int keepStill, GameRandom& random) {
    // A walk's first step passes a null character as previous, which matches no letter, so it
    // costs one draw; a failed keep test costs two. Because of the <=, a keep value of 299 passes
    // for 300 of the 1000 remainders. The fresh code may give the same letter again, so with even
    // draws a river's sideways letter repeats with a chance of 0.3 + 0.7 x 0.4 = 0.58.
    if (previous == forward && random.next() % 1000 <= keepForward) {
        return forward;
    }
    if (previous == backward && random.next() % 1000 <= keepBackward) {
        return backward;
    }
    if (previous == ' ' && random.next() % 1000 <= keepStill) {
        return ' ';
    }
    int code = random.next() % 10;
    if (code <= 3) {
        return forward;
    }
    if (code <= 7) {
        return backward;
    }
    return ' ';
}

} // namespace

WorldGenerator::WorldGenerator(Block*** map, int columns, int rows, int tileSide,
                               const TileTextures& textures, GameRandom& random)
    : map(map), columns(columns), rows(rows), tileSide(tileSide), textures(textures),
      random(random) {}

void WorldGenerator::paint(int column, int row, TileKind kind) {
    const int side = tileSide;
    Block* tile = nullptr;
    switch (kind) {
    case TileKind::Dirt:
        tile = new Dirt(textures.dirt, 0, side, side);
        break;
    case TileKind::Sand:
        tile = new Sand(textures.sand, 0, side, side);
        break;
    case TileKind::Gravel:
        tile = new Gravel(textures.gravel, 0, side, side);
        break;
    case TileKind::Water:
        tile = new Water(textures.water, 0, side, side);
        break;
    case TileKind::Lava:
        tile = new Lava(textures.lava, 0, side, side);
        break;
    case TileKind::Stone:
        tile = new Stone(textures.stone, 1, side, side);
        break;
    }
    // The cell owns its tile, so before the first paint it must hold null or a tile made with new.
    // Column and row are not checked here; callers keep them inside the grid.
    delete map[column][row];
    map[column][row] = tile;
}

void WorldGenerator::terrain() {
    int bottom = random.next() % 4;
    TileKind ground = bottom <= 2 ? TileKind::Dirt : TileKind::Sand;
    for (int i = 0; i < columns; i++) {
        for (int j = 0; j < rows; j++) {
            paint(i, j, ground);
        }
    }
}

void WorldGenerator::mountains() {
    int howMany = random.next() % 7 + 5;
    for (int n = 0; n < howMany; n++) {
        // Each draw has its own statement because C++ does not fix the order in which call
        // arguments are evaluated; drawing inside the mountainAt call could change the world of a
        // seed.
        int xRadius = random.next() % 5 + 4;
        int yRadius = random.next() % 5 + 4;
        int x = random.next() % columns;
        int y = random.next() % rows;
        mountainAt(x, y, xRadius, yRadius);
    }
}

void WorldGenerator::lakes() {
    int howMany = random.next() % 5 + 3;
    for (int n = 0; n < howMany; n++) {
        int xRadius = random.next() % 4 + 4;
        int yRadius = random.next() % 4 + 4;
        int x = random.next() % columns;
        int y = random.next() % rows;
        bool what = (random.next() & 1) != 0;
        lakeAt(x, y, xRadius, yRadius, what);
    }
}

// A mountain fills where the truncated distance d <= xRadius - 2 or d < yRadius.
void WorldGenerator::mountainAt(int x, int y, int xRadius, int yRadius) {
    // For a whole d, d <= xRadius - 2 means d < xRadius - 1, so both tests join into one reach.
    // Radii 8 and 4 give max(7, 4) = 7, but the box still cuts the blob off 4 rows above the
    // centre and 3 below it.
    blob(x, y, xRadius, yRadius, std::max(xRadius - 1, yRadius), TileKind::Stone);
}

// A lake fills where the truncated distance d < xRadius or d < yRadius - 1.
void WorldGenerator::lakeAt(int x, int y, int xRadius, int yRadius, bool what) {
    blob(x, y, xRadius, yRadius, std::max(xRadius, yRadius - 1),
         what ? TileKind::Lava : TileKind::Water);
}

// The truncated distance is below a whole-number reach exactly when the squared distance is
// below reach squared, so whole-number arithmetic gives the same cells as sqrt would.
void WorldGenerator::blob(int x, int y, int xRadius, int yRadius, int reach, TileKind kind) {
    for (int j = x - xRadius; j <= x + xRadius - 1; j++) {
        for (int k = y - yRadius; k <= y + yRadius - 1; k++) {
            // A centre may lie close to an edge, so the box can stick out of the grid.
            if (j < 0 || j > columns - 1 || k < 0 || k > rows - 1) {
                continue;
            }
            // With reach 7 the offset (5, 4) gives 41 < 49 and is filled; (5, 5) gives 50 and is
            // not, as sqrt(50) truncates to 7.
            if ((x - j) * (x - j) + (y - k) * (y - k) < reach * reach) {
                paint(j, k, kind);
            }
        }
    }
}

void WorldGenerator::river() {
    walk(riverWalk);
}

void WorldGenerator::path() {
    walk(pathWalk);
}

int WorldGenerator::walk(const WalkStyle& style, std::vector<GridPoint>* centres) {
    // The start lies in 2 to columns - 2, on 50 columns 2 to 48, so the brush's arms fit at once.
    // Both grid sizes must be above 3 to keep the modulus positive.
    int x = random.next() % (columns - 3) + 2;
    int y = random.next() % (rows - 3) + 2;
    int length = (random.next() % 5 + style.lengthFactor) * columns;
    char prevVertical = '\0';
    char prevHorizontal = '\0';
    int steps = 0;
    for (; steps < length; steps++) {
        if (centres != nullptr) {
            // Stored before the move, so the list begins with the start point and lacks the
            // position reached by the last move.
            centres->push_back({x, y});
        }
        paint(x, y, style.kind);
        paint(x + 1, y, style.kind);
        paint(x - 1, y, style.kind);
        paint(x, y + 1, style.kind);
        paint(x, y - 1, style.kind);

        // The vertical letter is drawn before the horizontal one; swapping them would hand each
        // axis the other's draws.
        char vertical = chooseLetter(prevVertical, 'w', 's', style.keepVertical, style.keepVertical,
                                     style.keepVertical, random);
        prevVertical = vertical;
        char horizontal = chooseLetter(prevHorizontal, 'a', 'd', style.keepSideways,
                                       style.keepSideways, style.keepNoSideways, random);
        prevHorizontal = horizontal;

        if (vertical == 'w') {
            y++;
        } else if (vertical == 's') {
            y--;
        }
        if (horizontal == 'a') {
            x++;
        } else if (horizontal == 'd') {
            x--;
        }

        // Keep the brush inside the grid: the point stays off the outermost ring.
        if (y <= 0) {
            y = 1;
        } else if (y >= rows - 1) {
            y = rows - 2;
        }
        if (x <= 0) {
            x = 1;
        } else if (x >= columns - 1) {
            x = columns - 2;
        }
    }
    return steps;
}

// Needed after the blobs and walks, which can overwrite the edge: a brush centred on column 1
// paints column 0.
void WorldGenerator::borderRing() {
    for (int i = 0; i < columns; i++) {
        for (int j = 0; j < rows; j++) {
            if (i == 0 || i == columns - 1 || j == 0 || j == rows - 1) {
                paint(i, j, TileKind::Stone);
            }
        }
    }
}
