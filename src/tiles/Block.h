#pragma once

#include <allegro5/allegro.h>

// One square cell of the world's tile grid. The texture is borrowed from the application.
class Block {
  public:
    Block(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength);
    virtual ~Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Draws the texture into the square at (xPos * size, yPos * size), size pixels wide.
    virtual void display(double xPos, double yPos, double size);
    // The tile's effect on a walker standing on it this frame.
    virtual void on_step(double& speed, double& healthPoint);

    bool canWalk() const { return height <= 0; }
    ALLEGRO_BITMAP* getTexture() const { return texture; }

  protected:
    ALLEGRO_BITMAP* texture;
    int height; // above 0 a wall, else ground to walk on
    int width;
    int length;
};
