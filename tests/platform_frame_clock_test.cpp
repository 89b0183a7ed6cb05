// The frame loop's clock and its timer queue: game time follows real time however long a frame
// takes to draw, and a slow frame leaves no ticks behind.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/App.h"

namespace {

// A frame loop on a made-up clock: each frame waits for its tick, works (input and the world's
// update) and then draws and flips, which may take far longer than a tick.
struct SimulatedLoop {
    double now = 100.0;
    double time = now; // the game starts
    double gameTime = 0;

    void frame(double work, double drawing) {
        now += work;
        gameTime += FrameClock::lap(time, now);
        now += drawing;
    }
};

TEST(GameClock, GameTimeFollowsRealTimeHoweverSlowTheDrawing) {
    struct Case {
        const char* name;
        double work, drawing;
    } cases[] = {
        {"drawing cheaper than a tick", 0.001, 0.010},
        {"drawing dearer than a tick (a large screen without a graphics card)", 0.002, 0.050},
        {"a flip that waits for the vertical blank", 0.0005, 1.0 / 60},
    };
    for (const Case& c : cases) {
        SimulatedLoop loop;
        const double start = loop.now;
        for (int frame = 0; frame < 300; frame++) {
            loop.frame(c.work, c.drawing);
        }
        // Every frame's drawing is charged to the next step; only the last frame's is still open.
        EXPECT_NEAR(loop.gameTime, loop.now - start - c.drawing, 1e-9) << c.name;
    }
}

TEST(GameClock, EachStepIsTheTimeSinceThePreviousStep) {
    double time = 10.0;
    EXPECT_DOUBLE_EQ(FrameClock::lap(time, 10.25), 0.25);
    EXPECT_DOUBLE_EQ(time, 10.25);
    EXPECT_DOUBLE_EQ(FrameClock::lap(time, 10.25), 0.0);
    EXPECT_DOUBLE_EQ(FrameClock::lap(time, 13.0), 2.75) << "a stall is handed on whole";
}

TEST(GameClock, APauseStopsTheGameClockAndLeavesNothingToCatchUp) {
    const double tick = 1.0 / 64;
    double now = 50.0;
    double time = now;
    double gameTime = 0;
    for (int frame = 0; frame < 60; frame++) {
        now += tick;
        gameTime += FrameClock::gameStep(time, now, false);
    }
    // Ten seconds paused, and a long stall in the middle of it.
    for (int frame = 0; frame < 640; frame++) {
        now += frame == 300 ? 2.0 : tick;
        EXPECT_EQ(FrameClock::gameStep(time, now, true), 0.0) << "paused frame " << frame;
    }
    now += tick;
    const double first = FrameClock::gameStep(time, now, false);
    EXPECT_DOUBLE_EQ(first, tick) << "the first frame after the pause is an ordinary frame";
    gameTime += first;
    EXPECT_DOUBLE_EQ(gameTime, 61 * tick);
}

TEST(GamePauseKey, PSwitchesThePauseOncePerPress) {
    const ALLEGRO_KEYBOARD_STATE up{};
    const ALLEGRO_KEYBOARD_STATE p = keyboardWith({ALLEGRO_KEY_P});
    const struct {
        const ALLEGRO_KEYBOARD_STATE* keys;
        bool switches;
    } frames[] = {{&up, false}, {&p, true}, {&p, false}, {&p, false},
                  {&up, false}, {&p, true}, {&up, false}};
    bool wasDown = false;
    int index = 0;
    for (const auto& frame : frames) {
        EXPECT_EQ(App::pausePressed(al_key_down(frame.keys, ALLEGRO_KEY_P), wasDown),
                  frame.switches)
            << "frame " << index++;
    }
}

class TickQueue : public testing::Test {
  protected:
    void SetUp() override {
        ensureAllegro();
        queue = al_create_event_queue();
        timer = al_create_timer(0.001);
        al_register_event_source(queue, al_get_timer_event_source(timer));
        al_init_user_event_source(&other);
        al_register_event_source(queue, &other);
    }
    void TearDown() override {
        al_destroy_timer(timer);
        al_destroy_event_queue(queue);
        al_destroy_user_event_source(&other);
    }
    // Lets the timer run for a while, as a slow frame would.
    void slowFrame(double seconds) {
        al_start_timer(timer);
        al_rest(seconds);
        al_stop_timer(timer);
    }
    // Lets the timer run until it has ticked at least `ticks` times since it was made, however
    // long a busy machine keeps its thread waiting; returns how many ticks came in all.
    int slowFrameOfTicks(int ticks) {
        al_start_timer(timer);
        const double deadline = al_get_time() + 30;
        while (al_get_timer_count(timer) < ticks && al_get_time() < deadline) {
            al_rest(0.001);
        }
        al_stop_timer(timer);
        return (int)al_get_timer_count(timer);
    }

    ALLEGRO_EVENT_QUEUE* queue = nullptr;
    ALLEGRO_TIMER* timer = nullptr;
    ALLEGRO_EVENT_SOURCE other;
};

TEST_F(TickQueue, AFrameTakesEveryTickThatCameWhileItRan) {
    const int came = slowFrameOfTicks(10);
    ASSERT_GE(came, 10);
    // A stopped timer has queued every tick it counted.
    EXPECT_EQ(FrameClock::dropWaitingTicks(queue), came);
    EXPECT_TRUE(al_is_event_queue_empty(queue));
    EXPECT_EQ(FrameClock::dropWaitingTicks(queue), 0);
}

TEST_F(TickQueue, TheQueueStaysBoundedOverManySlowFrames) {
    // Without the drain each slow frame leaves its extra ticks behind and the queue grows.
    for (int frame = 0; frame < 10; frame++) {
        slowFrame(0.01);
        FrameClock::dropWaitingTicks(queue);
        ASSERT_TRUE(al_is_event_queue_empty(queue)) << "frame " << frame;
    }
}

TEST_F(TickQueue, OtherEventsAreLeftForTheLoop) {
    slowFrame(0.02);
    ALLEGRO_EVENT request{};
    request.user.type = ALLEGRO_GET_EVENT_TYPE('M', 'R', 'L', 'K');
    al_emit_user_event(&other, &request, nullptr);
    slowFrame(0.02);
    FrameClock::dropWaitingTicks(queue);
    ALLEGRO_EVENT next;
    ASSERT_TRUE(al_get_next_event(queue, &next));
    EXPECT_EQ(next.type, request.user.type);
}

} // namespace
