#include "app/App.h"

#include <cstdlib>

#include "actors/Entity.h"
#include "app/ErrorLine.h"
#include "world/Map.h"

ALLEGRO_BITMAP* App::*const App::textureFields[WorldTextures::textureCount] = {
    &App::dirt,   &App::stone,  &App::water,    &App::sand,   &App::gravel, &App::lava,
    &App::player, &App::zombie, &App::skeleton, &App::bullet, &App::bullet2};

App::App(int sWidth, int sHeight, int sFullscreen)
    : screenWidth(sWidth), screenHeight(sHeight), fullscreen(sFullscreen) {}

// Destroys only what Run got to make, so a failed start-up tears down cleanly too; the
// window goes after everything drawn on it.
App::~App() {
    // A game still running when the program ends (Escape in the frame that started it).
    delete world;
    for (ALLEGRO_BITMAP* App::*field : textureFields) {
        if (this->*field) {
            al_destroy_bitmap(this->*field);
        }
    }
    if (font) {
        al_destroy_font(font);
    }
    clearButtons();
}

bool App::Run() {
    const StartUp started = startUp();
    if (started != Started) {
        return started == Closed;
    }
    return runFrames();
}

App::StartUp App::startUp() {
    if (!window.installLibrary(1.0 / FPS) ||
        !window.createDisplay(screenWidth, screenHeight, fullscreen)) {
        return Failed;
    }
    // Layout follows the window the system gave, which may differ from the one asked for.
    screenWidth = al_get_display_width(window.display());
    screenHeight = al_get_display_height(window.display());
    // A close request stops the loading at the next asset: large files can take seconds.
    for (int asset = 0; asset < assetCount; asset++) {
        if (window.closeRequested()) {
            return Closed;
        }
        if (!loadAsset(asset)) {
            failed = true;
            return Failed;
        }
    }
    time = al_get_time();
    al_register_event_source(window.queue(), al_get_timer_event_source(window.timer()));
    al_register_event_source(window.queue(), al_get_keyboard_event_source());
    al_register_event_source(window.queue(), al_get_mouse_event_source());
    al_start_timer(window.timer());
    return Started;
}

bool App::loadAsset(int asset) {
    if (asset < WorldTextures::textureCount) {
        this->*textureFields[asset] = assets.texture(WorldTextures::Texture(asset));
        return this->*textureFields[asset] != nullptr;
    }
    switch (asset - WorldTextures::textureCount) {
    case 0:
        loadMenu();
        return !failed;
    case 1:
        font = assets.font(30);
        return font != nullptr;
    default:
        return muted || assets.sounds(sound);
    }
}

bool App::runFrames() {
    while (!al_key_down(&Keyboard, ALLEGRO_KEY_ESCAPE) && button_state != 5) {
        if (!window.waitForFrame(input)) {
            // The window's close request (its close button, Alt+F4) leaves like Exit.
            button_state = 5;
            continue;
        }
        input.poll(Keyboard, Mouse);
        // Another window took the focus, or the window was minimised: a game waits for the
        // player's return.
        if (input.takeSwitchOut() && button_state == 1) {
            setPaused(true);
        }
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

double App::gameStep(double& time, double now, bool paused) {
    const double dt = lap(time, now);
    return paused ? 0 : dt;
}

bool App::pausePressed(const ALLEGRO_KEYBOARD_STATE& keyboard, bool& wasDown) {
    const bool down = al_key_down(&keyboard, ALLEGRO_KEY_P);
    const bool pressed = down && !wasDown;
    wasDown = down;
    return pressed;
}

void App::setPaused(bool pause) {
    if (pause && !paused) {
        sound.stopAll();
    }
    paused = pause;
}

void App::Input() {
    bool menuAtStart = button_state == 0;
    if (returnsToMenu(button_state, Keyboard)) {
        // Pause so that a short press of Escape is over before the keyboard is read again;
        // a press held beyond it ends the program.
        al_rest(0.15);
        if (button_state == 1) {
            // A game left before its end counts as lost, with the player's kills so far.
            recordResult(false, 0, world->frame().getPlayerKills());
            delete world; // and with it every actor of the game
            world = nullptr;
            character = nullptr;
        }
        entity.clear();
        paused = false;
        loadMenu();
        if (failed) {
            return;
        }
        al_get_keyboard_state(&Keyboard);
    }
    if (button_state == 1 && pausePressed(Keyboard, pauseKeyWasDown)) {
        setPaused(!paused);
    }
    if (button_state != 1 && !buttons.empty()) {
        al_clear_to_color(Screens::background());
    }
    if (!menuAtStart || buttons.empty()) {
        return;
    }
    // At most one button is dispatched a frame; its screen opens once the scan is over.
    for (Button* button : buttons) {
        if (button->on_click(Mouse) && button->getButtonState() >= 1 &&
            button->getButtonState() <= 5) {
            requestedScreen = button->getButtonState();
            sound.play(Sound::MenuClick);
            break;
        }
    }
    openRequestedScreen();
}

void App::openRequestedScreen() {
    // What a click on a button of each code opens; 5 leaves.
    static void (App::*const opens[])() = {
        nullptr,          &App::loadGame, &App::loadSettings, &App::loadInctruction,
        &App::loadAuthor, &App::leave};
    const int screen = requestedScreen;
    requestedScreen = 0;
    if (screen >= 1 && screen <= 5) {
        (this->*opens[screen])();
    }
}

void App::leave() {
    button_state = 5;
}

bool App::returnsToMenu(int button_state, const ALLEGRO_KEYBOARD_STATE& keyboard) {
    return button_state != 0 && al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE);
}

void App::Display() {
    if (button_state == 1) {
        // The step runs from the previous step to now, so drawing and flipping are part of it.
        const double dt = gameStep(time, al_get_time(), paused);
        if (paused) {
            world->frame().displayPaused(font, entity, character->getXPos(), character->getYPos(),
                                         hor, ver, screenWidth, screenHeight);
        } else {
            world->displayMap(Keyboard, font, entity, character->getXPos(), character->getYPos(),
                              hor, ver, dt, screenWidth, screenHeight);
            sound.play(world->getEvents());
            noteGameEnd();
        }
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
    currentSeed = seeds.next();
    srand(currentSeed);
    resultRecorded = false;
    standing = Records::Standing();
    world = new Map(size, entity, screenWidth, screenHeight, dirt, stone, water, sand, gravel, lava,
                    player, zombie, skeleton, bullet, bullet2, mobLimit);
    paused = false;
    character = entity.front();
    // The atlas of the tiles is made now rather than in the game's first frame.
    world->prepareTiles();
    al_hide_mouse_cursor(window.display());
    clearButtons();
    clearLists();
    button_state = 1;
    // The game's clock starts once the world is ready: building it is no game time.
    time = al_get_time();
}

void App::loadScreen(const Screen& screen) {
    clearButtons();
    clearLists();
    if (screen.showsCursor) {
        al_show_mouse_cursor(window.display());
    }
    const int width = screenWidth / screen.widthDivisor;
    const int height = screenHeight / Screens::buttonHeightDivisor;
    const int fontSize = screenHeight / Screens::fontSizeDivisor;
    for (const ScreenButton& entry : screen.buttons) {
        // Every button gets a font of its own, which it releases once its text is drawn.
        ALLEGRO_FONT* textFont = assets.font((int)(fontSize / entry.fontDivisor));
        if (!textFont) {
            failed = true;
            return;
        }
        // A button outside the column stands in the middle of the screen.
        const int x = entry.middle ? 0 : (screenWidth - width) / 2;
        const int y = entry.middle ? 0 : (screenHeight - height) / 2;
        buttons.push_back(new Button(textFont, screen.border, screen.filling, entry.textColor,
                                     entry.text, width, height, x, y, entry.middle, entry.backlight,
                                     entry.code));
    }
    al_set_target_backbuffer(window.display());
    button_state = screen.state;
}

void App::loadMenu() {
    loadScreen(Screens::menu());
}

void App::loadSettings() {
    loadScreen(Screens::settings());
}

void App::loadInctruction() {
    loadScreen(Screens::instruction());
}

void App::loadAuthor() {
    loadScreen(Screens::author());
}

void App::clearButtons() {
    for (Button* button : buttons) {
        delete button;
    }
}

Records::Standing App::recordResult(bool won, double seconds, int kills) {
    if (resultRecorded || !world) {
        return standing;
    }
    resultRecorded = true;
    if (records) {
        const std::string problem =
            records->add({currentSeed, world->getAll(), won, seconds, kills}, standing);
        if (!problem.empty()) {
            ErrorLine::print(problem);
        }
    }
    return standing;
}

void App::noteGameEnd() {
    const WorldFrame::Outcome outcome = world->frame().outcome();
    if (resultRecorded || outcome == WorldFrame::Outcome::Playing) {
        return;
    }
    const bool won = outcome == WorldFrame::Outcome::Won;
    recordResult(won, world->frame().getGameTime(), world->frame().getPlayerKills());
    // The world's name, to play it again, and what the game did to the records.
    std::vector<std::string> notes = {Records::worldText(currentSeed)};
    const std::string standingLine = Records::standingText(standing, won);
    if (!standingLine.empty()) {
        notes.push_back(standingLine);
    }
    world->frame().setEndNotes(notes);
}
