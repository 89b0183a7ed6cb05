#include "world/TileLayer.h"

#include <algorithm>
#include <cmath>

#include "tiles/Block.h"

namespace {

// Whether every pixel of the bitmap is fully opaque.
bool isOpaque(ALLEGRO_BITMAP* bitmap) {
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!region) {
        return false;
    }
    const int width = al_get_bitmap_width(bitmap), height = al_get_bitmap_height(bitmap);
    bool opaque = true;
    for (int y = 0; y < height && opaque; y++) {
        const unsigned char* row = (const unsigned char*)region->data + y * region->pitch;
        for (int x = 0; x < width && opaque; x++) {
            opaque = row[4 * x + 3] == 255; // bytes R, G, B, A
        }
    }
    al_unlock_bitmap(bitmap);
    return opaque;
}

} // namespace

TileLayer::TileLayer(Block*** map, int columns, int rows, double size)
    : map(map), columns(columns), rows(rows), size(size) {}

TileLayer::~TileLayer() {
    if (atlas) {
        al_destroy_bitmap(atlas);
    }
}

TileLayer::TileRange TileLayer::onScreen(const TileRange& range, const Camera& camera, double width,
                                         double height) const {
    TileRange shown;
    shown.firstColumn = std::max(range.firstColumn, (int)std::floor(-camera.xMove / size));
    shown.endColumn = std::min(range.endColumn, (int)std::ceil((width - camera.xMove) / size));
    shown.firstRow = std::max(range.firstRow, (int)std::floor(-camera.yMove / size));
    shown.endRow = std::min(range.endRow, (int)std::ceil((height - camera.yMove) / size));
    return shown;
}

bool TileLayer::buildAtlas() {
    // One cell per texture of the grid, drawn by the first tile that wears it.
    std::vector<Block*> wearers;
    cells.assign(columns * rows, 0);
    for (int j = 0; j < columns; j++) {
        for (int i = 0; i < rows; i++) {
            ALLEGRO_BITMAP* texture = map[j][i]->getTexture();
            auto same = [texture](const Block* tile) { return tile->getTexture() == texture; };
            auto found = std::find_if(wearers.begin(), wearers.end(), same);
            if (found == wearers.end()) {
                found = wearers.insert(wearers.end(), map[j][i]);
            }
            cells[j * rows + i] = (int)(found - wearers.begin());
        }
    }

    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    const int newFlags = al_get_new_bitmap_flags();
    // Tiles land on whole pixels 1:1, where nearest filtering gives what linear does, cheaper.
    int flags = newFlags & ~(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR | ALLEGRO_MIPMAP);
    // On a display the atlas must live on the graphics card, like the screen it is drawn to.
    if (!(al_get_bitmap_flags(target) & ALLEGRO_MEMORY_BITMAP)) {
        flags = (flags & ~ALLEGRO_MEMORY_BITMAP) | ALLEGRO_VIDEO_BITMAP;
    }
    al_set_new_bitmap_flags(flags);
    atlas = al_create_bitmap((int)wearers.size() * (int)size, (int)size);
    al_set_new_bitmap_flags(newFlags);
    if (!atlas) {
        return false;
    }
    al_set_target_bitmap(atlas);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    for (std::size_t cell = 0; cell < wearers.size(); cell++) {
        wearers[cell]->display((double)cell, 0, size);
    }
    al_set_target_bitmap(target);
    // A texture with any see-through pixel keeps the tiles blended, exact for any texture.
    opaque = isOpaque(atlas);
    return true;
}

void TileLayer::prepare() {
    if (!oneByOne && !atlas && !atlasFailed) {
        // The atlas copies whole cells to whole pixels: exact only for a whole tile size.
        atlasFailed = size != std::floor(size) || !buildAtlas();
    }
}

void TileLayer::setOneByOne(bool enabled) {
    oneByOne = enabled;
}

void TileLayer::draw(const TileRange& range, const Camera& camera) {
    prepare();
    if (oneByOne || !atlas) {
        drawOneByOne(range, camera);
    } else {
        drawFromAtlas(range, camera);
    }
}

void TileLayer::drawOneByOne(const TileRange& range, const Camera& camera) {
    for (int i = range.firstRow; i < range.endRow; i++) {
        for (int j = range.firstColumn; j < range.endColumn; j++) {
            map[j][i]->display(j + camera.xMove / size, i + camera.yMove / size, size);
        }
    }
}

void TileLayer::drawFromAtlas(const TileRange& range, const Camera& camera) {
    const int side = (int)size;
    int op, source, destination, alphaOp, alphaSource, alphaDestination;
    al_get_separate_blender(&op, &source, &destination, &alphaOp, &alphaSource, &alphaDestination);
    if (opaque) {
        // Opaque tiles over the cleared screen: blending would give the same pixels, slower.
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    }
    al_hold_bitmap_drawing(true);
    for (int i = range.firstRow; i < range.endRow; i++) {
        for (int j = range.firstColumn; j < range.endColumn; j++) {
            al_draw_bitmap_region(atlas, float(cells[j * rows + i] * side), 0, float(side),
                                  float(side), float(j * side + camera.xMove),
                                  float(i * side + camera.yMove), 0);
        }
    }
    al_hold_bitmap_drawing(false);
    al_set_separate_blender(op, source, destination, alphaOp, alphaSource, alphaDestination);
}
