/*
 * Translates the aim mode to and from its word, and turns a held left button into a fire
 * direction.
 */
#include "input/MouseAim.h"

const char* MouseAim::modeName(Mode mode) {
    return mode == Mouse ? "mouse" : "keys";
}

// An unknown word leaves mode as it was.
bool MouseAim::readMode(const std::string& word, Mode& mode) {
    if (word == "keys" || word == "mouse") {
        mode = word == "mouse" ? Mouse : Keys;
        return true;
    }
    return false;
}

void MouseAim::addControls(Controls& controls, const ALLEGRO_MOUSE_STATE& mouse, double fromX,
                           double fromY) {
    // Bit 0 is the left button.
    if ((mouse.buttons & 1) == 0) {
        return;
    }
    // The screen's y grows downwards, the world's upwards.
    controls.fireToward(mouse.x - fromX, fromY - mouse.y);
}
