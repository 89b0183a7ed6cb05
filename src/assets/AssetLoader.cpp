/*
 * Turns the data folder prefix and fixed relative paths into loaded textures, icons, fonts, sounds
 * and music. The decoding is left to the loaders it calls; this code builds the path, passes on
 * the result and prints the reason for a failure. Its only own state is dataDir, which has to be
 * set before the first load unless the working directory is meant.
 */
#include "assets/AssetLoader.h"

#include "assets/FontFile.h"
#include "assets/TextureFile.h"
#include "platform/ErrorLine.h"

namespace {

// Joined directly after dataDir, which is empty or ends in '/', so none starts with a slash; the
// folders end in one because a file name follows.
const char* const texturePath = "assets/textures/";
const char* const fontPath = "assets/fonts/ALGER.TTF";
const char* const soundPath = "assets/sounds/";
const char* const musicPath = "assets/music/";

} // namespace

ALLEGRO_BITMAP* AssetLoader::texture(WorldTextures::Texture texture) const {
    const std::string path = dataDir + texturePath + WorldTextures::fileName(texture);
    std::string failure;
    // Magnified by nearest: a game drawn at a larger scale keeps its pixels square and sharp.
    const int flags = al_get_new_bitmap_flags();
    // The flags are shared by whatever makes bitmaps next, so only this one bit is cleared, and
    // they are put back before the result is tested, on failure too.
    al_set_new_bitmap_flags(flags & ~ALLEGRO_MAG_LINEAR);
    ALLEGRO_BITMAP* loaded = loadTextureFile(path, failure);
    al_set_new_bitmap_flags(flags);
    if (!loaded) {
        ErrorLine::print("cannot load texture " + ErrorLine::quote(path) + ": " + failure);
    }
    return loaded;
}

std::unique_ptr<WorldTextures> AssetLoader::textures(const std::function<bool()>& stillOpen) const {
    bool stopped = false;
    auto loaded = std::make_unique<WorldTextures>([&](WorldTextures::Texture which) {
        // Once one texture is missing, stopped short-circuits the rest: stillOpen() is not asked
        // again, no more files are read, and only one failure is reported.
        ALLEGRO_BITMAP* bitmap = stopped || !stillOpen() ? nullptr : texture(which);
        stopped = bitmap == nullptr;
        return bitmap;
    });
    if (!loaded->complete()) {
        return nullptr;
    }
    return loaded;
}

bool AssetLoader::windowIcons(WindowIcons& icons) const {
    std::string failure;
    if (!icons.load(dataDir, failure)) {
        ErrorLine::print(failure);
        return false;
    }
    return true;
}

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
    // A missing device still returns true, so false means an effect could not be loaded.
    if (!sound.isOpen()) {
        ErrorLine::print("no sound device found, running without sound");
    }
    return true;
}

void AssetLoader::music(Sound& sound) const {
    std::string failedPath;
    if (sound.isOpen() && !sound.music().load(dataDir + musicPath, failedPath)) {
        ErrorLine::print("cannot load music " + ErrorLine::quote(failedPath) + ": " +
                         sound.music().loadFailure() + "; playing without music");
    }
}
