/*
 * Joins the data folder prefix to fixed relative paths, hands them to the loaders and reports a
 * failure through ErrorLine, leaving the caller to act on the null or false it gets back.
 */
#include "app/AssetLoader.h"

#include "app/ErrorLine.h"
#include "app/FontFile.h"
#include "app/TextureFile.h"

namespace {

// Joined by plain concatenation, so the folder paths must keep their closing '/': prefix "x/"
// gives "x/assets/textures/" plus the file name.
const char* const texturePath = "assets/textures/";
const char* const fontPath = "assets/fonts/ALGER.TTF";
const char* const soundPath = "assets/sounds/";

} // namespace

ALLEGRO_BITMAP* AssetLoader::texture(WorldTextures::Texture texture) const {
    const std::string path = dataDir + texturePath + WorldTextures::fileName(texture);
    std::string failure;
    ALLEGRO_BITMAP* loaded = loadTextureFile(path, failure);
    if (!loaded) {
        ErrorLine::print("cannot load texture " + ErrorLine::quote(path) + ": " + failure);
    }
    return loaded;
}

// The caller owns the font; App destroys it before asking for another size.
ALLEGRO_FONT* AssetLoader::font(int size) const {
    const std::string path = dataDir + fontPath;
    std::string failure;
    ALLEGRO_FONT* loaded = loadFontFile(path, size, failure);
    if (!loaded) {
        ErrorLine::print("cannot load font " + ErrorLine::quote(path) + ": " + failure);
    }
    return loaded;
}

bool AssetLoader::sounds(Sound& sound) const {
    std::string failedPath;
    if (!sound.load(dataDir + soundPath, failedPath)) {
        ErrorLine::print("cannot load sound " + ErrorLine::quote(failedPath) + ": " +
                         sound.loadFailure());
        return false;
    }
    // A missing device still returns true, because App ends its loop on false.
    if (!sound.isOpen()) {
        ErrorLine::print("no sound device found, running without sound");
    }
    return true;
}
