// The frame's input: presses that begin and end between two polls of the keyboard or the
// mouse still count, once, in the next frame; presses the poll sees are not counted twice.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors_support.h"
#include "input/FrameInput.h"

namespace {

ALLEGRO_EVENT keyEvent(ALLEGRO_EVENT_TYPE type, int key) {
    ALLEGRO_EVENT event{};
    event.type = type;
    event.keyboard.keycode = key;
    return event;
}

// The position matters as much as the button: a click is to count where it was made, not where the
// pointer is at the poll.
ALLEGRO_EVENT buttonEvent(ALLEGRO_EVENT_TYPE type, int button, int x, int y) {
    ALLEGRO_EVENT event{};
    event.type = type;
    event.mouse.button = button;
    event.mouse.x = x;
    event.mouse.y = y;
    return event;
}

const ALLEGRO_EVENT_TYPE down = ALLEGRO_EVENT_KEY_DOWN;
const ALLEGRO_EVENT_TYPE up = ALLEGRO_EVENT_KEY_UP;

// One frame: the events since the last poll, then the poll, which saw these keys down.
ALLEGRO_KEYBOARD_STATE nextFrame(FrameInput& input, std::initializer_list<ALLEGRO_EVENT> events,
                                 std::initializer_list<int> polledDown) {
    // The events go in before the poll is completed, because addTaps can add just those presses
    // already recorded. It changes the polled state in place, so the returned keyboard is what the
    // game would see: the keys polled down plus the taps.
    for (const ALLEGRO_EVENT& event : events) {
        input.record(event);
    }
    ALLEGRO_KEYBOARD_STATE keyboard = keyboardWith(polledDown);
    // The mouse is needed for the call alone; tests of clicks call addTaps themselves.
    ALLEGRO_MOUSE_STATE mouse{};
    input.addTaps(keyboard, mouse);
    return keyboard;
}

// Taken by value so that the result of nextFrame can be passed directly: al_key_down wants an
// address, which a temporary does not have.
bool isDown(ALLEGRO_KEYBOARD_STATE keyboard, int key) {
    return al_key_down(&keyboard, key);
}

TEST(FrameInput, AKeyTappedBetweenTwoPollsIsDownForExactlyTheNextFrame) {
    ensureAllegro();
    const struct {
        const char* name;
        int key;
    } keys[] = {{"a short Escape", ALLEGRO_KEY_ESCAPE}, {"a tapped arrow", ALLEGRO_KEY_UP}};
    for (const auto& tap : keys) {
        SCOPED_TRACE(tap.name);
        FrameInput input;
        // A quiet frame first, so that the tap falls between two polls that both see the key up.
        EXPECT_FALSE(isDown(nextFrame(input, {}, {}), tap.key));
        ALLEGRO_KEYBOARD_STATE next =
            nextFrame(input, {keyEvent(down, tap.key), keyEvent(up, tap.key)}, {});
        EXPECT_TRUE(al_key_down(&next, tap.key)) << "the tap is lost";
        EXPECT_FALSE(al_key_down(&next, ALLEGRO_KEY_W)) << "only the tapped key";
        // addTaps uses up the taps it adds, so a frame without events has none left to show.
        EXPECT_FALSE(isDown(nextFrame(input, {}, {}), tap.key)) << "counted twice";
    }
}

TEST(FrameInput, APressThePollSawIsNotCountedAgainWhenItsEventsComeLate) {
    ensureAllegro();
    FrameInput input;
    // The poll saw Escape down before its press event was taken from the queue.
    EXPECT_TRUE(isDown(nextFrame(input, {}, {ALLEGRO_KEY_ESCAPE}), ALLEGRO_KEY_ESCAPE));
    // The late pair looks just like a tap: down, up, and a poll that sees nothing. It must be
    // matched with the press the earlier poll saw, or one push would act in two frames.
    ALLEGRO_KEYBOARD_STATE after = nextFrame(
        input, {keyEvent(down, ALLEGRO_KEY_ESCAPE), keyEvent(up, ALLEGRO_KEY_ESCAPE)}, {});
    EXPECT_FALSE(al_key_down(&after, ALLEGRO_KEY_ESCAPE));
}

TEST(FrameInput, ASecondPressAfterOneThePollSawCounts) {
    ensureAllegro();
    FrameInput input;
    // Here the event and the poll agree on the first press, so it is already counted when the
    // frame ends.
    nextFrame(input, {keyEvent(down, ALLEGRO_KEY_LEFT)}, {ALLEGRO_KEY_LEFT});
    ALLEGRO_KEYBOARD_STATE after =
        nextFrame(input,
                  {keyEvent(up, ALLEGRO_KEY_LEFT), keyEvent(down, ALLEGRO_KEY_LEFT),
                   keyEvent(up, ALLEGRO_KEY_LEFT)},
                  {});
    // The first release ends the press already counted, so the down after it is a new one. The
    // poll missed it, and it has to be added as a tap.
    EXPECT_TRUE(al_key_down(&after, ALLEGRO_KEY_LEFT));
}

TEST(FrameInput, AHeldKeyIsDownAsPolledAndUpOnceReleased) {
    ensureAllegro();
    FrameInput input;
    EXPECT_TRUE(
        isDown(nextFrame(input, {keyEvent(down, ALLEGRO_KEY_D)}, {ALLEGRO_KEY_D}), ALLEGRO_KEY_D));
    EXPECT_TRUE(isDown(nextFrame(input, {}, {ALLEGRO_KEY_D}), ALLEGRO_KEY_D));
    // A release without a new press is no tap, so the key must not linger for one more frame.
    EXPECT_FALSE(isDown(nextFrame(input, {keyEvent(up, ALLEGRO_KEY_D)}, {}), ALLEGRO_KEY_D));
}

TEST(FrameInput, AQuickClickCountsWhereItWasMadeForOneFrame) {
    ensureAllegro();
    FrameInput input;
    // Recorded directly, since nextFrame keeps its mouse state to itself.
    input.record(buttonEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 1, 300, 200));
    input.record(buttonEvent(ALLEGRO_EVENT_MOUSE_BUTTON_UP, 1, 300, 200));
    ALLEGRO_KEYBOARD_STATE keyboard{};
    ALLEGRO_MOUSE_STATE mouse{};
    mouse.x = 500; // the pointer has moved on since
    mouse.y = 10;
    input.addTaps(keyboard, mouse);
    // The buttons are a bit mask: button 1 is the lowest bit, so the value 1 means the left button
    // and no other.
    EXPECT_EQ(mouse.buttons, 1);
    // The pointer is put back to where the click was made for this frame, so that the click does
    // not land at (500, 10).
    EXPECT_EQ(mouse.x, 300);
    EXPECT_EQ(mouse.y, 200);

    ALLEGRO_MOUSE_STATE next{};
    input.addTaps(keyboard, next);
    EXPECT_EQ(next.buttons, 0) << "one click, one frame";
}

TEST(FrameInput, KeyCodesOutsideTheKeyboardAreIgnored) {
    ensureAllegro();
    FrameInput input;
    // ALLEGRO_KEY_MAX is one past the last key code and -3 lies below the first, so neither may be
    // used to look up a key.
    ALLEGRO_KEYBOARD_STATE keyboard =
        nextFrame(input, {keyEvent(down, ALLEGRO_KEY_MAX), keyEvent(down, -3)}, {});
    // The whole keyboard is searched, as a bad code could show up as some other key. Key codes
    // start at 1.
    for (int key = 1; key < ALLEGRO_KEY_MAX; key++) {
        EXPECT_FALSE(al_key_down(&keyboard, key)) << key;
    }
}

TEST(FrameInput, ASwallowedKeyStaysUpUntilReleasedAndThenCountsAgain) {
    ensureAllegro();
    FrameInput input;
    ALLEGRO_KEYBOARD_STATE keyboard = nextFrame(input, {}, {ALLEGRO_KEY_ESCAPE});
    // swallow works on the state that nextFrame has already completed: it takes the key out of
    // this frame and remembers it for the following ones.
    input.swallow(keyboard, ALLEGRO_KEY_ESCAPE);
    EXPECT_FALSE(isDown(keyboard, ALLEGRO_KEY_ESCAPE)) << "taken up in the frame it did its work";
    keyboard = nextFrame(input, {}, {ALLEGRO_KEY_ESCAPE, ALLEGRO_KEY_W});
    EXPECT_FALSE(isDown(keyboard, ALLEGRO_KEY_ESCAPE)) << "still held: still swallowed";
    EXPECT_TRUE(isDown(keyboard, ALLEGRO_KEY_W)) << "only the swallowed key";
    // A poll that sees the key up ends the swallowing, even without a release event.
    EXPECT_FALSE(isDown(nextFrame(input, {}, {}), ALLEGRO_KEY_ESCAPE));
    EXPECT_TRUE(isDown(nextFrame(input, {}, {ALLEGRO_KEY_ESCAPE}), ALLEGRO_KEY_ESCAPE))
        << "a new press after the release counts";
}

TEST(FrameInput, ASwallowedKeyTappedAgainBeforeItsReleaseIsStillSwallowed) {
    ensureAllegro();
    FrameInput input;
    ALLEGRO_KEYBOARD_STATE keyboard = nextFrame(input, {}, {ALLEGRO_KEY_ESCAPE});
    input.swallow(keyboard, ALLEGRO_KEY_ESCAPE);
    // Released and pressed again between two polls, which saw it down both times.
    keyboard =
        nextFrame(input, {keyEvent(up, ALLEGRO_KEY_ESCAPE), keyEvent(down, ALLEGRO_KEY_ESCAPE)},
                  {ALLEGRO_KEY_ESCAPE});
    // No poll saw the key up, so the swallowing goes on. The new press event must not bring the
    // key back as a tap either.
    EXPECT_FALSE(isDown(keyboard, ALLEGRO_KEY_ESCAPE));
}

class TappedArrow : public ActorTest {};

// Follows a tap the whole way: from the events through addTaps and the default key map to the
// controls, and from there to the player's shot.
TEST_F(TappedArrow, AnArrowTappedBetweenTwoFramesFiresExactlyOneShot) {
    useGrid(std::vector<std::string>(16, "..."));
    auto player = makePlayer(textures, 1.25, 1.75);
    // The list holds plain pointers, so the player must outlive it.
    std::list<Entity*> actors{player.get()};
    FrameInput input;
    // Pressed and released while the previous frame was drawn: the poll sees nothing down.
    ALLEGRO_KEYBOARD_STATE keyboard =
        nextFrame(input, {keyEvent(down, ALLEGRO_KEY_UP), keyEvent(up, ALLEGRO_KEY_UP)}, {});
    frame(*player, actors, KeyMap().controls(keyboard));
    EXPECT_EQ(player->getCapacity(), 19) << "the tap fired nothing";
    EXPECT_EQ(player->getBullets().size(), 1u);
    // Half a second of frames without input: long past the cooldown, and no second shot.
    for (int later = 0; later < 30; later++) {
        const double before = player->getCapacity();
        frame(*player, actors, KeyMap().controls(nextFrame(input, {}, {})));
        // Each frame is compared with the one before, not with 19: the capacity may grow back
        // meanwhile, but a drop in any frame would be a second shot.
        EXPECT_GE(player->getCapacity(), before) << "another shot in frame " << later;
    }
}

} // namespace
