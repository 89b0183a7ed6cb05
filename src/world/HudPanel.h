#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

class Player;

// The player's state in a corner of the screen, at the screen's own size and in words: health
// as a number and a bar, stamina, and the magazine (shots left of its capacity, with the
// reload while it runs). It stands at the bottom left, or at the bottom right while the
// player's sprite stands where it would be, so that it covers neither the corner counter nor
// the player.
class HudPanel {
  public:
    struct Box {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
        bool overlaps(const Box& other) const {
            return left < other.right && other.left < right && top < other.bottom &&
                   other.top < bottom;
        }
    };
    // The panel's size for the font; where it stands on a screen of the given size, clear of
    // the sprite's box (in screen pixels).
    static Box place(ALLEGRO_FONT* font, double screenWidth, double screenHeight,
                     const Box& sprite);
    // Draws the panel for the player (its health 0 once fallen).
    static void draw(ALLEGRO_FONT* font, const Player& hero, bool fallen, double screenWidth,
                     double screenHeight, const Box& sprite);
    // The label of each bar, as the panel and the Instruction screen name them.
    static constexpr const char* healthLabel = "Health";
    static constexpr const char* staminaLabel = "Stamina";
    static constexpr const char* shotsLabel = "Shots";
};
