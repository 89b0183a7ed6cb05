#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <allegro5/allegro.h>

#include "App.h"
#include "DisplayLoss.h"

int main() {
    srand(time(NULL));
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        fprintf(stderr, "mirelock: cannot install the Allegro library\n");
        return 1;
    }
    endProcessWhenDisplayIsLost();
    ALLEGRO_MONITOR_INFO aminfo;
    if (al_get_num_video_adapters() < 1 || !al_get_monitor_info(0, &aminfo)) {
        fprintf(stderr, "mirelock: no display available (is DISPLAY set and an X server "
                        "running?)\n");
        return 1;
    }
    int desktop_width = aminfo.x2 - aminfo.x1;
    int desktop_height = aminfo.y2 - aminfo.y1;
    App* app = new App(desktop_width, desktop_height, 3);
    bool ran = app->Run();
    delete app;
    return ran ? 0 : 1;
}
