#pragma once

#include <functional>
#include <memory>
#include <string>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "assets/Sound.h"
#include "assets/WindowIcons.h"
#include "world/WorldTextures.h"

// Reads the game's files from its data folder: the textures, the font at any size and the
// sound effects, each checked whole (see TextureFile, FontFile, SoundFile). A file that cannot
// be loaded is named in one line on stderr, with the reason.
class AssetLoader {
  public:
    // The folder prefix of the data files ("assets/..."), ending in '/'; empty reads them
    // from the working directory.
    void setDataDir(const std::string& sDataDir) { dataDir = sDataDir; }

    // The texture's file from the texture folder; null when it cannot be loaded (reported).
    ALLEGRO_BITMAP* texture(WorldTextures::Texture texture) const;
    // The eleven textures, each loaded after stillOpen() says the game goes on; null when one
    // cannot be loaded (reported) or stillOpen() said no.
    std::unique_ptr<WorldTextures> textures(const std::function<bool()>& stillOpen) const;
    // The game's font at a size; null when it cannot be loaded (reported).
    ALLEGRO_FONT* font(int size) const;
    // The window's icons at every size; false when one cannot be loaded (reported: the window
    // then keeps the library's icon, and the game plays on).
    bool windowIcons(WindowIcons& icons) const;
    // Opens the sound device and loads the effects; false when an effect's file cannot be
    // loaded (reported). Without a device the game runs silent, after saying so in one line.
    bool sounds(Sound& sound) const;
    // The music, once the sound device is open (else nothing, silently); a music file that
    // cannot be loaded is named in one line and the game plays on without music.
    void music(Sound& sound) const;

  private:
    std::string dataDir;
};
