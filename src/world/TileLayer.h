#pragma once

#include <vector>

#include <allegro5/allegro.h>

#include "world/Camera.h"

class Block;

// Draws the tiles a camera shows, each a whole tile on whole pixels, from an atlas: one strip of
// the grid's textures, each drawn once at the tile size as a tile would draw it. The tiles are
// copied from it 1:1 in one held batch with nearest filtering and, when every cell of the atlas
// is opaque, without blending: pixel for pixel what drawing each tile's texture gives.
class TileLayer {
  public:
    // Rows [firstRow, endRow) and columns [firstColumn, endColumn) of the grid.
    struct TileRange {
        int firstRow;
        int endRow;
        int firstColumn;
        int endColumn;
    };

    // A grid of columns x rows tiles of size pixels (map[column][row], row 0 at the top), which
    // never changes once the layer draws it.
    TileLayer(Block*** map, int columns, int rows, double size);
    ~TileLayer();
    TileLayer(const TileLayer&) = delete;
    TileLayer& operator=(const TileLayer&) = delete;

    // The tiles of range that lie on a screen of width x height pixels.
    TileRange onScreen(const TileRange& range, const Camera& camera, double width,
                       double height) const;
    // Clears the current target to colour where drawing the tiles of range at the camera's
    // offsets would leave it showing: only the margins around them when they are copied opaque
    // (they cover everything else), all of it otherwise. The frame is the same as after a full
    // clear, at a fraction of the pixels written.
    void clearAround(const TileRange& range, const Camera& camera, ALLEGRO_COLOR colour);
    // Draws the tiles of range at the camera's offsets into the current target.
    void draw(const TileRange& range, const Camera& camera);
    // Each tile drawn by its own Block::display: the reference the atlas must match.
    void setOneByOne(bool enabled);
    // Makes the atlas for the current target's kind of bitmap, if it is not made yet; the first
    // frame makes it otherwise.
    void prepare();
    // Whether the tiles are copied without blending: every texture of the grid is opaque.
    bool drawsOpaque() const { return opaque; }

  private:
    // One stretch of tiles wearing the same texture: columns x rows tiles from its first.
    struct Patch {
        int cell;
        int firstColumn;
        int firstRow;
        int columns;
        int rows;
    };

    bool buildAtlas();
    // One bitmap per atlas cell, copied from it, for OpenGL to repeat across a patch; none
    // when any of them cannot be made.
    bool buildCellTextures();
    void destroyCellTextures();
    // Covers range with as few patches as a greedy sweep finds, row by row: each patch as wide
    // as its first row's run of one texture, then as deep as that run repeats below.
    void mergeIntoPatches(const TileRange& range);
    void drawOneByOne(const TileRange& range, const Camera& camera);
    void drawFromAtlas(const TileRange& range, const Camera& camera);
    // Opaque tiles on an OpenGL display without shaders: sent to OpenGL directly, each texel
    // replacing the pixel, one rectangle a patch with its texture repeated. False, drawing
    // nothing, where that does not apply.
    bool drawOpaqueThroughOpenGL(const TileRange& range, const Camera& camera);

    Block*** map;
    int columns;
    int rows;
    double size;
    ALLEGRO_BITMAP* atlas = nullptr;
    bool atlasFailed = false;
    bool oneByOne = false;
    bool opaque = false;
    // The atlas cell of every tile, column by column.
    std::vector<int> cells;
    // Each atlas cell on its own, for OpenGL: made with the atlas on a display when the tiles
    // are opaque, empty otherwise.
    std::vector<ALLEGRO_BITMAP*> cellTextures;
    // A frame's patches, and which tiles of its range they cover; kept for their capacity, so
    // that a frame allocates nothing.
    std::vector<Patch> patches;
    std::vector<unsigned char> covered;
};
