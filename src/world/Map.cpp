#include "Map.h"

#include <algorithm>
#include <cstdlib>

#include "Dirt.h"
#include "Gravel.h"
#include "Lava.h"
#include "Sand.h"
#include "Stone.h"
#include "Water.h"

namespace {

// One axis of a walk's direction choice. The previous letter is kept when its own keep test
// passes (a test draws only when its letter matches); otherwise a fresh code from 0 to 9
// gives the forward letter for 0-3, the backward letter for 4-7 and a space for 8-9.
char chooseLetter(char previous, char forward, char backward, int keepForward, int keepBackward,
                  int keepStill) {
    if (previous == forward && rand() % 1000 <= keepForward) {
        return forward;
    }
    if (previous == backward && rand() % 1000 <= keepBackward) {
        return backward;
    }
    if (previous == ' ' && rand() % 1000 <= keepStill) {
        return ' ';
    }
    int code = rand() % 10;
    if (code <= 3) {
        return forward;
    }
    if (code <= 7) {
        return backward;
    }
    return ' ';
}

} // namespace

Map::Map(double sSize, [[maybe_unused]] std::list<Entity*>& entity,
         [[maybe_unused]] int screenWidth, [[maybe_unused]] int screenHeight, ALLEGRO_BITMAP* sDirt,
         ALLEGRO_BITMAP* sStone, ALLEGRO_BITMAP* sWater, ALLEGRO_BITMAP* sSand,
         ALLEGRO_BITMAP* sGravel, ALLEGRO_BITMAP* sLava, ALLEGRO_BITMAP* sPlayer,
         ALLEGRO_BITMAP* sZombie, ALLEGRO_BITMAP* sSkeleton, ALLEGRO_BITMAP* sBullet,
         ALLEGRO_BITMAP* sBullet2)
    : size(sSize), dirt(sDirt), water(sWater), stone(sStone), sand(sSand), gravel(sGravel),
      lava(sLava), player(sPlayer), zombie(sZombie), skeleton(sSkeleton), bullet(sBullet),
      bullet2(sBullet2) {
    generator();
}

Map::~Map() {
    for (int i = 0; i < width_size; i++) {
        for (int j = 0; j < height_size; j++) {
            delete map[i][j];
        }
        delete[] map[i];
    }
    delete[] map;
}

void Map::generator() {
    width_size = 50;
    height_size = 50;
    prepareMap();
    terrain();
    mountain();
    lake();
    river();
    path();
    borderRing();
}

void Map::prepareMap() {
    map = new Block**[width_size];
    for (int i = 0; i < width_size; i++) {
        // Empty cells, so that painting can always delete what a cell held.
        map[i] = new Block*[height_size]();
    }
}

void Map::paint(int column, int row, TileKind kind) {
    int side = (int)size;
    Block* tile = nullptr;
    switch (kind) {
    case TileKind::Dirt:
        tile = new Dirt(dirt, 0, side, side);
        break;
    case TileKind::Sand:
        tile = new Sand(sand, 0, side, side);
        break;
    case TileKind::Gravel:
        tile = new Gravel(gravel, 0, side, side);
        break;
    case TileKind::Water:
        tile = new Water(water, 0, side, side);
        break;
    case TileKind::Lava:
        tile = new Lava(lava, 0, side, side);
        break;
    case TileKind::Stone:
        tile = new Stone(stone, 1, side, side);
        break;
    }
    delete map[column][row];
    map[column][row] = tile;
}

void Map::terrain() {
    int bottom = rand() % 4;
    TileKind ground = bottom <= 2 ? TileKind::Dirt : TileKind::Sand;
    for (int i = 0; i < width_size; i++) {
        for (int j = 0; j < height_size; j++) {
            paint(i, j, ground);
        }
    }
}

void Map::mountain() {
    int howMany = rand() % 7 + 5;
    for (int n = 0; n < howMany; n++) {
        int xRadius = rand() % 5 + 4;
        int yRadius = rand() % 5 + 4;
        int x = rand() % width_size;
        int y = rand() % height_size;
        mountainAt(x, y, xRadius, yRadius);
    }
}

void Map::lake() {
    int howMany = rand() % 5 + 3;
    for (int n = 0; n < howMany; n++) {
        int xRadius = rand() % 4 + 4;
        int yRadius = rand() % 4 + 4;
        int x = rand() % width_size;
        int y = rand() % height_size;
        bool what = (rand() & 1) != 0;
        lakeAt(x, y, xRadius, yRadius, what);
    }
}

// A mountain fills where the truncated distance d <= xRadius - 2 or d < yRadius.
void Map::mountainAt(int x, int y, int xRadius, int yRadius) {
    blob(x, y, xRadius, yRadius, std::max(xRadius - 1, yRadius), TileKind::Stone);
}

// A lake fills where the truncated distance d < xRadius or d < yRadius - 1.
void Map::lakeAt(int x, int y, int xRadius, int yRadius, bool what) {
    blob(x, y, xRadius, yRadius, std::max(xRadius, yRadius - 1),
         what ? TileKind::Lava : TileKind::Water);
}

// The truncated distance is below a whole-number reach exactly when the squared distance is
// below reach squared, so whole-number arithmetic gives the same cells as sqrt would.
void Map::blob(int x, int y, int xRadius, int yRadius, int reach, TileKind kind) {
    for (int j = x - xRadius; j <= x + xRadius - 1; j++) {
        for (int k = y - yRadius; k <= y + yRadius - 1; k++) {
            if (j < 0 || j > width_size - 1 || k < 0 || k > height_size - 1) {
                continue;
            }
            if ((x - j) * (x - j) + (y - k) * (y - k) < reach * reach) {
                paint(j, k, kind);
            }
        }
    }
}

void Map::river() {
    walk(riverWalk);
}

void Map::path() {
    walk(pathWalk);
}

int Map::walk(const WalkStyle& style, std::vector<GridPoint>* centres) {
    int x = rand() % (width_size - 3) + 2;
    int y = rand() % (height_size - 3) + 2;
    int length = (rand() % 5 + style.lengthFactor) * width_size;
    char prevVertical = '\0';
    char prevHorizontal = '\0';
    int steps = 0;
    for (; steps < length; steps++) {
        if (centres != nullptr) {
            centres->push_back({x, y});
        }
        paint(x, y, style.kind);
        paint(x + 1, y, style.kind);
        paint(x - 1, y, style.kind);
        paint(x, y + 1, style.kind);
        paint(x, y - 1, style.kind);

        char vertical = chooseLetter(prevVertical, 'w', 's', style.keepVertical, style.keepVertical,
                                     style.keepVertical);
        prevVertical = vertical;
        char horizontal = chooseLetter(prevHorizontal, 'a', 'd', style.keepSideways,
                                       style.keepSideways, style.keepNoSideways);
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
        } else if (y >= height_size - 1) {
            y = height_size - 2;
        }
        if (x <= 0) {
            x = 1;
        } else if (x >= width_size - 1) {
            x = width_size - 2;
        }
    }
    return steps;
}

void Map::borderRing() {
    for (int i = 0; i < width_size; i++) {
        for (int j = 0; j < height_size; j++) {
            if (i == 0 || i == width_size - 1 || j == 0 || j == height_size - 1) {
                paint(i, j, TileKind::Stone);
            }
        }
    }
}
