/*
 * Owns one bitmap per texture code and lends them to the worlds it builds. The constructor asks
 * make for each code in turn and keeps a null as it is, so complete() tells whether a world can
 * get all its textures. The destructor frees the bitmaps, so this object must outlive each world
 * made from it.
 */
#include "world/WorldTextures.h"

#include <memory>

#include "world/Map.h"

WorldTextures::WorldTextures() : WorldTextures([](Texture) { return blank(1); }) {}

WorldTextures::WorldTextures(const std::function<ALLEGRO_BITMAP*(Texture)>& make) {
    for (int texture = 0; texture < textureCount; texture++) {
        textures[texture] = make(Texture(texture));
    }
}

WorldTextures::~WorldTextures() {
    for (ALLEGRO_BITMAP* texture : textures) {
        if (texture != nullptr) {
            al_destroy_bitmap(texture);
        }
    }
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
    // Indexed by the enum's value, so the names must stay in the order of Texture.
    static const char* const names[textureCount] = {
        "dirt.png",   "stone.png",  "water.png",    "sand.png",   "gravel.png", "lava.png",
        "player.png", "zombie.png", "skeleton.png", "bullet.png", "bullet2.png"};
    return names[texture];
}

ALLEGRO_BITMAP* WorldTextures::blank(int side) {
    return al_create_bitmap(side, side);
}

Map* WorldTextures::newWorld(unsigned int seed, std::list<Entity*>& entity, int screenWidth,
                             int screenHeight, double tileSize, int mobLimit) const {
    // The caller must delete the returned world. All the textures have the same pointer type, so
    // two swapped arguments would still compile.
    return new Map(seed, tileSize, entity, screenWidth, screenHeight, textures[DirtTexture],
                   textures[StoneTexture], textures[WaterTexture], textures[SandTexture],
                   textures[GravelTexture], textures[LavaTexture], textures[PlayerTexture],
                   textures[ZombieTexture], textures[SkeletonTexture], textures[BulletTexture],
                   textures[Bullet2Texture], mobLimit);
}

void WorldTextures::rehearseFrames(ALLEGRO_FONT* font, int screenWidth, int screenHeight,
                                   double tileSize, ScaledPicture* picture) const {
    // Declared before the world, so it is destroyed after it: the world owns the actors in this
    // list.
    std::list<Entity*> actors;
    // A world of its own seed: nothing here draws from a game's stream.
    const unsigned int rehearsalSeed = 1;
    const std::unique_ptr<Map> rehearsal(
        newWorld(rehearsalSeed, actors, screenWidth, screenHeight, tileSize));
    rehearsal->prepareTiles();
    rehearsal->frame().drawThrough(picture);
    // The view's size in tiles is a double and keeps part tiles: 1000 pixels at 64 are 15.625
    // tiles.
    rehearsal->frame().rehearse(font, actors, screenWidth / tileSize, screenHeight / tileSize,
                                screenWidth, screenHeight);
}
