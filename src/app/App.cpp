#include "app/App.h"

#include <algorithm>

#include <functional>

#include "actors/Entity.h"
#include "input/KeyBits.h"
#include "platform/DisplayLoss.h"
#include "platform/ErrorLine.h"
#include "store/RecordsText.h"
#include "ui/Crosshair.h"
#include "world/Map.h"

// Destroys only what Run got to make, so a failed start-up tears down cleanly too; the
// window goes after everything drawn on it.
App::~App() {
    // A game still running when the program ends (Escape in the frame that started it).
    delete world;
    if (font) {
        al_destroy_font(font);
    }
    if (hudFont) {
        al_destroy_font(hudFont);
    }
}

bool App::Run() {
    if (open()) {
        while (runFrame()) {
        }
    }
    return succeeded();
}

App::StartUp App::startUp() {
    if (!window.installLibrary(1.0 / FPS) ||
        !window.createDisplay(screenWidth, screenHeight, windowMode.made())) {
        return Failed;
    }
    // Layout follows the window the system gave, which may differ from the one asked for.
    screenWidth = al_get_display_width(window.display());
    screenHeight = al_get_display_height(window.display());
    fitView();
    // The assets in their order; a close request stops the loading at the next one (and
    // between two textures): large files can take seconds.
    bool closed = false;
    const auto stillOpen = [&] { return !(closed = closed || window.closeRequested()); };
    const std::function<bool()> loads[] = {
        // Without its icons the window keeps the library's: the game plays on.
        [&] { return !assets.windowIcons(icons) || (icons.showOn(window.display()), true); },
        [&] { return (textures = assets.textures(stillOpen)) != nullptr; },
        [&] {
            feed.watching() ? void() : loadMenu(); // a replay's run has no menu
            return !failed;
        },
        [&] { return (font = assets.font(gameFontSize * view.scale())) != nullptr; },
        [&] { return reloadHudFont(); },
    };
    for (const std::function<bool()>& load : loads) {
        if (!stillOpen() || !load()) {
            return closed ? Closed : Failed;
        }
    }
    if (feed.watching()) {
        // Before the replay's first frame, so that the frames keep their pace from the start.
        loadGame();
        finishStartUp();
    }
    time.start();
    window.startFrames(input);
    return Started;
}

bool App::runFrame() {
    if (al_key_down(&Keyboard, ALLEGRO_KEY_ESCAPE) || button_state == LeavingState || failed) {
        return false;
    }
    // The first frame goes up at once, not a tick after start-up; a timedemo never waits.
    if (shownFirst && !feed.timedemo() && !waitForFrame()) {
        // The window's close request (its close button, Alt+F4) leaves a game as Escape does.
        keepPlayedGame();
        button_state = LeavingState;
        return true;
    }
    input.poll(Keyboard, Mouse);
    if (!shownFirst) {
        // The pointer rests where the desktop left it: it has not moved yet.
        previousMouse = Mouse;
    }
    // Another window took the focus, the window was minimised, or a gamepad was pulled out:
    // a game still being played waits for the player's return.
    const bool padLost = input.pads().takePadLoss();
    if ((input.takeFocusLoss() || padLost) && gameGoesOn()) {
        setPaused(true);
    }
    if (window.takeResize()) {
        adoptDisplaySize();
        // The window system takes a frame or two to show a drawable of the new size.
        framesToDraw = std::max(framesToDraw, resizeFrames);
    }
    if (holdEnd > 0) {
        holdPicture();
    } else {
        if (padGoesBack()) {
            KeyBits::setDown(Keyboard, ALLEGRO_KEY_ESCAPE);
        }
        Input();
    }
    if (failed) {
        return false;
    }
    // No screen saver over a game or a replay running; in the menus and while paused it may.
    window.keepScreenAwake(button_state == GameState && !paused && world &&
                           world->frame().outcome() == WorldFrame::Outcome::Playing);
    // A game being played draws every frame; a screen that stands still (the button screens,
    // a paused game) only when something may have changed it, and otherwise waits.
    if (input.takeActivity(Keyboard, Mouse) || button_state != drawnState ||
        paused != drawnPaused) {
        framesToDraw = std::max(framesToDraw, 2);
    }
    const bool standsStill = button_state != GameState || paused;
    if (!al_key_down(&Keyboard, ALLEGRO_KEY_ESCAPE) && (!standsStill || framesToDraw > 0)) {
        framesToDraw = std::max(0, framesToDraw - 1);
        drawnState = button_state;
        drawnPaused = paused;
        Display();
    } else if (button_state == GameState && paused) {
        // A paused game not drawn stamps its clock all the same: the first frame after the
        // pause has no paused time to catch up.
        time.step(true);
    }
    // The music follows every frame, drawn or not: its fades run in real time.
    sound.music().follow(MusicCue::of(button_state == GameState ? world : nullptr, paused));
    if (!shownFirst) {
        finishStartUp();
    }
    // A timedemo ends once the replay has shown its last frame and the world after it.
    button_state = feed.timedemo() && feed.replayOver() ? LeavingState : button_state;
    previousKeyboard = Keyboard;
    previousMouse = Mouse;
    return true;
}

bool App::waitForFrame() {
    markBetweenFrames(true);
    const bool frame = window.waitForFrame(input);
    markBetweenFrames(false);
    return frame;
}

void App::keepPlayedGame() {
    if (button_state == GameState && world) {
        keepGame();
    }
}

bool App::padGoesBack() const {
    // In a game still played B fires; in the main menu, where Escape would end the program,
    // it does nothing (the menu's Exit does that).
    const bool playing = button_state == GameState && !paused &&
                         world->frame().outcome() == WorldFrame::Outcome::Playing;
    return input.pads().pressedNow(GamepadMap::backButton) && button_state != MenuState &&
           !playing && !settingsScreen.rebinding();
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
    if (playAgainAsked()) {
        leaveGame();
        startGame(gameRecord.seed());
        // A pause key bound to Enter does not pause the new game with the same press.
        pauseKeyWasDown = true;
    }
    // A game that has ended keeps its result on the screen: nothing pauses it.
    if (button_state == GameState && pausePressed(pauseDown(), pauseKeyWasDown) &&
        (paused || gameGoesOn())) {
        setPaused(!paused);
    }
    windowMode.followKeys(window.display(), Keyboard, previousKeyboard);
    if (windowMode.takeNewSize()) {
        adoptDisplaySize();
    }
    if (button_state == GameState || buttons.empty()) {
        return;
    }
    if (settingsScreen.rebinding()) {
        followSettings(
            settingsScreen.takeRebinding(input.pads().firstPressed(), Keyboard, previousKeyboard));
    } else {
        chooseOnButtons(menuAtStart);
    }
}

void App::returnToMenu() {
    // The screen's picture stays for a moment before the menu comes, frames still flipping;
    // the Escape that left it is not seen again until released, so it never ends the program.
    holdEnd = al_get_time() + returnPause;
    holdPicture();
}

void App::holdPicture() {
    // Nothing the player does while the picture is held counts; an Escape pressed meanwhile
    // began outside the menu too.
    if (al_key_down(&Keyboard, ALLEGRO_KEY_ESCAPE)) {
        input.swallow(Keyboard, ALLEGRO_KEY_ESCAPE);
    }
    Mouse = previousMouse;
    if (al_get_time() < holdEnd) {
        return;
    }
    holdEnd = 0;
    if (button_state == GameState) {
        leaveGame();
    }
    // A replay's run ends when the replay is left.
    feed.watching() ? openScreen(LeavingState) : loadMenu();
}

bool App::gameGoesOn() const {
    return button_state == GameState && world->frame().outcome() == WorldFrame::Outcome::Playing;
}

void App::keepGame() {
    gameRecord.leave(world->frame(), [this] { return finishedReplay(); });
}

std::string App::finishedReplay() {
    std::string line;
    const std::string bytes = feed.finishGame(*world, entity, line);
    ErrorLine::printAny(line);
    return bytes;
}

void App::leaveGame() {
    keepGame();
    delete world; // and with it every actor of the game
    world = nullptr;
    character = nullptr;
    entity.clear();
    paused = false;
}

bool App::playAgainAsked() const {
    return button_state == GameState &&
           (paused || world->frame().outcome() != WorldFrame::Outcome::Playing) &&
           playAgainPressed(Keyboard, previousKeyboard,
                            input.pads().pressedNow(GamepadMap::activateButton));
}

void App::chooseOnButtons(bool menuAtStart) {
    const ButtonScreen::Choice choice =
        buttons.follow(input.menuCommands(previousKeyboard, Keyboard, keys(), al_get_time()),
                       Keyboard, Mouse, previousMouse, menuAtStart, button_state == SettingsState);
    if (choice.back) {
        sound.play(Sound::MenuClick);
        loadMenu();
    } else if (choice.screen) {
        sound.play(Sound::MenuClick);
        openScreen(choice.screen);
    } else if (choice.row) {
        followSettings(
            settingsScreen.change(choice.row, choice.command, sound, windowMode, window.display()));
    }
}

void App::followSettings(SettingsScreen::Outcome outcome) {
    if (outcome == SettingsScreen::Cancelled) {
        // Escape cancels, and is not seen again until released: it must not leave the screen.
        input.swallow(Keyboard, ALLEGRO_KEY_ESCAPE);
    }
    if (windowMode.takeNewSize()) {
        adoptDisplaySize();
    }
    if (outcome != SettingsScreen::Unchanged) {
        fitView(); // a new scale applies at once
        reloadScreen();
    }
}

void App::adoptDisplaySize() {
    screenWidth = al_get_display_width(window.display());
    screenHeight = al_get_display_height(window.display());
    fitView();
    if (button_state != GameState && !buttons.empty() && button_state != LeavingState) {
        reloadScreen();
    }
}

void App::fitView() {
    settingsScreen.offerScalesFor(screenWidth, screenHeight);
    view = View(screenWidth, screenHeight, settingsScreen.scaleInEffect());
    const bool rescaled = font && view.scale() != picture.view().scale();
    picture.fit(view);
    failed = failed || (rescaled && !reloadFont()) || (hudFont && !reloadHudFont());
    // The same tile size shows more or less of the world; every actor, a fallen player too,
    // works in the view.
    hor = view.width() / tileSize;
    ver = view.height() / tileSize;
    feed.resize(entity, character, view.width(), view.height());
}

void App::reloadScreen() {
    const int lit = buttons.lit();
    const bool byPointer = buttons.lightsByPointer();
    if (button_state != GameState && button_state != LeavingState) {
        openScreen(button_state);
        buttons.keepLight(lit, byPointer);
    }
}

void App::openScreen(int code) {
    switch (code) {
    case MenuState:
        return loadMenu();
    case GameState:
        return loadGame();
    case SettingsState:
        return loadSettings();
    case InstructionState:
        return loadInctruction();
    case AuthorState:
        return loadAuthor();
    case LeavingState:
        button_state = LeavingState;
    }
}

void App::Display() {
    if (button_state == GameState && holdEnd > 0) {
        feed.showStill(*world, entity, *character, font, paused, hor, ver, view.width(),
                       view.height());
    } else if (button_state == GameState) {
        // The step runs from the previous step to now, so drawing and flipping are part of it.
        world->frame().setHudFont(hudFont);
        feed.runFrame(*world, entity, *character, font, time.step(paused), paused, gameControls(),
                      hor, ver, view.width(), view.height());
        if (!paused) {
            sound.play(world->getEvents());
            // The game's result and its replay are kept as soon as it ends.
            feed.watching()
                ? void()
                : gameRecord.noteEnd(world->frame(), [this] { return finishedReplay(); });
        }
    } else if (!buttons.empty()) {
        al_clear_to_color(Screens::background());
        buttons.draw(Mouse, screenWidth, screenHeight);
    }
    if (button_state == GameState && aimMode() == MouseAim::Mouse && !feed.watching()) {
        Crosshair::draw(Mouse.x, Mouse.y, picture.view().scale());
    }
    markBetweenFrames(true);
    al_flip_display();
    markBetweenFrames(false);
}

Controls App::gameControls() {
    Controls controls = input.gameControls(Keyboard, keys());
    aimButtonFree = aimButtonFree || (Mouse.buttons & 1) == 0;
    if (aimMode() == MouseAim::Mouse && aimButtonFree) {
        // From the player's middle as the last frame showed it, in the screen's pixels.
        double x, y;
        world->frame().playerMiddleOnView(x, y);
        const int scale = picture.view().scale();
        MouseAim::addControls(controls, Mouse, x * scale, y * scale);
    }
    return controls;
}

void App::startGame(unsigned int seed) {
    size = tileSize;
    aimButtonFree = false;
    gameRecord.begin(seed);
    const int mobs = gameMobs();
    world = textures->newWorld(seed, entity, view.width(), view.height(), size, mobs);
    world->frame().drawThrough(&picture);
    world->frame().setEffectsMode(effectsMode());
    feed.begin(*world, seed, mobs, view.width(), view.height());
    // A paused game names its world, so that a player can note it before the game ends.
    world->frame().setPausedLines(
        WorldFrame::pausedLines(KeyMap::keyName(keys().key(KeyMap::Pause)),
                                RecordsText::world(seed), world->frame().nextLines()));
    paused = false;
    character = entity.front();
    // The atlas of the tiles is made now rather than in the game's first frame.
    world->prepareTiles();
    al_hide_mouse_cursor(window.display());
    clearButtons();
    button_state = GameState;
    // The game's clock starts once the world is ready: building it is no game time.
    time.start();
}
