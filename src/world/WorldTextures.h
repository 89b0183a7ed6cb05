#pragma once

#include <functional>
#include <list>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "world/Population.h"

class Entity;
class Map;
class ScaledPicture;

// The eleven textures a world borrows, owned together, for the tests, benchmarks and tools
// that build worlds outside the game: the game's own files or small stand-ins.
class WorldTextures {
  public:
    // In the order of Map's constructor.
    enum Texture {
        DirtTexture,
        StoneTexture,
        WaterTexture,
        SandTexture,
        GravelTexture,
        LavaTexture,
        PlayerTexture,
        ZombieTexture,
        SkeletonTexture,
        BulletTexture,
        Bullet2Texture,
        textureCount
    };

    // 1x1 stand-ins, told apart by identity. Allegro must be installed.
    WorldTextures();
    // Each texture as make(texture) gives it; null where make fails (see complete).
    explicit WorldTextures(const std::function<ALLEGRO_BITMAP*(Texture)>& make);
    ~WorldTextures();
    WorldTextures(const WorldTextures&) = delete;
    WorldTextures& operator=(const WorldTextures&) = delete;

    bool complete() const;
    ALLEGRO_BITMAP* at(int texture) const { return textures[texture]; }
    // The texture's file in the game's assets/textures folder, e.g. "dirt.png".
    static const char* fileName(Texture texture);
    // A square bitmap of the given side, its pixels not set: a stand-in told apart by identity.
    static ALLEGRO_BITMAP* blank(int side);

    // Builds the world of the seed as a click on Play does: the player's actor and then the
    // mobs, at most mobLimit of them, are appended to entity; the world owns them.
    Map* newWorld(unsigned int seed, std::list<Entity*>& entity, int screenWidth, int screenHeight,
                  double tileSize = 64, int mobLimit = Population::mostMobs) const;

    // The software renderer compiles its code for each kind of drawing (tiles, sprites, bars,
    // text, a band) the first time it meets it, which made the click on Play wait a tenth of a
    // second or more for the first game frame. Game frames of a throwaway world, drawn into
    // the back buffer and never shown, meet them all beforehand; through the picture a game
    // will draw through, when given (the sizes are then its view's).
    void rehearseFrames(ALLEGRO_FONT* font, int screenWidth, int screenHeight, double tileSize = 64,
                        ScaledPicture* picture = nullptr) const;

  private:
    ALLEGRO_BITMAP* textures[textureCount] = {};
};
