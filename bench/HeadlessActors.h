#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>

// The actors' pass measured without a display: Allegro's system and primitives, memory bitmaps,
// and a tiny target whose clipping rectangle is empty, so that drawing costs next to nothing
// and the pass's own work is what is timed. Frees its target when it goes.
class HeadlessActors {
  public:
    HeadlessActors() {
        al_install_system(ALLEGRO_VERSION_INT, nullptr);
        al_init_primitives_addon();
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        screen = al_create_bitmap(8, 8);
        al_set_target_bitmap(screen);
        al_set_clipping_rectangle(0, 0, 0, 0);
    }
    ~HeadlessActors() { al_destroy_bitmap(screen); }
    HeadlessActors(const HeadlessActors&) = delete;
    HeadlessActors& operator=(const HeadlessActors&) = delete;

  private:
    ALLEGRO_BITMAP* screen;
};
