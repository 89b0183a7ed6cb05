// The controls the actors read: the aim's directions, and the mouse's aim toward the pointer.

#include <cmath>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "input/Controls.h"
#include "input/MouseAim.h"

namespace {

const double pi = std::acos(-1.0);

// The aim's direction in radians as atan2 gives it: anticlockwise from the right with y upwards,
// from -pi to pi. Straight down is therefore -pi / 2, not 3 * pi / 2.
double angleOf(const Controls& controls) {
    double x, y;
    controls.aimVector(x, y);
    return std::atan2(y, x);
}

TEST(Controls, EveryAimDirectionIsItsOwnNearestAndNoneIsFarFromTheNext) {
    double previous = 0;
    for (int aim = 0; aim < Controls::aimSteps; aim++) {
        int x, y;
        Controls::aimPoint(aim, x, y);
        // The points lie on the outline of a square reaching aimSide from the middle, so the
        // longer coordinate has exactly that length.
        ASSERT_EQ(std::max(std::abs(x), std::abs(y)), Controls::aimSide) << aim;
        ASSERT_EQ(Controls::aimNearest(x, y), aim) << aim;
        const Controls controls{Controls::FireAim, (uint16_t)aim};
        double ux, uy;
        controls.aimVector(ux, uy);
        ASSERT_NEAR(ux * ux + uy * uy, 1, 1e-15) << aim;
        // Anticlockwise, each a little further round than the one before, never by more than
        // 1/1024 radian (1/4096 of a turn is 1/652).
        double angle = std::atan2(uy, ux);
        // atan2 jumps from pi to -pi beyond the left. A full turn added to the negative half keeps
        // the angles rising through the whole round, which the comparison with the previous one
        // needs.
        angle += angle < 0 ? 2 * pi : 0;
        // Aim 0 lies at angle 0 and has no direction before it to exceed.
        if (aim > 0) {
            ASSERT_GT(angle, previous) << aim;
            // One unit along the outline, at least aimSide away from the middle, turns by at most
            // 1 / aimSide; the 1e-12 is for rounding.
            ASSERT_LE(angle - previous, 1.0 / Controls::aimSide + 1e-12) << aim;
        }
        previous = angle;
    }
}

TEST(Controls, TheAimsOfTheFourSidesAndBetween) {
    const struct {
        double x, y;
        int aim;
    } cases[] = {
        {1, 0, 0},
        {3, 3, Controls::aimSide},
        {0, 0.5, 2 * Controls::aimSide},
        {-7, 0, 4 * Controls::aimSide},
        {0, -1, 6 * Controls::aimSide},
        {1, -1, 7 * Controls::aimSide},
        // A hair below the right: the last direction, one step short of a full turn.
        {1, -0.0005, Controls::aimSteps - 1},
    };
    // Only the direction of x and y counts, not their length, and each aimSide is an eighth of a
    // turn. With an aimSide of 1024, the last case lies 0.512 of a unit below the right, nearer to
    // one step than to none.
    for (const auto& c : cases) {
        EXPECT_EQ(Controls::aimNearest(c.x, c.y), c.aim) << c.x << ", " << c.y;
    }
}

TEST(Controls, FiringTowardNothingChangesNothing) {
    for (double x : {0.0, std::nan("")}) {
        // The odd aim of 77 shows that the old aim is kept too, not reset to 0.
        Controls controls{Controls::WalkUp, 77};
        controls.fireToward(x, 0);
        EXPECT_EQ(controls, (Controls{Controls::WalkUp, 77})) << x;
    }
    Controls aimed;
    aimed.fireToward(0, -2);
    EXPECT_TRUE(aimed.fires());
    // An aimed shot counts as firing, but not as one of the arrows' directions.
    EXPECT_FALSE(aimed.firesArrows());
    EXPECT_NEAR(angleOf(aimed), -pi / 2, 1e-15);
}

TEST(MouseAim, TheLeftButtonHeldFiresTowardThePointer) {
    // The player's middle at (500, 400) on the screen.
    const struct {
        const char* name;
        ALLEGRO_MOUSE_STATE mouse;
        bool fires;
        double degrees;
    } cases[] = {
        {"up and right, held", mouseAt(500 + 173, 400 - 100, 1), true, 30},
        {"straight left", mouseAt(100, 400, 1), true, 180},
        {"below", mouseAt(500, 900, 1), true, -90},
        {"up and right, not held", mouseAt(673, 300, 0), false, 0},
        {"the right button alone", mouseAt(673, 300, 2), false, 0},
        {"on the player's middle", mouseAt(500, 400, 1), false, 0},
    };
    for (const auto& c : cases) {
        // Sprint is set beforehand to show that the mouse adds to the controls and replaces
        // nothing.
        Controls controls{Controls::Sprint, 0};
        MouseAim::addControls(controls, c.mouse, 500, 400);
        EXPECT_EQ(controls.has(Controls::FireAim), c.fires) << c.name;
        EXPECT_TRUE(controls.has(Controls::Sprint)) << c.name;
        if (c.fires) {
            // Screen y grows downwards, so a pointer 100 above and 173 to the right is at atan(100
            // / 173), about 30.03 degrees. The tolerance covers that and the rounding to the
            // nearest aim.
            EXPECT_NEAR(angleOf(controls) * 180 / pi, c.degrees, 0.1) << c.name;
        }
    }
}

TEST(MouseAim, ItsModesAreNamedAsTheFileAndTheCommandLineName) {
    MouseAim::Mode mode = MouseAim::Keys;
    EXPECT_TRUE(MouseAim::readMode("mouse", mode));
    EXPECT_EQ(mode, MouseAim::Mouse);
    EXPECT_STREQ(MouseAim::modeName(mode), "mouse");
    EXPECT_TRUE(MouseAim::readMode("keys", mode));
    EXPECT_EQ(mode, MouseAim::Keys);
    EXPECT_STREQ(MouseAim::modeName(mode), "keys");
    // Names match exactly, in case and in length. A refused name returns false and leaves the mode
    // as it was.
    for (const char* other : {"", "Mouse", "stick", "keys "}) {
        EXPECT_FALSE(MouseAim::readMode(other, mode)) << other;
        EXPECT_EQ(mode, MouseAim::Keys);
    }
}

} // namespace
