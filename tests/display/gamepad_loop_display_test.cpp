// The game driven by a gamepad alone, through its real frame loop on a real display: joystick
// events fed through a user event source into the game's event queue come to the loop as the
// library's own would. A whole game (the menu, play, pause, an ending, back to the menu, the
// Settings screen with a pad button rebound and kept, Exit), a pad pulled out in a game, and a
// long game by pad kept as a replay that comes out the same when its logic is played again.
// Needs an X server: e2e/test_gamepad.py runs it in Xvfb from the repository root.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include "actors/Entity.h"
#include "app/App.h"
#include "input/GamepadMap.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

namespace {

const int stickX = 0, stickY = 1;
const int leftStick = 0, rightStick = 1;
const int buttonA = GamepadMap::activateButton, buttonB = GamepadMap::backButton;
const int buttonY = 3, buttonStart = 7;

class GamepadLoop : public testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/mirelock-gamepad-test-XXXXXX";
        folder = mkdtemp(name);
        settingsPath = folder + "/mirelock/settings.ini";
        app = new App(800, 600, DisplayMode::Window);
        app->setSettings(SettingsFile(settingsPath), Settings());
        app->setMuted(true);
        app->setReplayFolder(folder + "/replays", "test");
        // One zombie, seven tiles right of the player and eight up, on open dirt.
        app->setWorldSeed(55);
        app->setMobLimit(1);
        ASSERT_TRUE(app->open()) << "no display: run under an X server from the repository root";
        al_init_user_event_source(&pad);
        al_register_event_source(app->eventQueue(), &pad);
    }
    void TearDown() override {
        if (app) {
            al_unregister_event_source(app->eventQueue(), &pad);
            al_destroy_user_event_source(&pad);
        }
        delete app;
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    void emit(ALLEGRO_EVENT event) { ASSERT_TRUE(al_emit_user_event(&pad, &event, nullptr)); }
    void button(int which, bool down) {
        ALLEGRO_EVENT event{};
        event.type = down ? ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN : ALLEGRO_EVENT_JOYSTICK_BUTTON_UP;
        event.joystick.button = which;
        emit(event);
    }
    void axis(int stick, int which, float position) {
        ALLEGRO_EVENT event{};
        event.type = ALLEGRO_EVENT_JOYSTICK_AXIS;
        event.joystick.stick = stick;
        event.joystick.axis = which;
        event.joystick.pos = position;
        emit(event);
    }
    void stick(int which, float x, float y) {
        axis(which, stickX, x);
        axis(which, stickY, y);
    }
    void frames(int count) {
        for (int frame = 0; frame < count; frame++) {
            ASSERT_TRUE(app->runFrame()) << "the loop ended";
        }
    }
    // A button pressed for a frame and released.
    void tap(int which) {
        button(which, true);
        frames(1);
        button(which, false);
        frames(1);
    }
    // B, as a short Escape, leaves a screen for the menu: the screen's picture stays for the
    // pause before the menu, frames still running.
    void goBack() {
        tap(buttonB);
        frames(15);
    }
    // The stick pushed one way for a frame and let go.
    void flick(float x, float y) {
        stick(leftStick, x, y);
        frames(1);
        stick(leftStick, 0, 0);
        frames(1);
    }
    // Lights a button of a button screen by the stick, going down; false when it never lights.
    bool light(int index) {
        for (int step = 0; step < 20 && app->litButton() != index; step++) {
            flick(0, 1);
        }
        return app->litButton() == index;
    }
    WorldFrame::Outcome outcome() const { return app->game()->frame().outcome(); }
    std::string settingsText() const {
        std::ifstream in(settingsPath);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Fires with the right stick at the zombie, wherever it is, until the game ends or the
    // time is up.
    void fightUntilTheEnd(double seconds) {
        const double until = al_get_time() + seconds;
        while (outcome() == WorldFrame::Outcome::Playing && al_get_time() < until) {
            const Entity* player = app->actors().front();
            const Entity* zombie = app->actors().back();
            const double dx = zombie->getXPos() - player->getXPos();
            const double dy = zombie->getYPos() - player->getYPos();
            const double distance = std::sqrt(dx * dx + dy * dy);
            if (distance > 0) {
                // The world's y grows upwards, a stick's downwards.
                stick(rightStick, (float)(dx / distance), (float)(-dy / distance));
                // A zombie that wanders off may never come back: the player closes in until
                // the zombie sees it and comes to fight.
                const float closeIn = distance > 3 ? 1.0f : 0.0f;
                stick(leftStick, closeIn * (float)(dx / distance),
                      closeIn * (float)(-dy / distance));
            }
            frames(1);
        }
        stick(rightStick, 0, 0);
        stick(leftStick, 0, 0);
    }

    std::string folder;
    std::string settingsPath;
    App* app = nullptr;
    ALLEGRO_EVENT_SOURCE pad{};
};

TEST_F(GamepadLoop, AWholeGameMenuPlayPauseEndingMenuSettingsAndExit) {
    frames(2);
    ASSERT_EQ(app->screenState(), 0);
    // The pointer lights a button until the stick is used.
    ASSERT_TRUE(light(1));
    flick(0, 1);
    EXPECT_EQ(app->litButton(), 2) << "the stick moves the highlight down";
    flick(0, -1);
    flick(0, -1);
    EXPECT_EQ(app->litButton(), 0) << "and up";
    // A resting stick, a little off its middle, moves nothing.
    stick(leftStick, 0.1f, 0.2f);
    frames(3);
    EXPECT_EQ(app->litButton(), 0);
    stick(leftStick, 0, 0);

    tap(buttonA);
    ASSERT_EQ(app->screenState(), 1) << "A chose Play";
    ASSERT_NE(app->game(), nullptr);
    frames(2);

    // The left stick walks right.
    const double startX = app->actors().front()->getXPos();
    stick(leftStick, 1, 0);
    frames(20);
    stick(leftStick, 0, 0);
    frames(1);
    EXPECT_GT(app->actors().front()->getXPos(), startX + 0.2) << "the stick walks";
    // Y fires up.
    button(buttonY, true);
    frames(2);
    button(buttonY, false);
    EXPECT_FALSE(app->actors().front()->getBullets().empty()) << "Y fires";

    tap(buttonStart);
    EXPECT_TRUE(app->isPaused()) << "Start pauses";
    const double pausedX = app->actors().front()->getXPos();
    stick(leftStick, -1, 0);
    frames(10);
    stick(leftStick, 0, 0);
    EXPECT_EQ(app->actors().front()->getXPos(), pausedX) << "nothing walks while paused";
    tap(buttonStart);
    EXPECT_FALSE(app->isPaused()) << "Start resumes";

    // B fires while the game goes on: it does not leave.
    tap(buttonB);
    EXPECT_EQ(app->screenState(), 1);

    fightUntilTheEnd(90);
    ASSERT_NE(outcome(), WorldFrame::Outcome::Playing) << "the game did not end";
    std::cout << "the game was " << (outcome() == WorldFrame::Outcome::Won ? "won" : "lost")
              << std::endl;
    frames(5);
    EXPECT_EQ(app->screenState(), 1) << "an ended game waits";
    // A plays the same world again: its one zombie back, and the player where it started.
    tap(buttonA);
    ASSERT_EQ(app->screenState(), 1);
    EXPECT_EQ(outcome(), WorldFrame::Outcome::Playing) << "A played the world again";
    EXPECT_EQ(app->actors().size(), 2u) << "the player and the one zombie";
    EXPECT_EQ(app->actors().front()->getXPos(), startX) << "from the same start";
    EXPECT_NE(app->game(), nullptr);
    // Paused, B goes back to the menu.
    tap(buttonStart);
    ASSERT_TRUE(app->isPaused());
    goBack();
    EXPECT_EQ(app->screenState(), 0) << "B went back to the menu";
    EXPECT_EQ(app->game(), nullptr);

    // Settings, by the D-pad-less pad's stick: the second button.
    flick(0, 1);
    tap(buttonA);
    ASSERT_EQ(app->screenState(), 2);
    EXPECT_EQ(app->litButton(), 0) << "the volume row is lit";
    // Down to the sprint's row: the sound effects, the music, display, mobs, scale, effects,
    // then the actions from walk up.
    for (int row = 0; row < 6 + KeyMap::Sprint; row++) {
        flick(0, 1);
    }
    ASSERT_EQ(app->litButton(), 6 + KeyMap::Sprint);
    tap(buttonA);
    tap(9);
    EXPECT_EQ(app->keys().button(KeyMap::Sprint), 9) << "the tenth button sprints";
    EXPECT_EQ(app->keys().key(KeyMap::Sprint), ALLEGRO_KEY_LSHIFT) << "the key stays";
    EXPECT_NE(settingsText().find("[pad]"), std::string::npos) << settingsText();
    EXPECT_NE(settingsText().find("sprint=9"), std::string::npos) << "kept: " << settingsText();
    // Left on the volume row: less.
    for (int row = 0; row < 6 + KeyMap::Sprint; row++) {
        flick(0, -1);
    }
    ASSERT_EQ(app->litButton(), 0);
    flick(-1, 0);
    EXPECT_NE(settingsText().find("volume=90"), std::string::npos) << settingsText();

    goBack();
    ASSERT_EQ(app->screenState(), 0) << "B left the Settings screen";
    // B in the main menu leaves nothing: the menu's Exit does.
    tap(buttonB);
    ASSERT_EQ(app->screenState(), 0);
    flick(0, -1);
    flick(0, -1);
    ASSERT_EQ(app->litButton(), 4) << "Exit, round from the top";
    button(buttonA, true);
    EXPECT_TRUE(app->runFrame());
    EXPECT_FALSE(app->runFrame()) << "Exit ends the loop";
}

TEST_F(GamepadLoop, APadPulledOutInAGamePausesIt) {
    frames(1);
    ASSERT_TRUE(light(0));
    tap(buttonA);
    ASSERT_EQ(app->screenState(), 1);
    stick(leftStick, 0, -1);
    frames(5);
    ASSERT_FALSE(app->isPaused());
    // The pad goes: the library no longer lists it after the configuration event.
    ALLEGRO_EVENT configuration{};
    configuration.type = ALLEGRO_EVENT_JOYSTICK_CONFIGURATION;
    emit(configuration);
    frames(1);
    EXPECT_TRUE(app->isPaused()) << "a game without its pad waits";
    const double y = app->actors().front()->getYPos();
    frames(5);
    EXPECT_EQ(app->actors().front()->getYPos(), y);
    // Back by keyboard alone: P, tapped between two frames, resumes; the pulled pad's stick,
    // pushed up as it went, walks no more.
    ALLEGRO_EVENT key{};
    key.keyboard.keycode = ALLEGRO_KEY_P;
    key.type = ALLEGRO_EVENT_KEY_DOWN;
    emit(key);
    key.type = ALLEGRO_EVENT_KEY_UP;
    emit(key);
    frames(1);
    EXPECT_FALSE(app->isPaused()) << "P resumes";
    frames(10);
    EXPECT_EQ(app->actors().front()->getYPos(), y);
    EXPECT_EQ(app->screenState(), 1);
}

// The right stick held at 30 degrees above the right fires along that line, at any angle
// rather than the nearest of eight: every bullet lies on the ray from where it left the
// player, six shots a second at 10 tiles a second.
TEST_F(GamepadLoop, ARightStickHeldAt30DegreesFiresAlongThatLine) {
    frames(1);
    ASSERT_TRUE(light(0));
    tap(buttonA);
    ASSERT_EQ(app->screenState(), 1);
    frames(2);
    const Entity* player = app->actors().front();
    const double x = player->getXPos(), y = player->getYPos();
    const double pi = std::acos(-1.0);
    // Those of A's press that started the game are not the stick's.
    const std::list<Bullet*> before = player->getBullets();
    // The stick's y grows downwards.
    stick(rightStick, (float)std::cos(pi / 6), (float)-std::sin(pi / 6));
    frames(30);
    stick(rightStick, 0, 0);
    ASSERT_EQ(player->getXPos(), x) << "the player stood still";
    std::vector<const Bullet*> fired;
    for (const Bullet* bullet : player->getBullets()) {
        if (std::find(before.begin(), before.end(), bullet) == before.end()) {
            fired.push_back(bullet);
        }
    }
    ASSERT_GE(fired.size(), 3u) << "the stick fires as it is held";
    // A bullet's box, a third of the player's, starts centred on the player's.
    const double start = player->boxWidth() / 64 / 3;
    for (const Bullet* bullet : fired) {
        const double dx = bullet->getXPos() - (x + start), dy = bullet->getYPos() - (y - start);
        EXPECT_GT(std::hypot(dx, dy), 0.1);
        EXPECT_NEAR(std::atan2(dy, dx) * 180 / pi, 30, 0.1) << "a bullet off the line";
        EXPECT_NEAR(std::hypot(bullet->getXVelocity(), bullet->getYVelocity()), 10, 1e-9);
    }
}

// A game won by the right stick aimed straight at the one zombie wherever it stands, kept as
// last.replay whose logic, played again from the file, comes out the same. MIRELOCK_REPLAY_OUT
// names where to keep a copy (scripts/record-replays: stick_aimed.replay).
TEST_F(GamepadLoop, AGameAimedByTheStickIsKeptAndComesOutTheSame) {
    frames(1);
    ASSERT_TRUE(light(0));
    tap(buttonA);
    ASSERT_EQ(app->screenState(), 1);
    frames(10);
    fightUntilTheEnd(90);
    ASSERT_NE(outcome(), WorldFrame::Outcome::Playing) << "the game did not end";
    frames(30);
    // An ended game goes back to the menu on B, once its picture has been held.
    tap(buttonB);
    for (int frame = 0; frame < 120 && app->screenState() != 0; frame++) {
        frames(1);
    }
    ASSERT_EQ(app->screenState(), 0) << "the game was left";

    const std::string kept = folder + "/replays/last.replay";
    Replay replay;
    std::string problem;
    ASSERT_TRUE(ReplayFile::load(kept, replay, problem)) << problem;
    bool aimed = false;
    for (const Replay::Frame& frame : replay.frames) {
        aimed = aimed || (frame.actions & Controls::FireAim);
    }
    EXPECT_TRUE(aimed) << "the stick's aim is kept";
    const WorldTextures textures;
    EXPECT_EQ(ReplayRun::verify(replay, textures).text, "same");
    if (const char* out = std::getenv("MIRELOCK_REPLAY_OUT")) {
        ASSERT_TRUE(ReplayFile::save(out, replay, problem)) << problem;
    }
}

// Forty seconds of a fight with 30 mobs by pad alone, paused once if still in play: the game
// kept as last.replay up to its end, and its logic alone, played again from the file, ends in
// the same state.
// MIRELOCK_REPLAY_OUT names where to keep a copy (scripts/record-replays).
TEST_F(GamepadLoop, ALongGameByPadIsKeptAndComesOutTheSameWhenPlayedAgain) {
    app->setWorldSeed(12);
    app->setMobLimit(30);
    frames(1);
    ASSERT_TRUE(light(0));
    tap(buttonA);
    ASSERT_EQ(app->screenState(), 1);
    const int sprintButton = 5;
    // Seconds begun with the game in play: the mobs may fell the player on the way.
    unsigned int secondsInPlay = 0;
    for (int second = 0; second < 40; second++) {
        if (outcome() == WorldFrame::Outcome::Playing) {
            secondsInPlay = second + 1;
        }
        const double walk = second * 0.7;
        const double fire = second * 2.1;
        stick(leftStick, (float)std::cos(walk), (float)std::sin(walk));
        stick(rightStick, (float)std::cos(fire), (float)-std::sin(fire));
        button(sprintButton, second % 5 == 2);
        // A game that has ended is not paused: its result stays.
        if (second == 20 && outcome() == WorldFrame::Outcome::Playing) {
            tap(buttonStart);
            ASSERT_TRUE(app->isPaused());
            frames(30);
            tap(buttonStart);
        }
        frames(60);
    }
    stick(leftStick, 0, 0);
    stick(rightStick, 0, 0);
    button(sprintButton, false);
    tap(buttonStart);
    goBack();
    ASSERT_EQ(app->screenState(), 0) << "the game was left";

    const std::string kept = folder + "/replays/last.replay";
    Replay replay;
    std::string problem;
    ASSERT_TRUE(ReplayFile::load(kept, replay, problem)) << problem;
    if (replay.outcome == Replay::Outcome::Left) {
        EXPECT_GE(replay.frames.size(), 2400u) << "forty seconds in play";
    } else {
        // Ended on the way: kept up to its end and no further (the taps that start and pause
        // the game run a frame or two of their own).
        EXPECT_GE(replay.frames.size(), 60u * (secondsInPlay - 1));
        EXPECT_LE(replay.frames.size(), 60u * secondsInPlay + 5);
    }
    EXPECT_EQ(replay.seed, 12u);
    EXPECT_EQ(replay.mobs, 30);
    const WorldTextures textures;
    const ReplayRun::Verdict verdict = ReplayRun::verify(replay, textures);
    EXPECT_EQ(verdict.text, "same");
    if (const char* out = std::getenv("MIRELOCK_REPLAY_OUT")) {
        ASSERT_TRUE(ReplayFile::save(out, replay, problem)) << problem;
    }
}

} // namespace
