#pragma once

#include <allegro5/allegro.h>

#include "world/View.h"

// The game's picture on a screen of any size: drawn at the view's size and shown scale times
// as large with nearest filtering, so that every pixel of the view stays a sharp square of
// whole screen pixels. At scale 1 the picture is drawn straight onto the screen. Words are no
// part of it: they are drawn over it afterwards, at the screen's size, from a larger font.
class ScaledPicture {
  public:
    ScaledPicture() = default;
    ~ScaledPicture();
    ScaledPicture(const ScaledPicture&) = delete;
    ScaledPicture& operator=(const ScaledPicture&) = delete;

    // Fits the picture to a view, on the current display: a scaled view is drawn into a bitmap
    // of its size, made here, so that a game's first frame does not wait for it. False when
    // that bitmap cannot be made.
    bool fit(const View& sView);
    const View& view() const { return view_; }

    // The picture is drawn from here on: into the view's bitmap when scaled, onto the current
    // target otherwise.
    void begin();
    // Shows the picture on the target that begin found, scaled with nearest filtering; that
    // target takes the drawing again, for the words over the picture.
    void show();

  private:
    View view_;
    ALLEGRO_BITMAP* bitmap = nullptr;
    // The target begin found: the screen's back buffer.
    ALLEGRO_BITMAP* screen = nullptr;
};
