#pragma once

#include <allegro5/allegro.h>

#include "world/View.h"

// The game's picture on a screen of any size: drawn in the view's pixels through a transform
// that makes each of them a square of scale x scale screen pixels. The world's textures are
// magnified by nearest filtering, so the pixels stay sharp and whole. Words are no part of it:
// they are drawn over it afterwards, at the screen's size, from a larger font.
class ScaledPicture {
  public:
    // Fits the picture to a view of the current target's size.
    void fit(const View& sView) { view_ = sView; }
    const View& view() const { return view_; }

    // The picture is drawn from here on, in the view's pixels, onto the current target.
    void begin();
    // The picture is done: the target takes the screen's own pixels again, for the words over
    // the picture.
    void show();

  private:
    View view_;
    // The transform begin found, which show puts back.
    ALLEGRO_TRANSFORM screen;
};
