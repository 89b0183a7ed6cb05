#pragma once

#include <string>
#include <vector>

#include <allegro5/allegro.h>

// The game's own icon, at every size the desktop's icon theme has, for the window's title bar,
// task bar and window switcher (_NET_WM_ICON), in place of the library's.
class WindowIcons {
  public:
    // The sizes, in pixels, of the square icons in assets/icons (SIZExSIZE.png).
    static const std::vector<int>& sizes();

    WindowIcons() = default;
    ~WindowIcons();
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;

    // Loads every size from dataDir's assets/icons (checked as textures are); false, with the
    // file and the reason in failure, at the first that cannot be loaded.
    bool load(const std::string& dataDir, std::string& failure);
    // Gives the display the icons loaded; kept for the display's life.
    void showOn(ALLEGRO_DISPLAY* display);

  private:
    std::vector<ALLEGRO_BITMAP*> icons;
};
