#include "world/TileLayer.h"

#include <algorithm>
#include <cmath>

#include <allegro5/allegro_opengl.h>

// OpenGL 1.2's, which the header of an OpenGL 1.1 system (Windows) lacks.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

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
    destroyCellTextures();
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
    // At most one patch a tile: reserved now, a frame never grows them.
    patches.reserve((std::size_t)columns * rows);
    covered.reserve((std::size_t)columns * rows);
    // Opaque tiles on a display may go to OpenGL in patches, which repeat single cells.
    if (opaque && !(al_get_bitmap_flags(atlas) & ALLEGRO_MEMORY_BITMAP)) {
        buildCellTextures();
    }
    return true;
}

void TileLayer::destroyCellTextures() {
    for (ALLEGRO_BITMAP* cell : cellTextures) {
        al_destroy_bitmap(cell);
    }
    cellTextures.clear();
}

bool TileLayer::buildCellTextures() {
    const int side = (int)size, count = al_get_bitmap_width(atlas) / side;
    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    const int newFlags = al_get_new_bitmap_flags(), newFormat = al_get_new_bitmap_format();
    al_set_new_bitmap_flags(al_get_bitmap_flags(atlas));
    al_set_new_bitmap_format(al_get_bitmap_format(atlas));
    int op, source, destination, alphaOp, alphaSource, alphaDestination;
    al_get_separate_blender(&op, &source, &destination, &alphaOp, &alphaSource, &alphaDestination);
    bool built = true;
    for (int cell = 0; cell < count && built; cell++) {
        ALLEGRO_BITMAP* bitmap = al_create_bitmap(side, side);
        built = bitmap != nullptr;
        if (built) {
            cellTextures.push_back(bitmap);
            al_set_target_bitmap(bitmap);
            // A 1:1 nearest copy without blending: the cell's texels exactly.
            al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
            al_draw_bitmap_region(atlas, float(cell * side), 0, float(side), float(side), 0, 0, 0);
            // Repeating needs a texture of exactly the cell, not one padded around it.
            int textureWidth = 0, textureHeight = 0, u = -1, v = -1;
            al_get_opengl_texture_position(bitmap, &u, &v);
            built = al_get_opengl_texture(bitmap) &&
                    al_get_opengl_texture_size(bitmap, &textureWidth, &textureHeight) &&
                    textureWidth == side && textureHeight == side && u == 0 && v == 0;
        }
    }
    al_set_target_bitmap(target);
    al_set_separate_blender(op, source, destination, alphaOp, alphaSource, alphaDestination);
    al_set_new_bitmap_flags(newFlags);
    al_set_new_bitmap_format(newFormat);
    if (!built) {
        destroyCellTextures();
    }
    return built;
}

void TileLayer::mergeIntoPatches(const TileRange& range) {
    const int shownColumns = range.endColumn - range.firstColumn;
    const int shownRows = range.endRow - range.firstRow;
    patches.clear();
    covered.assign((std::size_t)std::max(0, shownColumns * shownRows), 0);
    auto cellAt = [&](int column, int row) { return cells[column * rows + row]; };
    auto isCovered = [&](int column, int row) -> unsigned char& {
        return covered[(row - range.firstRow) * shownColumns + (column - range.firstColumn)];
    };
    for (int row = range.firstRow; row < range.endRow; row++) {
        for (int column = range.firstColumn; column < range.endColumn; column++) {
            if (isCovered(column, row)) {
                continue;
            }
            const int cell = cellAt(column, row);
            int end = column + 1;
            while (end < range.endColumn && !isCovered(end, row) && cellAt(end, row) == cell) {
                end++;
            }
            int bottom = row + 1;
            for (; bottom < range.endRow; bottom++) {
                bool same = true;
                for (int j = column; j < end && same; j++) {
                    same = !isCovered(j, bottom) && cellAt(j, bottom) == cell;
                }
                if (!same) {
                    break;
                }
            }
            for (int i = row; i < bottom; i++) {
                for (int j = column; j < end; j++) {
                    isCovered(j, i) = 1;
                }
            }
            patches.push_back(Patch{cell, column, row, end - column, bottom - row});
        }
    }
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

void TileLayer::clearAround(const TileRange& range, const Camera& camera, ALLEGRO_COLOR colour) {
    prepare();
    int clipX, clipY, clipWidth, clipHeight;
    al_get_clipping_rectangle(&clipX, &clipY, &clipWidth, &clipHeight);
    // The tiles' rectangle, whole pixels as drawFromAtlas places them, within the clipping,
    // which counts the target's pixels: the tiles' are scaled by the transform in use.
    const int side = (int)size;
    float x0 = float(range.firstColumn * side + camera.xMove);
    float y0 = float(range.firstRow * side + camera.yMove);
    float x1 = float(range.endColumn * side + camera.xMove);
    float y1 = float(range.endRow * side + camera.yMove);
    al_transform_coordinates(al_get_current_transform(), &x0, &y0);
    al_transform_coordinates(al_get_current_transform(), &x1, &y1);
    const int left = std::max(clipX, (int)x0);
    const int right = std::min(clipX + clipWidth, (int)x1);
    const int top = std::max(clipY, (int)y0);
    const int bottom = std::min(clipY + clipHeight, (int)y1);
    if (oneByOne || !atlas || !opaque || left >= right || top >= bottom) {
        al_clear_to_color(colour);
        return;
    }
    // The bands above and below the tiles, then those to their left and right.
    const int clipRight = clipX + clipWidth, clipBottom = clipY + clipHeight;
    const int bands[4][4] = {{clipX, clipY, clipRight, top},
                             {clipX, bottom, clipRight, clipBottom},
                             {clipX, top, left, bottom},
                             {right, top, clipRight, bottom}};
    for (const auto& band : bands) {
        if (band[0] < band[2] && band[1] < band[3]) {
            al_set_clipping_rectangle(band[0], band[1], band[2] - band[0], band[3] - band[1]);
            al_clear_to_color(colour);
        }
    }
    al_set_clipping_rectangle(clipX, clipY, clipWidth, clipHeight);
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

bool TileLayer::drawOpaqueThroughOpenGL(const TileRange& range, const Camera& camera) {
#ifdef ALLEGRO_CFG_OPENGLES
    // OpenGL ES (WebGL in a browser) has no fixed-function calls; Allegro draws the tiles.
    (void)range;
    (void)camera;
    return false;
#else
    // Allegro multiplies every texel by the drawing's tint, white here: the same pixels as the
    // texel alone, but the software renderer pays for the product on every pixel of the screen.
    // It also pays for the edges of every rectangle it fills, so a patch of like tiles goes as
    // one rectangle with its texture repeated.
    ALLEGRO_DISPLAY* display = al_get_current_display();
    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    if (!opaque || !display || !target || al_is_bitmap_drawing_held() ||
        (al_get_bitmap_flags(target) & ALLEGRO_MEMORY_BITMAP) ||
        (al_get_bitmap_flags(atlas) & ALLEGRO_MEMORY_BITMAP) ||
        !(al_get_display_flags(display) & ALLEGRO_OPENGL) ||
        (al_get_display_flags(display) & ALLEGRO_PROGRAMMABLE_PIPELINE)) {
        return false;
    }
    if (cellTextures.empty()) {
        return false;
    }
    mergeIntoPatches(range);

    const GLboolean textured = glIsEnabled(GL_TEXTURE_2D), blended = glIsEnabled(GL_BLEND);
    GLint bound = 0, mode = GL_MODULATE;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_BLEND);
    const int side = (int)size;
    for (std::size_t cell = 0; cell < cellTextures.size(); cell++) {
        glBindTexture(GL_TEXTURE_2D, al_get_opengl_texture(cellTextures[cell]));
        GLint wrapS = GL_CLAMP_TO_EDGE, wrapT = GL_CLAMP_TO_EDGE;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Two triangles a patch, as Allegro draws a bitmap, through the transformation it has
        // set. Allegro keeps a bitmap upside down in its texture: its top row at v = 1, so a
        // patch n tiles deep runs from v = n at its top to v = 0.
        glBegin(GL_TRIANGLES);
        for (const Patch& patch : patches) {
            if (patch.cell != (int)cell) {
                continue;
            }
            const float right = (float)patch.columns, top = (float)patch.rows;
            const float x0 = float(patch.firstColumn * side + camera.xMove);
            const float y0 = float(patch.firstRow * side + camera.yMove);
            const float x1 = x0 + float(patch.columns * side);
            const float y1 = y0 + float(patch.rows * side);
            const float corners[6][4] = {{0, top, x0, y0}, {right, top, x1, y0}, {right, 0, x1, y1},
                                         {0, top, x0, y0}, {right, 0, x1, y1},   {0, 0, x0, y1}};
            for (const auto& corner : corners) {
                glTexCoord2f(corner[0], corner[1]);
                glVertex2f(corner[2], corner[3]);
            }
        }
        glEnd();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    glBindTexture(GL_TEXTURE_2D, (GLuint)bound);
    if (!textured) {
        glDisable(GL_TEXTURE_2D);
    }
    if (blended) {
        glEnable(GL_BLEND);
    }
    return true;
#endif
}

void TileLayer::drawFromAtlas(const TileRange& range, const Camera& camera) {
    if (drawOpaqueThroughOpenGL(range, camera)) {
        return;
    }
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
