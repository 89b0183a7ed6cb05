#pragma once

#include <vector>

#include <allegro5/allegro.h>

#include "actors/GameRandom.h"

class Block;

// Lays the tiles of a new world into its grid (map[column][row], row 0 at the top): the
// ground, the mountains, the lakes, the river and path walks and the stone ring. Every random
// choice is a draw from the world's random stream, in the order the steps are called. The grid
// and the stream stay the world's.
class WorldGenerator {
  public:
    enum class TileKind { Dirt, Sand, Gravel, Water, Lava, Stone };
    // The texture of each kind, lent to the tiles; in the order of Map's constructor.
    struct TileTextures {
        ALLEGRO_BITMAP* dirt;
        ALLEGRO_BITMAP* stone;
        ALLEGRO_BITMAP* water;
        ALLEGRO_BITMAP* sand;
        ALLEGRO_BITMAP* gravel;
        ALLEGRO_BITMAP* lava;
    };
    struct GridPoint {
        int column;
        int row;
    };
    // What a direction walk paints and how readily it turns. A letter is kept for the next
    // step when a draw % 1000 <= its keep value.
    struct WalkStyle {
        TileKind kind;
        int lengthFactor;   // steps = (draw % 5 + lengthFactor) * columns
        int keepVertical;   // w, s and a vertical space
        int keepSideways;   // a and d
        int keepNoSideways; // a horizontal space
    };
    static constexpr WalkStyle riverWalk{TileKind::Water, 6, 974, 299, 749};
    static constexpr WalkStyle pathWalk{TileKind::Gravel, 1, 974, 974, 974};

    // Cells are painted as tiles of tileSide pixels.
    WorldGenerator(Block*** map, int columns, int rows, int tileSide, const TileTextures& textures,
                   GameRandom& random);

    // One ground kind over the whole grid: dirt, or sand one time in four.
    void terrain();
    // 5 to 11 stone blobs.
    void mountains();
    // 3 to 7 blobs, each of water or of lava.
    void lakes();
    void river();
    void path();
    // Stone on the outermost cells.
    void borderRing();

    // Puts a new tile of the kind into the cell and deletes the one it held.
    void paint(int column, int row, TileKind kind);
    void mountainAt(int x, int y, int xRadius, int yRadius);
    // what: true for a lava lake, false for water.
    void lakeAt(int x, int y, int xRadius, int yRadius, bool what);
    // Walks a plus-shaped brush across the grid; returns the number of steps taken and,
    // when asked, the brush centres in step order.
    int walk(const WalkStyle& style, std::vector<GridPoint>* centres = nullptr);

  private:
    // Fills the cells of the box around (x, y) that lie closer than reach to the centre.
    void blob(int x, int y, int xRadius, int yRadius, int reach, TileKind kind);

    Block*** map;
    int columns;
    int rows;
    int tileSide;
    TileTextures textures;
    GameRandom& random;
};
