#include "world/WorldTextures.h"

#include <algorithm>
#include <memory>

#include "world/Map.h"

WorldTextures::WorldTextures() : WorldTextures([](Texture) { return blank(1); }) {}

WorldTextures::WorldTextures(const std::function<ALLEGRO_BITMAP*(Texture)>& make) {
    for (int texture = 0; texture < textureCount; texture++) {
        textures[texture] = make(Texture(texture));
    }
    gatherActorSheet();
}

WorldTextures::~WorldTextures() {
    // The sheet's parts before the sheet.
    for (ALLEGRO_BITMAP* texture : textures) {
        if (texture != nullptr) {
            al_destroy_bitmap(texture);
        }
    }
    if (barTexture != nullptr) {
        al_destroy_bitmap(barTexture);
    }
    if (actorSheet != nullptr) {
        al_destroy_bitmap(actorSheet);
    }
}

namespace {

int powerOfTwoFrom(int side) {
    int power = 1;
    while (power < side) {
        power *= 2;
    }
    return power;
}

} // namespace

void WorldTextures::gatherActorSheet() {
    const int first = PlayerTexture;
    const int end = textureCount;
    for (int texture = first; texture < end; texture++) {
        if (textures[texture] == nullptr) {
            return;
        }
    }
    // Two pixels of border: a bilinear read half a texel beyond a part's edge, at any scale,
    // stays in its border. The white patch is read at its centre only.
    const int border = 2;
    const int whiteSide = 4;
    int sheetWidth = 0;
    int sheetHeight = whiteSide + 2 * border;
    for (int texture = first; texture < end; texture++) {
        sheetWidth += al_get_bitmap_width(textures[texture]) + 2 * border;
        sheetHeight = std::max(sheetHeight, al_get_bitmap_height(textures[texture]) + border);
    }
    sheetWidth += whiteSide + 2 * border;
    // Sides of a power of two, as each texture's own are: a texture coordinate is then a whole
    // texel over a power of two, exact, and a pixel centre that falls on the line between two
    // texels is given the same one as by the texture alone.
    sheetWidth = powerOfTwoFrom(sheetWidth);
    sheetHeight = powerOfTwoFrom(sheetHeight);

    ALLEGRO_BITMAP* const model = textures[first];
    const int flags = al_get_new_bitmap_flags();
    const int format = al_get_new_bitmap_format();
    al_set_new_bitmap_flags(al_get_bitmap_flags(model));
    al_set_new_bitmap_format(al_get_bitmap_format(model));
    ALLEGRO_BITMAP* sheet = al_create_bitmap(sheetWidth, sheetHeight);
    al_set_new_bitmap_flags(flags);
    al_set_new_bitmap_format(format);
    if (sheet == nullptr) {
        return;
    }

    ALLEGRO_BITMAP* const target = al_get_target_bitmap();
    al_set_target_bitmap(sheet);
    al_lock_bitmap(sheet, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_WRITEONLY);
    // Transparent where no part reaches.
    for (int y = 0; y < sheetHeight; y++) {
        for (int x = 0; x < sheetWidth; x++) {
            al_put_pixel(x, y, al_map_rgba(0, 0, 0, 0));
        }
    }
    int left = 0;
    int partLeft[textureCount] = {};
    for (int texture = first; texture < end; texture++) {
        ALLEGRO_BITMAP* const part = textures[texture];
        const int width = al_get_bitmap_width(part);
        const int height = al_get_bitmap_height(part);
        al_lock_bitmap(part, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
        for (int y = 0; y < height + border; y++) {
            for (int x = 0; x < width + 2 * border; x++) {
                const int fromX = std::min(width - 1, std::max(0, x - border));
                const int fromY = std::min(height - 1, y);
                al_put_pixel(left + x, y, al_get_pixel(part, fromX, fromY));
            }
        }
        al_unlock_bitmap(part);
        partLeft[texture] = left + border;
        left += width + 2 * border;
    }
    for (int y = 0; y < whiteSide + 2 * border; y++) {
        for (int x = 0; x < whiteSide + 2 * border; x++) {
            al_put_pixel(left + x, y, al_map_rgb(255, 255, 255));
        }
    }
    al_unlock_bitmap(sheet);
    al_set_target_bitmap(target);

    for (int texture = first; texture < end; texture++) {
        ALLEGRO_BITMAP* const part = al_create_sub_bitmap(sheet, partLeft[texture], 0,
                                                          al_get_bitmap_width(textures[texture]),
                                                          al_get_bitmap_height(textures[texture]));
        al_destroy_bitmap(textures[texture]);
        textures[texture] = part;
    }
    // One texel: stretched by a whole power of two of itself, a bar's corners land where a
    // filled rectangle's would.
    barTexture =
        al_create_sub_bitmap(sheet, left + border + whiteSide / 2, border + whiteSide / 2, 1, 1);
    actorSheet = sheet;
}

bool WorldTextures::complete() const {
    for (ALLEGRO_BITMAP* texture : textures) {
        if (texture == nullptr) {
            return false;
        }
    }
    return true;
}

const char* WorldTextures::fileName(Texture texture) {
    static const char* const names[textureCount] = {
        "dirt.png",   "stone.png",  "water.png",    "sand.png",   "gravel.png", "lava.png",
        "player.png", "zombie.png", "skeleton.png", "bullet.png", "bullet2.png"};
    return names[texture];
}

ALLEGRO_BITMAP* WorldTextures::blank(int side) {
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(side, side);
    if (bitmap != nullptr) {
        // Cleared, so that copying it (into the actors' sheet) reads no unset memory.
        ALLEGRO_BITMAP* const target = al_get_target_bitmap();
        al_set_target_bitmap(bitmap);
        al_clear_to_color(al_map_rgba(0, 0, 0, 0));
        al_set_target_bitmap(target);
    }
    return bitmap;
}

Map* WorldTextures::newWorld(unsigned int seed, std::list<Entity*>& entity, int screenWidth,
                             int screenHeight, double tileSize, int mobLimit) const {
    return new Map(seed, tileSize, entity, screenWidth, screenHeight, textures[DirtTexture],
                   textures[StoneTexture], textures[WaterTexture], textures[SandTexture],
                   textures[GravelTexture], textures[LavaTexture], textures[PlayerTexture],
                   textures[ZombieTexture], textures[SkeletonTexture], textures[BulletTexture],
                   textures[Bullet2Texture], mobLimit, barTexture);
}

void WorldTextures::rehearseFrames(ALLEGRO_FONT* font, int screenWidth, int screenHeight,
                                   double tileSize, ScaledPicture* picture) const {
    std::list<Entity*> actors;
    // A world of its own seed: nothing here draws from a game's stream.
    const unsigned int rehearsalSeed = 1;
    const std::unique_ptr<Map> rehearsal(
        newWorld(rehearsalSeed, actors, screenWidth, screenHeight, tileSize));
    rehearsal->prepareTiles();
    rehearsal->frame().drawThrough(picture);
    rehearsal->frame().rehearse(font, actors, screenWidth / tileSize, screenHeight / tileSize,
                                screenWidth, screenHeight);
}
