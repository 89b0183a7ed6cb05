#include "app/App.h"

#include <cstdio>
#include <cstdlib>

#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include "actors/Entity.h"
#include "app/FontFile.h"
#include "app/TextureFile.h"
#include "world/Map.h"

namespace {
const char* const texturePath = "assets/textures/";
const char* const fontPath = "assets/fonts/ALGER.TTF";
const char* const soundPath = "assets/sounds/";
} // namespace

App::App(int sWidth, int sHeight, int sFullscreen)
    : screenWidth(sWidth), screenHeight(sHeight), fullscreen(sFullscreen) {}

// Destroys only what Run got to make, so a failed start-up tears down cleanly too.
App::~App() {
    // A game still running when the program ends (Escape in the frame that started it).
    delete world;
    ALLEGRO_BITMAP* textures[] = {dirt,   stone,  sand,     water,  gravel, lava,
                                  player, zombie, skeleton, bullet, bullet2};
    for (ALLEGRO_BITMAP* texture : textures) {
        if (texture) {
            al_destroy_bitmap(texture);
        }
    }
    if (event_queue) {
        al_destroy_event_queue(event_queue);
    }
    if (display) {
        al_destroy_display(display);
    }
    if (timer) {
        al_destroy_timer(timer);
    }
    if (font) {
        al_destroy_font(font);
    }
    clearButtons();
    if (addonsStarted) {
        al_shutdown_image_addon();
        al_shutdown_primitives_addon();
        al_shutdown_font_addon();
    }
}

bool App::Run() {
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        fail("cannot install the Allegro library");
        return false;
    }
    if (!al_init_image_addon() || !al_init_primitives_addon() || !al_init_font_addon() ||
        !al_init_ttf_addon()) {
        fail("cannot start the Allegro add-ons (image, primitives, font, ttf)");
        return false;
    }
    addonsStarted = true;
    if (!al_install_keyboard()) {
        fail("cannot install the keyboard");
        return false;
    }
    if (!al_install_mouse()) {
        fail("cannot install the mouse");
        return false;
    }
    timer = al_create_timer(1.0 / FPS);
    if (!timer) {
        fail("cannot create the frame timer");
        return false;
    }
    event_queue = al_create_event_queue();
    if (!event_queue) {
        fail("cannot create the event queue");
        return false;
    }
    al_set_new_bitmap_flags(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    if (fullscreen == 0) {
        al_set_new_display_flags(ALLEGRO_WINDOWED);
    } else if (fullscreen == 1) {
        al_set_new_display_flags(ALLEGRO_FULLSCREEN);
    } else {
        al_set_new_display_flags(ALLEGRO_FRAMELESS);
    }
    // The frameless window covers the desktop exactly.
    al_set_new_window_position(0, 0);
    display = al_create_display(screenWidth, screenHeight);
    if (!display) {
        fail("cannot create a " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
             " display");
        return false;
    }
    al_set_window_title(display, "Mirelock");
    // Layout follows the window the system gave, which may differ from the one asked for.
    screenWidth = al_get_display_width(display);
    screenHeight = al_get_display_height(display);

    // The load order; start-up stops at the first file that fails.
    struct TextureSlot {
        ALLEGRO_BITMAP** texture;
        const char* name;
    };
    const TextureSlot textures[] = {
        {&dirt, "dirt.png"},     {&stone, "stone.png"},    {&water, "water.png"},
        {&sand, "sand.png"},     {&gravel, "gravel.png"},  {&lava, "lava.png"},
        {&player, "player.png"}, {&zombie, "zombie.png"},  {&skeleton, "skeleton.png"},
        {&bullet, "bullet.png"}, {&bullet2, "bullet2.png"}};
    for (const TextureSlot& file : textures) {
        *file.texture = loadTexture(file.name);
        if (!*file.texture) {
            return false;
        }
    }
    loadMenu();
    if (failed) {
        return false;
    }
    font = loadFont((dataDir + fontPath).c_str(), 30);
    if (!font) {
        return false;
    }
    if (!loadSounds()) {
        return false;
    }
    time = al_get_time();
    al_register_event_source(event_queue, al_get_timer_event_source(timer));
    // The window's close request (its close button, Alt+F4) leaves like the Exit button.
    al_register_event_source(event_queue, al_get_display_event_source(display));
    al_start_timer(timer);

    ALLEGRO_EVENT ev;
    while (!al_key_down(&Keyboard, ALLEGRO_KEY_ESCAPE) && button_state != 5) {
        al_wait_for_event(event_queue, &ev);
        if (ev.type == ALLEGRO_EVENT_DISPLAY_CLOSE) {
            button_state = 5;
            continue;
        }
        if (ev.type != ALLEGRO_EVENT_TIMER) {
            continue; // only a tick makes a frame
        }
        // A frame that took longer than a tick answers every tick that came meanwhile: a slow
        // machine gets fewer, longer frames, and the queue never grows.
        dropWaitingTicks(event_queue);
        al_get_keyboard_state(&Keyboard);
        al_get_mouse_state(&Mouse);
        Input();
        if (failed) {
            return false;
        }
        if (!al_key_down(&Keyboard, ALLEGRO_KEY_ESCAPE)) {
            Display();
        }
    }
    return true;
}

int App::dropWaitingTicks(ALLEGRO_EVENT_QUEUE* queue) {
    int dropped = 0;
    ALLEGRO_EVENT next;
    while (al_peek_next_event(queue, &next) && next.type == ALLEGRO_EVENT_TIMER) {
        al_drop_next_event(queue);
        dropped++;
    }
    return dropped;
}

double App::lap(double& time, double now) {
    double dt = now - time;
    time = now;
    return dt;
}

void App::Input() {
    bool menuAtStart = button_state == 0;
    if (returnsToMenu(button_state, Keyboard, entity.size())) {
        // Pause so that a short press of Escape is over before the keyboard is read again;
        // a press held beyond it ends the program.
        al_rest(0.15);
        if (button_state == 1) {
            delete world; // and with it every actor of the game
            world = nullptr;
            character = nullptr;
        }
        entity.clear();
        loadMenu();
        if (failed) {
            return;
        }
        al_get_keyboard_state(&Keyboard);
    }
    if (button_state != 1 && !buttons.empty()) {
        al_clear_to_color(al_map_rgb_f(0.25, 0.2, 0.2));
    }
    if (!menuAtStart || buttons.empty()) {
        return;
    }
    // A loader replaces the list being scanned, so every dispatch returns at once.
    for (Button* button : buttons) {
        if (!button->on_click(Mouse)) {
            continue;
        }
        const int code = button->getButtonState();
        if (code >= 1 && code <= 5) {
            sound.play(Sound::MenuClick);
        }
        switch (code) {
        case 1:
            loadGame();
            return;
        case 2:
            loadSettings();
            return;
        case 3:
            loadInctruction();
            return;
        case 4:
            loadAuthor();
            return;
        case 5:
            button_state = 5;
            return;
        default:
            break;
        }
    }
}

bool App::returnsToMenu(int button_state, const ALLEGRO_KEYBOARD_STATE& keyboard,
                        std::size_t actors) {
    return button_state != 0 && (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE) || actors == 1);
}

void App::Display() {
    if (button_state == 1) {
        // The step runs from the previous step to now, so drawing and flipping are part of it.
        world->displayMap(Keyboard, font, entity, character->getXPos(), character->getYPos(), hor,
                          ver, lap(time, al_get_time()), screenWidth, screenHeight);
        sound.play(world->getEvents());
    } else if (!buttons.empty()) {
        int which = 0;
        int howMany = (int)buttons.size();
        for (Button* button : buttons) {
            button->display(Mouse, screenWidth, screenHeight, which, howMany);
            which++;
        }
    }
    al_flip_display();
}

void App::loadGame() {
    size = 64.0;
    ver = screenHeight / size;
    hor = screenWidth / size;
    if (seeded) {
        srand(worldSeed);
    }
    world = new Map(size, entity, screenWidth, screenHeight, dirt, stone, water, sand, gravel, lava,
                    player, zombie, skeleton, bullet, bullet2);
    character = entity.front();
    // The picture of the tiles is made now rather than in the game's first frame.
    world->prepareTiles();
    al_hide_mouse_cursor(display);
    clearButtons();
    clearLists();
    button_state = 1;
    // The game's clock starts once the world is ready: building it is no game time.
    time = al_get_time();
}

void App::setDataDir(const std::string& sDataDir) {
    dataDir = sDataDir;
}

void App::setWorldSeed(unsigned int seed) {
    seeded = true;
    worldSeed = seed;
}

void App::Add_button(Button* temp) {
    buttons.push_front(temp);
}

void App::setScreenWidth(int sWidth) {
    screenWidth = sWidth;
}

void App::setScreenHeight(int sHeight) {
    screenHeight = sHeight;
}

void App::setFullscreen(bool sFullscreen) {
    fullscreen = sFullscreen ? 1 : 0;
}

void App::clearButtons() {
    for (Button* button : buttons) {
        delete button;
    }
}

void App::clearLists() {
    buttons.clear();
}

void App::fail(const std::string& what) {
    fprintf(stderr, "mirelock: %s\n", what.c_str());
    failed = true;
}

ALLEGRO_BITMAP* App::loadTexture(const std::string& name) {
    std::string path = dataDir + texturePath + name;
    std::string failure;
    ALLEGRO_BITMAP* texture = loadTextureFile(path, failure);
    if (!texture) {
        fail("cannot load texture \"" + path + "\": " + failure);
    }
    return texture;
}

ALLEGRO_FONT* App::loadFont(const char* path, int fontSize) {
    std::string failure;
    ALLEGRO_FONT* loaded = loadFontFile(path, fontSize, failure);
    if (!loaded) {
        fail("cannot load font \"" + std::string(path) + "\": " + failure);
    }
    return loaded;
}

bool App::addButton(int fontSize, ALLEGRO_COLOR border, ALLEGRO_COLOR filling,
                    ALLEGRO_COLOR textColor, const char* text, int width, int height, int x, int y,
                    bool middle, bool backlight, int code) {
    // Every button gets a font of its own, which it releases once its text is drawn.
    ALLEGRO_FONT* textFont = loadFont((dataDir + fontPath).c_str(), fontSize);
    if (!textFont) {
        return false;
    }
    buttons.push_back(new Button(textFont, border, filling, textColor, text, width, height, x, y,
                                 middle, backlight, code));
    return true;
}

void App::loadMenu() {
    clearButtons();
    clearLists();
    al_show_mouse_cursor(display);
    ALLEGRO_COLOR border = al_map_rgb(185, 122, 87);
    ALLEGRO_COLOR filling = al_map_rgb(136, 0, 21);
    ALLEGRO_COLOR font = al_map_rgb(0, 0, 0);
    int width = screenWidth / 3;
    int height = screenHeight / 10;
    int size = screenHeight / 15;
    struct Entry {
        const char* text;
        int code;
    };
    const Entry entries[] = {
        {"Play", 1}, {"Settings", 2}, {"Instruction", 3}, {"Author", 4}, {"Exit", 5}};
    for (const Entry& entry : entries) {
        if (!addButton(size, border, filling, font, entry.text, width, height, 0, 0, true, true,
                       entry.code)) {
            return;
        }
    }
    al_set_target_backbuffer(display);
    button_state = 0;
}

void App::loadSettings() {
    clearButtons();
    clearLists();
    ALLEGRO_COLOR border = al_map_rgb_f(0.25, 0.2, 0.2);
    ALLEGRO_COLOR filling = al_map_rgb_f(0.25, 0.2, 0.2);
    ALLEGRO_COLOR font = al_map_rgb(0, 0, 0);
    int width = screenWidth / 3;
    int height = screenHeight / 10;
    int size = screenHeight / 15;
    if (!addButton(size, border, filling, font, "Not available", width, height,
                   (screenWidth - width) / 2, (screenHeight - height) / 2, false, false, 0)) {
        return;
    }
    al_set_target_backbuffer(display);
    button_state = 2;
}

void App::loadInctruction() {
    clearButtons();
    clearLists();
    ALLEGRO_COLOR border = al_map_rgb_f(0.25, 0.2, 0.2);
    ALLEGRO_COLOR filling = al_map_rgb_f(0.25, 0.2, 0.2);
    ALLEGRO_COLOR font = al_map_rgb(0, 0, 0);
    int width = screenWidth / 3;
    int height = screenHeight / 10;
    int size = screenHeight / 15;
    const char* const lines[] = {"W/A/S/D - Move", "Arrows - shot", "Shift - sprint",
                                 "Ctrl - sneak", "Esc - Exit"};
    for (const char* line : lines) {
        if (!addButton(size, border, filling, font, line, width, height, 0, 0, true, false, 0)) {
            return;
        }
    }
    al_set_target_backbuffer(display);
    button_state = 3;
}

void App::loadAuthor() {
    clearButtons();
    clearLists();
    ALLEGRO_COLOR border = al_map_rgb_f(0.25, 0.2, 0.2);
    ALLEGRO_COLOR filling = al_map_rgb_f(0.25, 0.2, 0.2);
    int width = screenWidth;
    int height = screenHeight / 10;
    int size = screenHeight / 15;
    struct Credit {
        const char* text;
        int fontSize;
        unsigned char red, green, blue;
    };
    const Credit credits[] = {
        {"Autor:", size, 0, 0, 0},
        {"Jan Przykladowy \"Tarnby\"", size, 184, 3, 255},
        {"https://example.org/~tarnby", size / 2, 184, 3, 255},
        {"Goscinnie, udostepnili twarze jako potwory:", size / 2, 0, 0, 0},
        {"Piotr Wzorcowy jako \"Zombie\"", (int)(size / 1.5), 255, 128, 128},
        {"Pawel Probny jako \"Skeleton\"", (int)(size / 1.5), 0, 128, 0},
    };
    for (const Credit& credit : credits) {
        ALLEGRO_COLOR textColor = al_map_rgb(credit.red, credit.green, credit.blue);
        if (!addButton(credit.fontSize, border, filling, textColor, credit.text, width, height, 0,
                       0, true, false, 0)) {
            return;
        }
    }
    al_set_target_backbuffer(display);
    button_state = 4;
}

void App::setMuted(bool sMuted) {
    muted = sMuted;
}

bool App::loadSounds() {
    if (muted) {
        return true;
    }
    std::string failedPath;
    if (!sound.load(dataDir + soundPath, failedPath)) {
        fail("cannot load sound \"" + failedPath + "\": " + sound.loadFailure());
        return false;
    }
    if (!sound.isOpen()) {
        fprintf(stderr, "mirelock: no sound device found, running without sound\n");
    }
    return true;
}
