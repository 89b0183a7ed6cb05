// The few library calls that the rules make while a replay is verified, for a build of
// mirelock-replay-check on a CPU whose Allegro is not installed: reading a key of a keyboard
// state (the game's own state, made from the replay's actions) and 1x1 stand-in textures,
// which the rules only tell apart by identity. Every other library call (drawing) is left
// unresolved in that build, so a rule that reached one would crash the check, not pass it.

#include <allegro5/allegro.h>

namespace {

// A stand-in texture: storage of its own, so each has an identity.
struct StandIn {
    int side;
};

} // namespace

bool al_key_down(const ALLEGRO_KEYBOARD_STATE* state, int keycode) {
    return (state->__key_down__internal__[keycode / 32] & (1u << (keycode % 32))) != 0;
}

ALLEGRO_BITMAP* al_create_bitmap(int width, int) {
    return reinterpret_cast<ALLEGRO_BITMAP*>(new StandIn{width});
}

void al_destroy_bitmap(ALLEGRO_BITMAP* bitmap) {
    delete reinterpret_cast<StandIn*>(bitmap);
}
