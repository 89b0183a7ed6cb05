#pragma once

// The world's generation rules written out plainly on a grid of characters, drawing glibc's rand()
// in the same order as the game, so that it pins the world of every seed; and the placing of
// the player and the mobs that follows on it.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GlibcRandom.h"

namespace {

// glibc's rand(), which the game's stream gives: seeded by a reference world and drawn on by
// the placing that follows it, as one stream.
GlibcRandom reference;

const int side = 50;
const char* const symbols = ".#~:=%"; // in the order of the Map constructor's tile textures

// A grid as text, grid[row][column]: '.' dirt, ':' sand, '=' gravel, '~' water, '%' lava,
// '#' stone, '?' a cell without a known tile.
using Grid = std::vector<std::string>;

// The generation rules written out plainly on a grid of characters, drawing glibc's rand() in the
// same order as the game, so that it pins the world of every seed.
class ReferenceWorld {
  public:
    explicit ReferenceWorld(unsigned int seed) {
        reference.srand(seed);
        char ground = reference.rand() % 4 <= 2 ? '.' : ':';
        grid = Grid(side, std::string(side, ground));

        int mountains = reference.rand() % 7 + 5;
        for (int n = 0; n < mountains; n++) {
            int xRadius = reference.rand() % 5 + 4;
            int yRadius = reference.rand() % 5 + 4;
            int x = reference.rand() % side;
            int y = reference.rand() % side;
            for (int j = x - xRadius; j <= x + xRadius - 1; j++) {
                for (int k = y - yRadius; k <= y + yRadius - 1; k++) {
                    int d = (int)std::sqrt(std::pow(x - j, 2) + std::pow(y - k, 2));
                    if (inside(j, k) && (d <= xRadius - 2 || d < yRadius)) {
                        grid[k][j] = '#';
                    }
                }
            }
        }

        int lakes = reference.rand() % 5 + 3;
        for (int n = 0; n < lakes; n++) {
            int xRadius = reference.rand() % 4 + 4;
            int yRadius = reference.rand() % 4 + 4;
            int x = reference.rand() % side;
            int y = reference.rand() % side;
            bool lava = (reference.rand() & 1) != 0;
            for (int j = x - xRadius; j <= x + xRadius - 1; j++) {
                for (int k = y - yRadius; k <= y + yRadius - 1; k++) {
                    int d = (int)std::sqrt(std::pow(x - j, 2) + std::pow(y - k, 2));
                    if (inside(j, k) && (d < xRadius || d < yRadius - 1)) {
                        grid[k][j] = lava ? '%' : '~';
                    }
                }
            }
        }

        walk('~', 6, 299, 749);
        walk('=', 1, 974, 974);

        for (int i = 0; i < side; i++) {
            for (int j = 0; j < side; j++) {
                if (i == 0 || i == side - 1 || j == 0 || j == side - 1) {
                    grid[j][i] = '#';
                }
            }
        }
    }

    Grid grid;

  private:
    static bool inside(int column, int row) {
        return column >= 0 && column < side && row >= 0 && row < side;
    }

    void walk(char tile, int lengthFactor, int keepSideways, int keepNoSideways) {
        int x = reference.rand() % (side - 3) + 2;
        int y = reference.rand() % (side - 3) + 2;
        int length = (reference.rand() % 5 + lengthFactor) * side;
        char prevVertical = 'n'; // none yet
        char prevHorizontal = 'n';
        for (int step = 0; step < length; step++) {
            grid[y][x] = tile;
            grid[y][x + 1] = tile;
            grid[y][x - 1] = tile;
            grid[y + 1][x] = tile;
            grid[y - 1][x] = tile;

            int code;
            if (prevVertical == 'w' && reference.rand() % 1000 <= 974) {
                code = 0;
            } else if (prevVertical == 's' && reference.rand() % 1000 <= 974) {
                code = 4;
            } else if (prevVertical == ' ' && reference.rand() % 1000 <= 974) {
                code = 9;
            } else {
                code = reference.rand() % 10;
            }
            char vertical = code <= 3 ? 'w' : code <= 7 ? 's' : ' ';
            prevVertical = vertical;

            if (prevHorizontal == 'a' && reference.rand() % 1000 <= keepSideways) {
                code = 0;
            } else if (prevHorizontal == 'd' && reference.rand() % 1000 <= keepSideways) {
                code = 4;
            } else if (prevHorizontal == ' ' && reference.rand() % 1000 <= keepNoSideways) {
                code = 9;
            } else {
                code = reference.rand() % 10;
            }
            char horizontal = code <= 3 ? 'a' : code <= 7 ? 'd' : ' ';
            prevHorizontal = horizontal;

            y += vertical == 'w' ? 1 : vertical == 's' ? -1 : 0;
            x += horizontal == 'a' ? 1 : horizontal == 'd' ? -1 : 0;
            y = y <= 0 ? 1 : y >= side - 1 ? side - 2 : y;
            x = x <= 0 ? 1 : x >= side - 1 ? side - 2 : x;
        }
    }
};

inline std::string describe(const Grid& grid) {
    std::string text;
    for (const std::string& row : grid) {
        text += row + "\n";
    }
    return text;
}

// An actor as the world places it: its kind ("player", "zombie", "skeleton") and position.
struct PlacedActor {
    std::string kind;
    double x;
    double y;
};

// Continues the random draws after the grid: the player's cell, then per mob its cells and
// its kind, on the finished grid.
inline std::vector<PlacedActor> placeActors(const Grid& grid) {
    auto open = [&](int x, int y) {
        char tile = grid[side - y][x];
        return tile != '#' && tile != '%';
    };
    std::vector<PlacedActor> placed;
    int x, y;
    do {
        x = reference.rand() % (side - 3) + 2;
        y = reference.rand() % (side - 3) + 2;
    } while (!open(x, y));
    const int sX = x, sY = y;
    placed.push_back({"player", x + 0.25, y - 0.25});
    for (int mob = 0; mob < 50; mob++) {
        do {
            x = reference.rand() % (side - 2) + 2;
            y = reference.rand() % (side - 2) + 2;
        } while (!(open(x, y) && std::abs(x - sX) >= 5 && std::abs(y - sY) >= 5));
        placed.push_back({reference.rand() % 5 <= 2 ? "zombie" : "skeleton", x + 0.25, y - 0.25});
    }
    return placed;
}

} // namespace
