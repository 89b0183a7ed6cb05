#pragma once

#include <list>
#include <string>
#include <vector>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "app/AssetLoader.h"
#include "app/Button.h"
#include "app/FrameInput.h"
#include "app/GameWindow.h"
#include "app/KeyMap.h"
#include "app/MenuKeys.h"
#include "app/Records.h"
#include "app/Screens.h"
#include "app/SettingsFile.h"
#include "app/Sound.h"
#include "app/WorldSeed.h"
#include "world/Population.h"

class Entity;
class Map;

const float FPS = 60;

// The application: owns the window, the frame timer, the event queue, the textures, the game
// font, the buttons of the current screen and the world of the current game. Runs the frame
// loop and the screen state machine on button_state:
// 0 main menu, 1 game, 2 Settings, 3 Instruction, 4 Author, 5 leaving.
class App {
  public:
    // Stores the display size and mode (0 a window, 1 full screen, else frameless);
    // creates nothing.
    App(int sWidth, int sHeight, int sFullscreen);
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Start-up, then the frame loop until the player leaves. False when start-up or a screen
    // failed to get what it needs; the reason has been printed to stderr.
    bool Run();
    // Run's two halves, for a caller that runs the frames itself. open: the start-up; true
    // when the first frame can run. runFrame: one frame of the loop (waits for its tick);
    // false once the loop has ended, as Run would leave it.
    bool open();
    bool runFrame();
    // What the loop has made of its input: the screen's state code, the pause, the lit
    // button, the game's world (null outside a game) and its actors, the player's first.
    int screenState() const { return button_state; }
    bool isPaused() const { return paused; }
    int litButton() const { return highlight; }
    const Map* game() const { return world; }
    const std::list<Entity*>& actors() const { return entity; }
    const KeyMap& keys() const { return keyMap; }
    // The event queue the frames read; another source registered with it is read as the
    // library's own.
    ALLEGRO_EVENT_QUEUE* eventQueue() const { return window.queue(); }

    // The folder prefix of the data files ("assets/..."), ending in '/'; empty (the default)
    // reads them from the working directory.
    void setDataDir(const std::string& sDataDir) { assets.setDataDir(sDataDir); }
    // Every world of this run is built right after srand(seed), the world that
    // mirelock-worldgen prints for that seed. Without it each game draws a fresh seed.
    void setWorldSeed(unsigned int seed) { seeds.fix(seed); }
    // The seed the current (or last) game's world was built from.
    unsigned int gameSeed() const { return currentSeed; }
    // Where the results of games are kept; lent, may be null (no records).
    void setRecords(Records* sRecords) { records = sRecords; }
    // Adds the end of the current game to the records, once per game: won or lost, its game
    // time and the player's own kills. Returns what the game's end shows about the records.
    Records::Standing recordResult(bool won, double seconds, int kills);

    // Every game of this run places only the first mobs of its world, at most this many.
    void setMobLimit(int limit) { mobLimit = limit; }

    // A screen other than the menu is left on Escape. A game is not left by itself: once it is
    // won or lost it says so and waits for Escape.
    static bool returnsToMenu(int button_state, const ALLEGRO_KEYBOARD_STATE& keyboard);
    // P pressed anew (down now, up in the previous frame, kept in wasDown): the game's pause
    // is switched.
    static bool pausePressed(const ALLEGRO_KEYBOARD_STATE& keyboard, bool& wasDown);

    // Takes every timer tick waiting at the front of the queue; returns how many.
    static int dropWaitingTicks(ALLEGRO_EVENT_QUEUE* queue) {
        return GameWindow::dropWaitingTicks(queue);
    }
    // The game's time step: the real time from the previous step (stamped in time) to now.
    static double lap(double& time, double now) {
        const double dt = now - time;
        time = now;
        return dt;
    }
    // A game frame's time step: the lap, or none while paused. The clock is stamped either
    // way, so the first frame after a pause is an ordinary frame, with no time to catch up.
    static double gameStep(double& time, double now, bool paused);
    // The player's settings and the file that keeps them; the keys and the volume apply at
    // once, the display mode was chosen before the App was made.
    void setSettings(const SettingsFile& file, const Settings& chosen);
    // A muted game leaves sound alone: it neither opens a sound device nor loads the effects.
    void setMuted(bool sMuted) { muted = sMuted; }

  private:
    enum StartUp { Started, Closed, Failed };
    // The library, its add-ons, the window, the textures, the menu, the game font and the
    // sounds. Failed when one of them cannot be had (reported); Closed when the window was
    // asked to close meanwhile.
    StartUp startUp();
    // One asset of the load order: the textures, the menu, the game font, the sounds. False
    // when it cannot be had (reported).
    bool loadAsset(int asset);
    static const int assetCount = WorldTextures::textureCount + 3;
    // The frames, one per timer tick, until the player leaves; false when a screen failed.
    bool runFrames();
    // A gamepad's B pressed in this frame acts as a short Escape: everywhere but in a game
    // still being played (where it fires) and in the main menu.
    bool padGoesBack() const;
    // The keyboard the actors read: the default keys of the actions the keys and the pads ask
    // for.
    ALLEGRO_KEYBOARD_STATE gameKeyboard() const;
    void Input();
    // The last one used, the pointer or the keys, decides which button is lit; on the menu,
    // Enter or Space chooses the lit one as a click would.
    void followPointerAndKeys(bool menuAtStart);
    // Which buttons the pointer can light and the keys can choose.
    std::vector<bool> choosableButtons() const;
    // What a command does to a row of the Settings screen (code: the row's button code).
    void changeSetting(int code, MenuKeys::Command command);
    // The first key that went down this frame, bound to the action being rebound; Escape
    // cancels.
    void takeRebinding();
    // Full screen, and back to the mode the window was made in, can change at once; false
    // when the change has to wait for the next start.
    bool applyDisplay(Settings::Display display);
    // The window's size changed: the screens lay out for it.
    void adoptDisplaySize();
    // F11 and Alt+Enter: full screen and back, in any mode.
    void toggleFullScreen();
    // Covers the monitor, or goes back to the window's own place and size; false when the
    // window cannot (made in full screen mode, it stays so).
    bool setFullScreen(bool on);
    // The settings in use are written; the first failure is said once.
    void saveSettings();
    // The button screen built again for a change or a new size, its lit button kept.
    void reloadScreen();
    // The key is down this frame and was not in the previous one.
    bool pressedNow(int key) const;
    int buttonUnderPointer() const;
    // Opens the screen that a click asked for, once the scan of the buttons is over.
    void openRequestedScreen();
    // The Exit button: the loop ends after this frame.
    void leave();
    void Display();
    // Once the game has ended (won or lost): its result goes into the records and the ending
    // names the world and tells the records.
    void noteGameEnd();
    // Pauses or resumes the game; a pause silences the effects still sounding.
    void setPaused(bool pause);
    // Puts a button at the front of the list. Kept for the class's interface: nothing calls it.
    void Add_button(Button* temp) { buttons.push_front(temp); }
    // Kept for the class's interface: nothing calls them; the constructor sets all three.
    void setScreenWidth(int sWidth) { screenWidth = sWidth; }
    void setScreenHeight(int sHeight) { screenHeight = sHeight; }
    void setFullscreen(bool sFullscreen) { fullscreen = sFullscreen ? 1 : 0; }
    void clearButtons();
    void clearLists() { buttons.clear(); }

    // Screen loaders.
    void loadMenu();
    void loadGame();
    // The software renderer compiles its code for each kind of drawing (tiles, sprites, bars,
    // text, a band) the first time it meets it, which made the click on Play wait a tenth of a
    // second or more for the first game frame. One game frame drawn at start-up, never shown,
    // meets them all before the player clicks.
    void rehearseGameFrame();
    void loadSettings();
    void loadInctruction(); // the Instruction screen: the key help
    void loadAuthor();
    // Replaces the buttons with the screen's and sets its state code.
    void loadScreen(const Screen& screen);

    // The texture fields in the order of WorldTextures, which is the order they load in.
    static ALLEGRO_BITMAP* App::*const textureFields[WorldTextures::textureCount];

    int button_state = 0;
    // The state code a click in this frame asked for; 0 when none.
    int requestedScreen = 0;
    ALLEGRO_BITMAP* dirt = nullptr;
    ALLEGRO_BITMAP* water = nullptr;
    ALLEGRO_BITMAP* stone = nullptr;
    ALLEGRO_BITMAP* sand = nullptr;
    ALLEGRO_BITMAP* gravel = nullptr;
    ALLEGRO_BITMAP* lava = nullptr;
    ALLEGRO_BITMAP* player = nullptr;
    ALLEGRO_BITMAP* zombie = nullptr;
    ALLEGRO_BITMAP* skeleton = nullptr;
    ALLEGRO_BITMAP* bullet = nullptr;
    ALLEGRO_BITMAP* bullet2 = nullptr;
    // The library, the display, the frame timer and the event queue.
    GameWindow window;
    // Taps that began and ended between two frames, added to the polled states.
    FrameInput input;
    ALLEGRO_MOUSE_STATE Mouse{};
    ALLEGRO_KEYBOARD_STATE Keyboard{};
    // The previous frame's, against which a key or the pointer counts as used.
    ALLEGRO_MOUSE_STATE previousMouse{};
    ALLEGRO_KEYBOARD_STATE previousKeyboard{};
    // The lit button's index while the keys light it; -1 for none.
    int highlight = -1;
    bool pointerLights = true;
    // The menu button chosen last, lit again when the menu comes back by keyboard.
    int menuChoice = 0;
    ALLEGRO_FONT* font = nullptr;
    Entity* character = nullptr;
    Map* world = nullptr;
    std::list<Button*> buttons;
    std::list<Entity*> entity;
    // The library clock when the game's previous time step was taken, or when the game began.
    double time = 0;
    // Pixels a tile in a game.
    static constexpr double tileSize = 64.0;
    double size = 0;
    double ver = 0; // vertical: the screen height in tiles
    double hor = 0; // horizontal: the screen width in tiles
    int screenWidth;
    int screenHeight;
    int fullscreen;

    AssetLoader assets;
    WorldSeed seeds;
    unsigned int currentSeed = 0;
    Records* records = nullptr;
    // The current game's result has gone into the records.
    bool resultRecorded = false;
    Records::Standing standing;

    // Set by fail(): the loop stops and Run reports the failure.
    bool failed = false;

    Sound sound;
    bool muted = false;

    int mobLimit = Population::mostMobs;
    // While paused, the game's world neither moves nor counts time.
    bool paused = false;
    // The pause key as the previous frame saw it, so that holding it switches the pause once.
    bool pauseKeyWasDown = false;
    KeyMap keyMap;
    Settings settings;
    SettingsFile settingsFile{""};
    // The action whose key the Settings screen waits for; -1 for none.
    int rebinding = -1;
    // Under the display row: when its last change applies.
    std::string displayNote;
    // Full screen by F11, Alt+Enter or the settings, and the window's x, y, width and height
    // to come back to.
    bool fullScreenNow = false;
    int windowedPlace[4] = {};
    // Escape that cancelled a rebinding is not seen again until it is released.
    bool escapeSwallowed = false;
};
