#include "app/App.h"

#include <cstdlib>
#include <iterator>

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

bool App::open() {
    return startUp() == Started;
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
    rehearseGameFrame();
    time = al_get_time();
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
    Map rehearsal(tileSize, actors, screenWidth, screenHeight, dirt, stone, water, sand, gravel,
                  lava, player, zombie, skeleton, bullet, bullet2);
    rehearsal.prepareTiles();
    // Drawn into the back buffer, which the menu's first frame clears before it is shown.
    rehearsal.frame().rehearse(font, actors, screenWidth / tileSize, screenHeight / tileSize,
                               screenWidth, screenHeight);
    al_clear_to_color(Screens::background());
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
    while (runFrame()) {
    }
    return !failed;
}

bool App::runFrame() {
    if (al_key_down(&Keyboard, ALLEGRO_KEY_ESCAPE) || button_state == 5 || failed) {
        return false;
    }
    if (!window.waitForFrame(input)) {
        // The window's close request (its close button, Alt+F4) leaves like Exit.
        button_state = 5;
        return true;
    }
    input.poll(Keyboard, Mouse);
    // Another window took the focus, the window was minimised, or a gamepad was pulled out:
    // a game waits for the player's return.
    const bool padLost = input.pads().takePadLoss();
    if ((input.takeFocusLoss() || padLost) && button_state == 1) {
        setPaused(true);
    }
    if (window.takeResize()) {
        adoptDisplaySize();
    }
    if (escapeSwallowed) {
        escapeSwallowed = al_key_down(&Keyboard, ALLEGRO_KEY_ESCAPE);
        FrameInput::setKeyUp(Keyboard, ALLEGRO_KEY_ESCAPE);
    }
    if (padGoesBack()) {
        FrameInput::setKeyDown(Keyboard, ALLEGRO_KEY_ESCAPE);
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
    const bool playing =
        button_state == 1 && !paused && world->frame().outcome() == WorldFrame::Outcome::Playing;
    return input.pads().pressedNow(GamepadMap::backButton) && button_state != 0 && !playing &&
           rebinding < 0;
}

ALLEGRO_KEYBOARD_STATE App::gameKeyboard() const {
    ALLEGRO_KEYBOARD_STATE keys = keyMap.gameKeys(Keyboard);
    input.pads().pressGameKeys(keys, keyMap);
    return keys;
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
    // While a key is awaited, Escape cancels the rebinding instead.
    if (rebinding < 0 && returnsToMenu(button_state, Keyboard)) {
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
    // The pause key as the player bound it reads as P on the game's keyboard.
    if (button_state == 1 && pausePressed(gameKeyboard(), pauseKeyWasDown)) {
        setPaused(!paused);
    }
    const bool altDown =
        al_key_down(&Keyboard, ALLEGRO_KEY_ALT) || al_key_down(&Keyboard, ALLEGRO_KEY_ALTGR);
    if (pressedNow(ALLEGRO_KEY_F11) || (altDown && pressedNow(ALLEGRO_KEY_ENTER))) {
        toggleFullScreen();
    }
    if (button_state != 1 && !buttons.empty()) {
        al_clear_to_color(Screens::background());
    }
    if (button_state == 1 || buttons.empty()) {
        return;
    }
    if (rebinding >= 0) {
        takeRebinding();
        return;
    }
    followPointerAndKeys(menuAtStart);
    if (!menuAtStart) {
        return;
    }
    // At most one button is dispatched a frame; its screen opens once the scan is over.
    int which = 0;
    for (Button* button : buttons) {
        if (!requestedScreen && button->on_click(Mouse) && button->getButtonState() >= 1 &&
            button->getButtonState() <= 5) {
            requestedScreen = button->getButtonState();
            menuChoice = which;
            sound.play(Sound::MenuClick);
            break;
        }
        which++;
    }
    openRequestedScreen();
}

void App::followPointerAndKeys(bool menuAtStart) {
    if (Mouse.x != previousMouse.x || Mouse.y != previousMouse.y ||
        Mouse.buttons != previousMouse.buttons) {
        pointerLights = true;
    }
    if (pointerLights) {
        highlight = buttonUnderPointer();
    }
    // Alt+Enter switches full screen and chooses nothing.
    if (al_key_down(&Keyboard, ALLEGRO_KEY_ALT) || al_key_down(&Keyboard, ALLEGRO_KEY_ALTGR)) {
        return;
    }
    std::vector<MenuKeys::Command> commands = MenuKeys::pressed(previousKeyboard, Keyboard, keyMap);
    for (MenuKeys::Command command : input.pads().menuCommands()) {
        commands.push_back(command);
    }
    for (MenuKeys::Command command : commands) {
        pointerLights = false;
        if (command == MenuKeys::Previous || command == MenuKeys::Next) {
            highlight =
                MenuKeys::step(choosableButtons(), highlight, command == MenuKeys::Next ? 1 : -1);
        } else if (command == MenuKeys::Activate && menuAtStart && highlight >= 0 &&
                   !requestedScreen) {
            requestedScreen = (*std::next(buttons.begin(), highlight))->getButtonState();
            menuChoice = highlight;
            sound.play(Sound::MenuClick);
        } else if (button_state == 2 && highlight >= 0) {
            changeSetting((*std::next(buttons.begin(), highlight))->getButtonState(), command);
            return; // the screen was built again
        }
    }
    // A click on the Settings screen counts once, when the button goes down.
    const int clicked = buttonUnderPointer();
    if (button_state == 2 && clicked >= 0 && Mouse.buttons == 1 && previousMouse.buttons == 0) {
        highlight = clicked;
        changeSetting((*std::next(buttons.begin(), clicked))->getButtonState(), MenuKeys::Activate);
    }
}

void App::changeSetting(int code, MenuKeys::Command command) {
    const int step = command == MenuKeys::Less ? -1 : 1;
    if (code == Screens::volumeRow) {
        const int steps = Settings::loudest / Settings::volumeStep + 1;
        // Enter and a click go round; Left and Right stop at the ends.
        int volume = settings.volume + step * Settings::volumeStep;
        if (command == MenuKeys::Activate) {
            volume = (volume / Settings::volumeStep % steps) * Settings::volumeStep;
        }
        if (volume < 0 || volume > Settings::loudest) {
            return;
        }
        settings.volume = volume;
        sound.setVolume(volume);
        // Heard at once, at the new volume.
        sound.play(Sound::MenuClick);
    } else if (code == Screens::displayRow) {
        const Settings::Display order[] = {Settings::Desktop, Settings::Window,
                                           Settings::FullScreen};
        int at = 0;
        while (order[at] != settings.display) {
            at++;
        }
        settings.display = order[(at + step + 3) % 3];
        displayNote = applyDisplay(settings.display) ? "applied now" : "at the next start";
    } else if (code == Screens::restoreRow && command == MenuKeys::Activate) {
        // The keys' defaults: the volume and the display have their own rows.
        keyMap.restoreDefaults();
        settings.keys = keyMap;
    } else if (code >= Screens::firstKeyRow && code < Screens::firstKeyRow + KeyMap::ActionCount &&
               command == MenuKeys::Activate) {
        rebinding = code - Screens::firstKeyRow;
        reloadScreen();
        return;
    } else {
        return;
    }
    saveSettings();
    reloadScreen();
}

bool App::pressedNow(int key) const {
    return al_key_down(&Keyboard, key) && !al_key_down(&previousKeyboard, key);
}

void App::takeRebinding() {
    const int button = input.pads().firstPressed();
    if (button != KeyMap::noButton) {
        keyMap.bindButton(KeyMap::Action(rebinding), button);
        settings.keys = keyMap;
        rebinding = -1;
        saveSettings();
        reloadScreen();
        return;
    }
    for (int key = 1; key < ALLEGRO_KEY_MAX; key++) {
        if (!pressedNow(key)) {
            continue;
        }
        if (key == ALLEGRO_KEY_ESCAPE) {
            // Cancels, and is not seen again until released: it must not leave the screen.
            escapeSwallowed = true;
            FrameInput::setKeyUp(Keyboard, ALLEGRO_KEY_ESCAPE);
        } else if (!keyMap.bind(KeyMap::Action(rebinding), key)) {
            continue; // a key the game keeps for itself
        }
        settings.keys = keyMap;
        rebinding = -1;
        saveSettings();
        reloadScreen();
        return;
    }
}

bool App::applyDisplay(Settings::Display display) {
    // A window made in full screen mode cannot leave it; the others can go in and out.
    if (fullscreen == Settings::FullScreen) {
        return display == Settings::FullScreen;
    }
    if (display == Settings::FullScreen || display == fullscreen) {
        return setFullScreen(display == Settings::FullScreen);
    }
    return false;
}

bool App::setFullScreen(bool on) {
    ALLEGRO_DISPLAY* shown = window.display();
    ALLEGRO_MONITOR_INFO monitor;
    if (fullscreen == Settings::FullScreen || on == fullScreenNow ||
        !al_get_monitor_info(0, &monitor)) {
        return on == fullScreenNow;
    }
    if (on) {
        al_get_window_position(shown, &windowedPlace[0], &windowedPlace[1]);
        windowedPlace[2] = screenWidth;
        windowedPlace[3] = screenHeight;
    }
    const int width = on ? monitor.x2 - monitor.x1 : windowedPlace[2];
    const int height = on ? monitor.y2 - monitor.y1 : windowedPlace[3];
    al_set_display_flag(shown, ALLEGRO_FULLSCREEN_WINDOW, on);
    // Without a window manager the flag changes nothing: the window then covers the monitor,
    // and comes back, by hand (a window flagged full screen cannot be resized).
    if (al_get_display_width(shown) != width || al_get_display_height(shown) != height) {
        if (al_get_display_flags(shown) & ALLEGRO_FULLSCREEN_WINDOW) {
            al_set_display_flag(shown, ALLEGRO_FULLSCREEN_WINDOW, false);
        }
        if (fullscreen == Settings::Window) {
            al_set_display_flag(shown, ALLEGRO_FRAMELESS, on);
        }
        al_resize_display(shown, width, height);
        al_set_window_position(shown, on ? monitor.x1 : windowedPlace[0],
                               on ? monitor.y1 : windowedPlace[1]);
    }
    fullScreenNow = on;
    adoptDisplaySize();
    return true;
}

void App::adoptDisplaySize() {
    screenWidth = al_get_display_width(window.display());
    screenHeight = al_get_display_height(window.display());
    if (button_state == 1) {
        // The same tile size shows more or less of the world.
        hor = screenWidth / size;
        ver = screenHeight / size;
        character->setScreenSize(screenWidth, screenHeight);
        for (Entity* actor : entity) {
            actor->setScreenSize(screenWidth, screenHeight);
        }
    } else if (!buttons.empty() && button_state != 5) {
        reloadScreen();
    }
}

void App::toggleFullScreen() {
    setFullScreen(!fullScreenNow);
}

void App::saveSettings() {
    std::string message;
    settingsFile.save(settings, message);
    if (!message.empty()) {
        ErrorLine::print(message);
    }
}

void App::reloadScreen() {
    const int lit = highlight;
    const bool byPointer = pointerLights;
    switch (button_state) {
    case 0:
        loadMenu();
        break;
    case 2:
        loadSettings();
        break;
    case 3:
        loadInctruction();
        break;
    case 4:
        loadAuthor();
        break;
    default:
        return; // a game has no buttons to lay out
    }
    highlight = lit;
    pointerLights = byPointer;
}

std::vector<bool> App::choosableButtons() const {
    std::vector<bool> choosable;
    for (const Button* button : buttons) {
        choosable.push_back(button->hasBacklight());
    }
    return choosable;
}

int App::buttonUnderPointer() const {
    int which = 0;
    for (const Button* button : buttons) {
        if (button->hasBacklight() && button->on_button(Mouse)) {
            return which;
        }
        which++;
    }
    return -1;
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
            // The actors read the default keys; the map stands in for the keys the player chose.
            world->displayMap(gameKeyboard(), font, entity, character->getXPos(),
                              character->getYPos(), hor, ver, dt, screenWidth, screenHeight);
            sound.play(world->getEvents());
            noteGameEnd();
        }
    } else if (!buttons.empty()) {
        int which = 0;
        int howMany = (int)buttons.size();
        for (Button* button : buttons) {
            if (pointerLights) {
                button->display(Mouse, screenWidth, screenHeight, which, howMany);
            } else {
                button->display(which == highlight, screenWidth, screenHeight, which, howMany);
            }
            which++;
        }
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
    world = new Map(size, entity, screenWidth, screenHeight, dirt, stone, water, sand, gravel, lava,
                    player, zombie, skeleton, bullet, bullet2, mobLimit);
    // A paused game names its world, so that a player can note it before the game ends.
    world->frame().setPausedLines(WorldFrame::pausedLines(
        KeyMap::keyName(keyMap.key(KeyMap::Pause)), Records::worldText(currentSeed)));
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
    const int height = screenHeight / screen.heightDivisor;
    const int fontSize = screenHeight / screen.fontDivisor;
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
    // By keyboard, a screen opens with a button lit: the menu with the one chosen last.
    highlight = screen.state == 0 ? menuChoice : MenuKeys::step(choosableButtons(), -1, 1);
}

void App::loadMenu() {
    loadScreen(Screens::menu());
}

void App::loadSettings() {
    loadScreen(Screens::settings(settings, displayNote, rebinding));
}

void App::loadInctruction() {
    loadScreen(Screens::instruction(keyMap));
}

void App::loadAuthor() {
    loadScreen(Screens::author());
}

void App::setSettings(const SettingsFile& file, const Settings& chosen) {
    settingsFile = file;
    settings = chosen;
    keyMap = chosen.keys;
    sound.setVolume(chosen.volume);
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
