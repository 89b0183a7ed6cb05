// A measuring aid, not part of the game: the least a program can do to show what the game's
// menu shows first. It makes the same frameless, desktop-sized display, loads the game's font
// once at the menu's size, draws one line of text and flips, then exits. Started side by side
// with the game, the time from launch to its flip is the floor under the game's time to its
// first menu frame (e2e/measure_startup.py). Run from the repository root, or give the
// folder that holds "assets" as the only argument.

#include <cstdio>
#include <string>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? std::string(argv[1]) + "/" : "";
    if (!al_init() || !al_init_font_addon() || !al_init_ttf_addon()) {
        std::fprintf(stderr, "mirelock-startup-floor: cannot install the Allegro library\n");
        return 1;
    }
    ALLEGRO_MONITOR_INFO monitor;
    if (!al_get_monitor_info(0, &monitor)) {
        std::fprintf(stderr, "mirelock-startup-floor: no display\n");
        return 1;
    }
    const int width = monitor.x2 - monitor.x1;
    const int height = monitor.y2 - monitor.y1;
    al_set_new_display_flags(ALLEGRO_FRAMELESS);
    ALLEGRO_DISPLAY* display = al_create_display(width, height);
    const std::string fontPath = folder + "assets/fonts/ALGER.TTF";
    ALLEGRO_FONT* font = display ? al_load_ttf_font(fontPath.c_str(), height / 15, 0) : nullptr;
    if (!font) {
        std::fprintf(stderr, "mirelock-startup-floor: cannot make the display or load %s\n",
                     fontPath.c_str());
        return 1;
    }
    al_clear_to_color(al_map_rgb_f(0.25, 0.2, 0.2));
    al_draw_text(font, al_map_rgb(0, 0, 0), width / 2, height / 2, ALLEGRO_ALIGN_CENTRE, "Play");
    al_flip_display();
    al_destroy_font(font);
    al_destroy_display(display);
    return 0;
}
