#include "app/App.h"

#include <cstdlib>

#include "actors/Entity.h"
#include "input/KeyBits.h"
#include "platform/ErrorLine.h"
#include "world/Map.h"

App::App(int sWidth, int sHeight, DisplayMode sFullscreen)
    : windowMode(sFullscreen), screenWidth(sWidth), screenHeight(sHeight) {}

// Destroys only what Run got to make, so a failed start-up tears down cleanly too; the
// window goes after everything drawn on it.
App::~App() {
    // A game still running when the program ends (Escape in the frame that started it).
    delete world;
    textures.reset();
    if (font) {
        al_destroy_font(font);
    }
    buttons.clear();
}

bool App::Run() {
    const StartUp started = startUp();
    if (started != Started) {
        return started == Closed;
    }
    while (runFrame()) {
    }
    return !failed;
}

bool App::open() {
    return startUp() == Started;
}

App::StartUp App::startUp() {
    if (!window.installLibrary(1.0 / FPS) ||
        !window.createDisplay(screenWidth, screenHeight, windowMode.made())) {
        return Failed;
    }
    // Layout follows the window the system gave, which may differ from the one asked for.
    screenWidth = al_get_display_width(window.display());
    screenHeight = al_get_display_height(window.display());
    // A close request stops the loading at the next asset: large files can take seconds.
    bool closed = false;
    const auto stillOpen = [&] { return !(closed = closed || window.closeRequested()); };
    textures = assets.textures(stillOpen);
    if (textures && stillOpen()) {
        loadMenu();
    }
    if (textures && !failed && stillOpen()) {
        font = assets.font(30);
    }
    if (font && stillOpen() && !muted && !assets.sounds(sound)) {
        failed = true;
    }
    if (closed) {
        return Closed;
    }
    if (!font || failed) {
        return Failed;
    }
    rehearseGameFrame();
    time.start();
    al_register_event_source(window.queue(), al_get_timer_event_source(window.timer()));
    al_register_event_source(window.queue(), al_get_keyboard_event_source());
    al_register_event_source(window.queue(), al_get_mouse_event_source());
    if (al_is_joystick_installed()) {
        al_register_event_source(window.queue(), al_get_joystick_event_source());
        input.pads().connect(GamepadMap::libraryPads());
    }
    al_start_timer(window.timer());
    return Started;
}

void App::rehearseGameFrame() {
    std::list<Entity*> actors;
    std::unique_ptr<Map> rehearsal(textures->newWorld(actors, screenWidth, screenHeight, tileSize));
    rehearsal->prepareTiles();
    // Drawn into the back buffer, which the menu's first frame clears before it is shown.
    rehearsal->frame().rehearse(font, actors, screenWidth / tileSize, screenHeight / tileSize,
                                screenWidth, screenHeight);
    al_clear_to_color(Screens::background());
}

bool App::runFrame() {
    if (al_key_down(&Keyboard, ALLEGRO_KEY_ESCAPE) || button_state == LeavingState || failed) {
        return false;
    }
    if (!window.waitForFrame(input)) {
        // The window's close request (its close button, Alt+F4) leaves like Exit.
        button_state = LeavingState;
        return true;
    }
    input.poll(Keyboard, Mouse);
    // Another window took the focus, the window was minimised, or a gamepad was pulled out:
    // a game waits for the player's return.
    const bool padLost = input.pads().takePadLoss();
    if ((input.takeFocusLoss() || padLost) && button_state == GameState) {
        setPaused(true);
    }
    if (window.takeResize()) {
        adoptDisplaySize();
    }
    if (escapeSwallowed) {
        escapeSwallowed = al_key_down(&Keyboard, ALLEGRO_KEY_ESCAPE);
        KeyBits::setUp(Keyboard, ALLEGRO_KEY_ESCAPE);
    }
    if (padGoesBack()) {
        KeyBits::setDown(Keyboard, ALLEGRO_KEY_ESCAPE);
    }
    Input();
    if (failed) {
        return false;
    }
    if (!al_key_down(&Keyboard, ALLEGRO_KEY_ESCAPE)) {
        Display();
    }
    previousKeyboard = Keyboard;
    previousMouse = Mouse;
    return true;
}

bool App::padGoesBack() const {
    // In a game still played B fires; in the main menu, where Escape would end the program,
    // it does nothing (the menu's Exit does that).
    const bool playing = button_state == GameState && !paused &&
                         world->frame().outcome() == WorldFrame::Outcome::Playing;
    return input.pads().pressedNow(GamepadMap::backButton) && button_state != MenuState &&
           !playing && !settingsScreen.rebinding();
}

ALLEGRO_KEYBOARD_STATE App::gameKeyboard() const {
    ALLEGRO_KEYBOARD_STATE keys = this->keys().gameKeys(Keyboard);
    input.pads().pressGameKeys(keys, this->keys());
    return keys;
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
    const bool menuAtStart = button_state == MenuState;
    // While a key is awaited, Escape cancels the rebinding instead.
    if (!settingsScreen.rebinding() && returnsToMenu(button_state, Keyboard)) {
        returnToMenu();
        if (failed) {
            return;
        }
    }
    // The pause key as the player bound it reads as P on the game's keyboard.
    if (button_state == GameState && pausePressed(gameKeyboard(), pauseKeyWasDown)) {
        setPaused(!paused);
    }
    const bool altDown =
        al_key_down(&Keyboard, ALLEGRO_KEY_ALT) || al_key_down(&Keyboard, ALLEGRO_KEY_ALTGR);
    if (pressedNow(ALLEGRO_KEY_F11) || (altDown && pressedNow(ALLEGRO_KEY_ENTER))) {
        windowMode.toggleFullScreen(window.display());
        if (windowMode.takeNewSize()) {
            adoptDisplaySize();
        }
    }
    if (button_state == GameState || buttons.empty()) {
        return;
    }
    al_clear_to_color(Screens::background());
    if (settingsScreen.rebinding()) {
        takeRebinding();
    } else {
        chooseOnButtons(menuAtStart);
    }
}

void App::returnToMenu() {
    // Pause so that a short press of Escape is over before the keyboard is read again; a press
    // held beyond it ends the program.
    al_rest(0.15);
    if (button_state == GameState) {
        // A game left before its end counts as lost, with the player's kills so far.
        recordResult(false, 0, world->frame().getPlayerKills());
        delete world; // and with it every actor of the game
        world = nullptr;
        character = nullptr;
    }
    entity.clear();
    paused = false;
    loadMenu();
    al_get_keyboard_state(&Keyboard);
}

void App::chooseOnButtons(bool menuAtStart) {
    buttons.followPointer(Mouse, previousMouse);
    ButtonScreen::Choice choice;
    // Alt+Enter switches full screen and chooses nothing.
    if (!al_key_down(&Keyboard, ALLEGRO_KEY_ALT) && !al_key_down(&Keyboard, ALLEGRO_KEY_ALTGR)) {
        std::vector<MenuKeys::Command> commands =
            MenuKeys::pressed(previousKeyboard, Keyboard, keys());
        for (MenuKeys::Command command : input.pads().menuCommands()) {
            commands.push_back(command);
        }
        choice = buttons.takeCommands(commands, menuAtStart, button_state == SettingsState, Mouse,
                                      previousMouse);
    }
    if (menuAtStart && !choice.screen) {
        // At most one button is dispatched a frame.
        choice.screen = buttons.clickedScreen(Mouse);
    }
    if (choice.screen) {
        sound.play(Sound::MenuClick);
        openScreen(choice.screen);
    } else if (choice.row) {
        const SettingsScreen::Outcome outcome =
            settingsScreen.change(choice.row, choice.command, sound, windowMode, window.display());
        if (windowMode.takeNewSize()) {
            adoptDisplaySize();
        }
        if (outcome != SettingsScreen::Unchanged) {
            reloadScreen();
        }
    }
}

void App::takeRebinding() {
    const SettingsScreen::Outcome outcome =
        settingsScreen.takeRebinding(input.pads().firstPressed(), Keyboard, previousKeyboard);
    if (outcome == SettingsScreen::Cancelled) {
        // Escape cancels, and is not seen again until released: it must not leave the screen.
        escapeSwallowed = true;
        KeyBits::setUp(Keyboard, ALLEGRO_KEY_ESCAPE);
    }
    if (outcome != SettingsScreen::Unchanged) {
        reloadScreen();
    }
}

void App::adoptDisplaySize() {
    screenWidth = al_get_display_width(window.display());
    screenHeight = al_get_display_height(window.display());
    if (button_state == GameState) {
        // The same tile size shows more or less of the world.
        hor = screenWidth / size;
        ver = screenHeight / size;
        character->setScreenSize(screenWidth, screenHeight);
        for (Entity* actor : entity) {
            actor->setScreenSize(screenWidth, screenHeight);
        }
    } else if (!buttons.empty() && button_state != LeavingState) {
        reloadScreen();
    }
}

void App::reloadScreen() {
    const int lit = buttons.lit();
    const bool byPointer = buttons.lightsByPointer();
    switch (button_state) {
    case MenuState:
        loadMenu();
        break;
    case SettingsState:
        loadSettings();
        break;
    case InstructionState:
        loadInctruction();
        break;
    case AuthorState:
        loadAuthor();
        break;
    default:
        return; // a game has no buttons to lay out
    }
    buttons.keepLight(lit, byPointer);
}

void App::openScreen(int code) {
    switch (code) {
    case GameState:
        loadGame();
        break;
    case SettingsState:
        loadSettings();
        break;
    case InstructionState:
        loadInctruction();
        break;
    case AuthorState:
        loadAuthor();
        break;
    case LeavingState:
        button_state = LeavingState;
        break;
    default:
        break;
    }
}

void App::Display() {
    if (button_state == GameState) {
        // The step runs from the previous step to now, so drawing and flipping are part of it.
        const double dt = time.step(paused);
        if (paused) {
            world->frame().displayPaused(font, entity, character->getXPos(), character->getYPos(),
                                         hor, ver, screenWidth, screenHeight);
        } else {
            // The actors read the default keys; the map stands in for the keys the player chose.
            world->displayMap(gameKeyboard(), font, entity, character->getXPos(),
                              character->getYPos(), hor, ver, dt, screenWidth, screenHeight);
            sound.play(world->getEvents());
            noteGameEnd();
        }
    } else if (!buttons.empty()) {
        buttons.draw(Mouse, screenWidth, screenHeight);
    }
    al_flip_display();
}

void App::loadGame() {
    size = tileSize;
    ver = screenHeight / size;
    hor = screenWidth / size;
    currentSeed = seeds.next();
    srand(currentSeed);
    resultRecorded = false;
    standing = Records::Standing();
    world = textures->newWorld(entity, screenWidth, screenHeight, size, mobLimit);
    // A paused game names its world, so that a player can note it before the game ends.
    world->frame().setPausedLines(WorldFrame::pausedLines(
        KeyMap::keyName(keys().key(KeyMap::Pause)), Records::worldText(currentSeed)));
    paused = false;
    character = entity.front();
    // The atlas of the tiles is made now rather than in the game's first frame.
    world->prepareTiles();
    al_hide_mouse_cursor(window.display());
    buttons.clear();
    button_state = GameState;
    // The game's clock starts once the world is ready: building it is no game time.
    time.start();
}

void App::loadScreen(const Screen& screen) {
    if (screen.showsCursor) {
        al_show_mouse_cursor(window.display());
    }
    if (!buttons.load(screen, assets, screenWidth, screenHeight)) {
        failed = true;
        return;
    }
    al_set_target_backbuffer(window.display());
    button_state = screen.state;
}

void App::recordResult(bool won, double seconds, int kills) {
    if (resultRecorded || !world) {
        return;
    }
    resultRecorded = true;
    if (records) {
        const std::string problem =
            records->add({currentSeed, world->getAll(), won, seconds, kills}, standing);
        if (!problem.empty()) {
            ErrorLine::print(problem);
        }
    }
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
