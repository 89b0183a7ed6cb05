#pragma once

#include <algorithm>
#include <list>
#include <memory>
#include <string>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "assets/AssetLoader.h"
#include "assets/Sound.h"
#include "input/FrameInput.h"
#include "input/KeyBits.h"
#include "platform/DisplayMode.h"
#include "platform/FrameClock.h"
#include "platform/GameWindow.h"
#include "platform/WindowMode.h"
#include "replay/GameFeed.h"
#include "store/GameRecord.h"
#include "store/WorldSeed.h"
#include "ui/ButtonScreen.h"
#include "ui/ScreenState.h"
#include "ui/SettingsScreen.h"
#include "world/ScaledPicture.h"
#include "world/View.h"
#include "world/WorldTextures.h"

class Entity;
class Map;

const float FPS = 60;

// The application: owns the window, the frame timer, the event queue, the textures, the game
// font, the buttons of the current screen and the world of the current game. Runs the frame
// loop and the screen state machine on button_state.
class App {
  public:
    // Stores the display size and mode; creates nothing.
    App(int sWidth, int sHeight, DisplayMode sFullscreen)
        : windowMode(sFullscreen), screenWidth(sWidth), screenHeight(sHeight) {}
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Start-up, then the frame loop until the player leaves. False when start-up or a screen
    // failed to get what it needs; the reason has been printed to stderr.
    bool Run();
    // A game in play is recorded and its replay kept, as when it is left (the display lost).
    void keepPlayedGame();
    // Run's two halves, for a caller that runs the frames itself. open: the start-up; true
    // when the first frame can run. runFrame: one frame of the loop (waits for its tick);
    // false once the loop has ended, as Run would leave it.
    bool open() { return (started = startUp()) == Started; }
    bool runFrame();
    // Once the frames have ended: Run's value.
    bool succeeded() const { return started == Started ? !failed : started == Closed; }
    // What the loop has made of its input: the screen, the pause, the lit button, the game's
    // world (null outside a game) and its actors, the player's first.
    ScreenState screenState() const { return button_state; }
    bool isPaused() const { return paused; }
    int litButton() const { return buttons.lit(); }
    const Map* game() const { return world; }
    const std::list<Entity*>& actors() const { return entity; }
    const KeyMap& keys() const { return settingsScreen.keys(); }
    // The event queue the frames read; another source registered with it is read as the
    // library's own.
    ALLEGRO_EVENT_QUEUE* eventQueue() const { return window.queue(); }

    // The folder prefix of the data files ("assets/..."), ending in '/'; empty (the default)
    // reads them from the working directory.
    void setDataDir(const std::string& sDataDir) { assets.setDataDir(sDataDir); }
    // Every world of this run is the seed's, the world that mirelock-worldgen prints for that
    // seed. Without it each game draws a fresh seed.
    void setWorldSeed(unsigned int seed) { seeds.fix(seed); }
    // Where the results of games are kept; lent, may be null (no records).
    void setRecords(Records* sRecords) { gameRecord.setRecords(sRecords); }
    // Every game of this run places only the first mobs of its world, at most this many,
    // whatever the settings say.
    void setMobLimit(int limit) { settingsScreen.runHolds().mobs = limit; }
    // The player's settings and the file that keeps them; the keys and the volume apply at
    // once, the display mode was chosen before the App was made.
    void setSettings(const SettingsFile& file, const Settings& chosen) {
        settingsScreen.adopt(file, chosen, sound);
    }
    // The view scale for this run, whatever the settings say: 1 to View::largestScale, or
    // View::automaticScale.
    void setScale(int chosen) { settingsScreen.runHolds().scale = chosen; }
    // The command line chose the display mode for this run.
    void holdDisplayMode() { settingsScreen.runHolds().display = true; }
    // How the player aims in this run's games, whatever the settings say.
    void setAim(MouseAim::Mode chosen) {
        settingsScreen.runHolds().aimHeld = true;
        settingsScreen.runHolds().aim = chosen;
    }
    // The effects of this run's games, whatever the settings say.
    void setEffects(EffectsMode chosen) {
        settingsScreen.runHolds().effectsGiven = true;
        settingsScreen.runHolds().effects = chosen;
    }
    EffectsMode effectsMode() const { return settingsScreen.effectsInEffect(); }
    // The view the game's logic works in: the window's size divided by the scale.
    const View& gameView() const { return view; }
    // A muted game leaves sound alone: it neither opens a sound device nor loads the effects
    // or the music.
    void setMuted(bool sMuted) { muted = settingsScreen.runHolds().muted = sMuted; }
    // The music's volume for this run, 0 to 100 %, whatever the settings say.
    void setMusicVolume(int percent) {
        settingsScreen.runHolds().music = percent;
        sound.music().setVolume(percent);
    }
    // Every game played is kept as a replay in the folder (empty: none is kept).
    void setReplayFolder(const std::string& folder, const std::string& programVersion) {
        feed.keepIn(folder, programVersion);
    }
    // The run shows the replay instead of the menu, and ends when it is left; a timedemo draws
    // its frames without waiting for the timer and ends after the last.
    void watchReplay(const Replay& replay, bool timedemo) { feed.watch(replay, timedemo); }
    // Where the games come from: the player, kept as replays, or a replay watched.
    const GameFeed& gameFeed() const { return feed; }

    // A screen other than the menu is left on Escape. A game is not left by itself: once it is
    // won or lost it says so and waits for Escape (or Enter, which plays its world again).
    static bool returnsToMenu(int button_state, const ALLEGRO_KEYBOARD_STATE& keyboard) {
        return button_state != MenuState && al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE);
    }
    // The pause key pressed anew (down now, up in the previous frame, kept in wasDown): the
    // game's pause is switched.
    static bool pausePressed(bool down, bool& wasDown) {
        const bool pressed = down && !wasDown;
        wasDown = down;
        return pressed;
    }
    // Enter pressed anew (Alt+Enter switches full screen instead), or the pad's A: the same
    // world again, once a game has ended or while it is paused.
    static bool playAgainPressed(const ALLEGRO_KEYBOARD_STATE& now,
                                 const ALLEGRO_KEYBOARD_STATE& before, bool padChoose) {
        return padChoose || (!KeyBits::altDown(now) &&
                             (KeyBits::pressedAnew(now, before, ALLEGRO_KEY_ENTER) ||
                              KeyBits::pressedAnew(now, before, ALLEGRO_KEY_PAD_ENTER)));
    }

  private:
    enum StartUp { Started, Closed, Failed };
    // The library, its add-ons, the window, the textures, the menu and the game font. Failed
    // when one of them cannot be had (reported); Closed when the window was asked to close
    // meanwhile.
    StartUp startUp();
    // Once the first frame is on the screen: the sounds (an effect's file that cannot be had
    // ends the loop, reported; a music file, only the music), then unseen game frames of a
    // throwaway world, so that the renderer compiles its code for them before the player clicks
    // Play rather than after.
    void finishStartUp() {
        shownFirst = true;
        window.nameForDesktop();
        failed = failed || (!muted && !assets.sounds(sound));
        // The music, but none for a timedemo: a measurement, not a game to hear.
        muted || failed || feed.timedemo() ? void() : assets.music(sound);
        textures->rehearseFrames(font, view.width(), view.height(), tileSize, &picture);
    }
    // A gamepad's B pressed in this frame acts as a short Escape: everywhere but in a game
    // still being played (where it fires) and in the main menu.
    bool padGoesBack() const;
    // The actors' controls: the actions the keys and the pads ask for, the right stick's aim
    // and, with aim by the mouse, the left button's toward the pointer (once it has been let go
    // in the game: the click that chose Play fires nothing).
    Controls gameControls();
    // The pause key as the player bound it, on the keyboard or a pad.
    bool pauseDown() const {
        return keys().down(KeyMap::Pause, Keyboard) ||
               input.pads().actionDown(KeyMap::Pause, keys());
    }
    // How the player aims in this run: --aim, else the settings.
    MouseAim::Mode aimMode() const { return settingsScreen.aimInEffect(); }
    void Input();
    // The Escape that leaves a screen: back to the menu, a game left counting as lost, once
    // the screen's picture has been held for returnPause.
    void returnToMenu();
    // A frame of the held picture: input swallowed; once the pause is over, the menu.
    void holdPicture();
    // A game is on the screen and has not ended: the one kind of game a pause or a lost focus
    // stops.
    bool gameGoesOn() const;
    // The game's world and actors go, the game counting as lost unless it has ended.
    void leaveGame();
    // The game's result goes into the records and its replay is kept.
    void keepGame();
    // The game played, finished and kept as the last game; its bytes for the records.
    std::string finishedReplay();
    // The next tick, the main thread marked between frames while it waits.
    bool waitForFrame();
    // Whether the player asks for the same world again: a game ended or paused, and Enter or
    // the pad's A.
    bool playAgainAsked() const;
    // The lit button, the keys, the pad and the clicks of a button screen; what they chose is
    // carried out once the buttons are no longer being read.
    void chooseOnButtons(bool menuAtStart);
    // What a command or a rebinding did to the Settings screen: the window and the screen
    // follow it.
    void followSettings(SettingsScreen::Outcome outcome);
    // The window's size may have changed: the screens lay out for it, the view follows.
    void adoptDisplaySize();
    // The view for the window's size and the scale in use; the game font follows its scale,
    // the actors its size.
    void fitView();
    // The game font at the view's scale; false (reported) when it cannot be had.
    bool reloadFont() {
        al_destroy_font(font);
        return (font = assets.font(gameFontSize * view.scale())) != nullptr;
    }
    // The player's panel's font follows the screen's height, readable on the smallest.
    static int hudFontSize(int height) { return std::max(12, height / 48); }
    bool reloadHudFont() {
        if (hudFont && hudFontFor == screenHeight) {
            return true;
        }
        if (hudFont) {
            al_destroy_font(hudFont);
        }
        hudFontFor = screenHeight;
        return (hudFont = assets.font(hudFontSize(screenHeight))) != nullptr;
    }
    // The button screen built again for a change or a new size, its lit button kept.
    void reloadScreen();
    // Opens the screen of the code (a menu button's, or the state's own to lay it out again);
    // the Exit button ends the loop after this frame.
    void openScreen(int code);
    void Display();
    // Pauses or resumes the game; a pause silences the effects still sounding.
    void setPaused(bool pause) {
        if (pause && !paused) {
            sound.stopAll();
        }
        paused = pause;
    }

    // Puts a button at the front of the list. Kept for the class's interface: nothing calls it.
    void Add_button(Button* temp) { buttons.addFront(temp); }
    // Kept for the class's interface: nothing calls them; the constructor sets all three.
    void setScreenWidth(int sWidth) { screenWidth = sWidth; }
    void setScreenHeight(int sHeight) { screenHeight = sHeight; }
    void setFullscreen(bool sFullscreen) {
        windowMode = WindowMode(sFullscreen ? DisplayMode::FullScreen : DisplayMode::Window);
    }
    // Destroys the current screen's buttons and empties their list, the one step that
    // clearButtons and clearLists took together.
    void clearButtons() { buttons.clear(); }

    // Screen loaders.
    void loadMenu() { loadScreen(Screens::menu()); }
    void loadGame() { feed.watching() ? startGame(feed.replaySeed()) : startGame(seeds.next()); }
    // A game in the world of the seed, with the run's number of mobs.
    void startGame(unsigned int seed);
    // The replay's number of mobs, else the command line's, else the settings'.
    int gameMobs() const {
        return feed.watching() ? feed.replayMobs() : settingsScreen.mobsInEffect();
    }
    void loadSettings() {
        settingsScreen.offerScalesFor(screenWidth, screenHeight);
        loadScreen(settingsScreen.screen(View::automaticFor(screenWidth, screenHeight),
                                         windowMode.current()));
    }
    // The Instruction screen: the key help.
    void loadInctruction() {
        loadScreen(Screens::instruction(keys(), input.pads().padCount() > 0));
    }
    void loadAuthor() { loadScreen(Screens::author()); }
    // Replaces the buttons with the screen's and sets its state code.
    void loadScreen(const Screen& screen) {
        if (!buttons.load(screen, assets, window.display(), screenWidth, screenHeight)) {
            failed = true;
            return;
        }
        button_state = screen.state;
    }

    ScreenState button_state = MenuState;
    // How open's start-up went.
    StartUp started = Failed;
    // The library, the display, the frame timer and the event queue.
    GameWindow window;
    // The mode the window was made in, and full screen by F11, Alt+Enter or the settings.
    WindowMode windowMode;
    // Taps that began and ended between two frames, added to the polled states.
    FrameInput input;
    ALLEGRO_MOUSE_STATE Mouse{};
    ALLEGRO_KEYBOARD_STATE Keyboard{};
    // The previous frame's, against which a key or the pointer counts as used.
    ALLEGRO_MOUSE_STATE previousMouse{};
    ALLEGRO_KEYBOARD_STATE previousKeyboard{};
    // The eleven textures, lent to the world, its tiles and its actors.
    std::unique_ptr<WorldTextures> textures;
    // The game's words, at gameFontSize times the view's scale, drawn crisp over its picture.
    ALLEGRO_FONT* font = nullptr;
    static constexpr int gameFontSize = 30;
    ALLEGRO_FONT* hudFont = nullptr;
    int hudFontFor = 0;
    // The game's picture in the view's pixels, drawn scaled.
    ScaledPicture picture;
    View view;
    Entity* character = nullptr;
    // The left button has been up since the game began, so it may fire.
    bool aimButtonFree = false;
    Map* world = nullptr;
    ButtonScreen buttons;
    std::list<Entity*> entity;
    // The game's time step, from the previous step or the game's start.
    FrameClock time;
    // Pixels a tile in a game.
    static constexpr double tileSize = 64.0;
    double size = 0;
    double ver = 0; // vertical: the screen height in tiles
    double hor = 0; // horizontal: the screen width in tiles
    int screenWidth;
    int screenHeight;

    AssetLoader assets;
    // The window's icons, kept while the window shows them.
    WindowIcons icons;
    WorldSeed seeds;
    // The current game's seed and its result in the records.
    GameRecord gameRecord;

    // A screen could not be built: the loop stops and Run reports the failure.
    bool failed = false;

    Sound sound;
    bool muted = false;

    // The first frame is on the screen and finishStartUp has run.
    bool shownFirst = false;
    // What the last frame drawn showed, and how many frames a screen that stands still draws
    // before it waits again: a change draws it twice (both buffers of the window show it), a
    // resize for a few frames more. The first frame is drawn as a change.
    int drawnState = -1;
    bool drawnPaused = false;
    int framesToDraw = 2;
    static constexpr int resizeFrames = 10;
    // While paused, the game's world neither moves nor counts time.
    bool paused = false;
    // Between an Escape and the menu the screen's picture is held this long, so that a short
    // press is over before the menu reads the keys.
    static constexpr double returnPause = 0.15;
    // The library's clock when the held picture gives way to the menu; 0 while none is held.
    double holdEnd = 0;
    // The pause key as the previous frame saw it, so that holding it switches the pause once.
    bool pauseKeyWasDown = false;
    SettingsScreen settingsScreen;
    GameFeed feed;
};
