// The view a running game's logic gets, through the real frame loop on a real display: the
// window's size divided by the view scale, which the command line chooses, else the settings,
// else the screen; every actor works in it. Needs an X server of 3840x2160 at least:
// e2e/test_big_screen.py runs it in Xvfb from the repository root.

#include <cstdlib>
#include <string>

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include "actors/Entity.h"
#include "app/App.h"
#include "input/GamepadMap.h"

namespace {

const int windowWidth = 3840, windowHeight = 2160;

// The game's window with a gamepad's events fed into its queue, to choose Play.
class GameView : public testing::Test {
  protected:
    void TearDown() override {
        if (app) {
            al_unregister_event_source(app->eventQueue(), &pad);
            al_destroy_user_event_source(&pad);
        }
        delete app;
        if (!folder.empty()) {
            std::system(("rm -rf '" + folder + "'").c_str());
        }
    }

    // A game started in a window of 3840x2160 with the settings' scale and, unless negative,
    // the command line's.
    void play(int settingsScale, int commandLineScale) {
        char name[] = "/tmp/mirelock-view-test-XXXXXX";
        folder = mkdtemp(name);
        Settings settings;
        settings.scale = settingsScale;
        app = new App(windowWidth, windowHeight, DisplayMode::Window);
        app->setSettings(SettingsFile(folder + "/mirelock/settings.ini"), settings);
        if (commandLineScale >= 0) {
            app->setScale(commandLineScale);
        }
        app->setMuted(true);
        app->setWorldSeed(1);
        ASSERT_TRUE(app->open()) << "no display: run under an X server from the repository root";
        al_init_user_event_source(&pad);
        al_register_event_source(app->eventQueue(), &pad);
        frames(2);
        // The stick lights Play, the first button; A chooses it.
        for (int step = 0; step < 10 && app->litButton() != 0; step++) {
            axis(1);
            frames(1);
            axis(0);
            frames(1);
        }
        ASSERT_EQ(app->litButton(), 0);
        button(GamepadMap::activateButton, true);
        frames(1);
        button(GamepadMap::activateButton, false);
        frames(2);
        ASSERT_NE(app->game(), nullptr) << "A did not choose Play";
    }
    void emit(ALLEGRO_EVENT event) { ASSERT_TRUE(al_emit_user_event(&pad, &event, nullptr)); }
    void axis(float down) {
        ALLEGRO_EVENT event{};
        event.type = ALLEGRO_EVENT_JOYSTICK_AXIS;
        event.joystick.stick = 0;
        event.joystick.axis = 1;
        event.joystick.pos = down;
        emit(event);
    }
    void button(int which, bool down) {
        ALLEGRO_EVENT event{};
        event.type = down ? ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN : ALLEGRO_EVENT_JOYSTICK_BUTTON_UP;
        event.joystick.button = which;
        emit(event);
    }
    void frames(int count) {
        for (int frame = 0; frame < count; frame++) {
            ASSERT_TRUE(app->runFrame()) << "the loop ended";
        }
    }

    std::string folder;
    App* app = nullptr;
    ALLEGRO_EVENT_SOURCE pad{};
};

struct Case {
    const char* name;
    int settingsScale;
    int commandLineScale; // -1: none given
    int scale;
    int viewWidth;
    int viewHeight;
};

class GameViewCases : public GameView, public testing::WithParamInterface<Case> {};

TEST_P(GameViewCases, TheActorsWorkInTheWindowDividedByTheScale) {
    const Case& c = GetParam();
    play(c.settingsScale, c.commandLineScale);
    EXPECT_EQ(app->gameView().scale(), c.scale);
    EXPECT_EQ(app->gameView().width(), c.viewWidth);
    EXPECT_EQ(app->gameView().height(), c.viewHeight);
    ASSERT_GT(app->actors().size(), 1u);
    for (const Entity* actor : app->actors()) {
        EXPECT_EQ(actor->getViewWidth(), c.viewWidth);
        EXPECT_EQ(actor->getViewHeight(), c.viewHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, GameViewCases,
                         testing::Values(Case{"automatic", View::automaticScale, -1, 2, 1920, 1080},
                                         Case{"settings_1", 1, -1, 1, 3840, 2160},
                                         Case{"settings_3", 3, -1, 3, 1280, 720},
                                         Case{"command_line_4_over_settings_3", 3, 4, 4, 960, 540},
                                         Case{"command_line_auto_over_settings_1", 1,
                                              View::automaticScale, 2, 1920, 1080}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
