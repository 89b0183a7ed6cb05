// Bullet flight: range along the path, stone stops it, the probe point's tile, long frames.

#include <cmath>

#include "actors_support.h"

namespace {

class BulletFlight : public ActorTest {
  protected:
    // Flies until spent (at most `limit` frames) and returns the number of frames.
    int framesToSpend(Bullet& bullet, double dt, int limit = 1000) {
        int frames = 0;
        while (bullet.doesExist() && frames < limit) {
            bullet.move(grid->map, dt, grid->rows, grid->columns);
            ++frames;
        }
        return frames;
    }
};

TEST_F(BulletFlight, StraightShotFliesItsRangeInOneSecondWithoutProbingTheLastFrame) {
    // The cell the probe would reach in the frame that completes the range is left empty:
    // probing it would crash, so the range test must end the bullet first.
    useGrid({
        "##############",
        "#.............",
        "#.......... ..",
        "#.............",
        "##############",
    });
    // Probe row: y - 0.225 in [2, 3), the middle row. Probe column after 63 frames:
    // 0.75 + 63 * 0.15625 + 0.275 = 10.87 (column 10); after 64: 11.025 (the empty cell).
    Bullet bullet(textures.bullet, 32.0 / 3, 32.0 / 3, 0.75, 2.5, 5, 10, 0, 10);
    for (int frame = 1; frame < 64; ++frame) {
        bullet.move(grid->map, kExactDt, grid->rows, grid->columns);
        ASSERT_TRUE(bullet.doesExist()) << "spent early, in frame " << frame;
    }
    EXPECT_LT(bullet.getDistance(), 10);
    bullet.move(grid->map, kExactDt, grid->rows, grid->columns);
    EXPECT_FALSE(bullet.doesExist());
    EXPECT_DOUBLE_EQ(bullet.getDistance(), 10);
    EXPECT_DOUBLE_EQ(bullet.getXPos(), 10.75);
}

TEST_F(BulletFlight, DiagonalShotCountsPathLengthAndIsSpentAfterAboutSevenTenthsOfASecond) {
    std::vector<std::string> rows(12, "#..........#");
    rows.front() = rows.back() = "############";
    useGrid(rows);
    Bullet bullet(textures.bullet, 32.0 / 3, 32.0 / 3, 1.25, 1.75, 5, 10, 10, 10);
    int frames = framesToSpend(bullet, kExactDt);
    // sqrt(200) / 64 = 0.221 tile of path per frame: the range is flown in frame 46.
    EXPECT_EQ(frames, 46);
    EXPECT_NEAR(frames * kExactDt, 0.71, 0.01);
    EXPECT_GE(bullet.getDistance(), 10);
    EXPECT_LT(bullet.getDistance() - std::sqrt(200.0) * kExactDt, 10);
}

TEST_F(BulletFlight, StoneEndsTheBulletInTheFrameItsProbeEntersIt) {
    useGrid({
        "########",
        "#....#..",
        "#....#..",
        "########",
    });
    Bullet bullet(textures.bullet, 32.0 / 3, 32.0 / 3, 1.25, 2.5, 5, 10, 0, 10);
    double probeBefore = 0;
    while (bullet.doesExist()) {
        probeBefore = bullet.getXPos() + 0.275;
        bullet.move(grid->map, kDt, grid->rows, grid->columns);
    }
    double probeAfter = bullet.getXPos() + 0.275;
    EXPECT_LT(probeBefore, 5);
    EXPECT_GE(probeAfter, 5);
    // The sprite's left part still overlaps the walkable tile before the stone.
    EXPECT_LT(bullet.getXPos() + 10.0 / 64, 5);
    EXPECT_LT(bullet.getDistance(), 10);
}

TEST_F(BulletFlight, WaterAndLavaLetTheBulletPass) {
    useGrid({
        "#####",
        "#~%~#",
        "#####",
    });
    Bullet bullet(textures.bullet, 32.0 / 3, 32.0 / 3, 0.75, 1.5, 5, 10, 0, 10);
    for (int frame = 0; frame < 10; ++frame) {
        bullet.move(grid->map, kDt, grid->rows, grid->columns);
    }
    EXPECT_TRUE(bullet.doesExist());
    EXPECT_GT(bullet.getXPos() + 0.275, 2.0);
}

TEST_F(BulletFlight, ProbeOnATileBoundaryTestsTheTileAboveIt) {
    // Rows 0..3 cover y 4..3, 3..2, 2..1, 1..0. The bullet flies up and its probe lands on
    // y = 3 exactly: the tile covering y 3..4 (row 0) is the one tested.
    struct Case {
        std::vector<std::string> rows;
        bool spent;
    };
    const Case cases[] = {
        {{"#", ".", ".", "."}, true},
        {{".", "#", ".", "."}, false},
    };
    for (const Case& c : cases) {
        useGrid(c.rows);
        Bullet bullet(textures.bullet, 32.0 / 3, 32.0 / 3, 0.25, 3.06875, 5, 0, 10, 10);
        bullet.move(grid->map, kExactDt, grid->rows, grid->columns);
        ASSERT_EQ(bullet.getYPos() - 0.225, 3.0);
        EXPECT_EQ(!bullet.doesExist(), c.spent) << c.rows[0] << c.rows[1];
    }
}

TEST_F(BulletFlight, ProbePointLiesAQuarterTileInsideTheBox) {
    // One stone in column 2 of the tile covering y 1..2; zero-velocity bullets placed so the
    // probe point (x + 0.275, y - 0.225) lies just inside or just outside it.
    struct Case {
        double x, y;
        bool spent;
    };
    const Case cases[] = {
        {1.73, 1.5, true},  {1.72, 1.5, false}, // probe x 2.005 and 1.995
        {2.5, 2.22, true},  {2.5, 2.23, false}, // probe y 1.995 and 2.005
        {1.98, 2.22, true}, {1.72, 2.23, false},
    };
    useGrid({"....", "..#.", "...."});
    for (const Case& c : cases) {
        Bullet bullet(textures.bullet, 32.0 / 3, 32.0 / 3, c.x, c.y, 5, 0, 0, 10);
        bullet.move(grid->map, kDt, grid->rows, grid->columns);
        EXPECT_EQ(!bullet.doesExist(), c.spent) << c.x << "," << c.y;
    }
}

TEST_F(BulletFlight, ZeroVelocityBulletStaysWhereItWasMade) {
    useGrid({"...", "...", "..."});
    Bullet bullet(textures.bullet, 32.0 / 3, 32.0 / 3, 1.25, 1.75, 5, 0, 0, 10);
    for (int frame = 0; frame < 600; ++frame) {
        bullet.move(grid->map, kDt, grid->rows, grid->columns);
    }
    EXPECT_TRUE(bullet.doesExist());
    EXPECT_EQ(bullet.getXPos(), 1.25);
    EXPECT_EQ(bullet.getYPos(), 1.75);
    EXPECT_EQ(bullet.getDistance(), 0);
}

TEST_F(BulletFlight, LongFrameEndsAtTheFirstWallOnThePathNotBeyondIt) {
    // A stone pillar in column 4 with open ground behind it; one frame of 5 s would carry
    // the bullet 50 tiles.
    useGrid({
        "##########",
        "#...#....#",
        "#...#....#",
        "##########",
    });
    Bullet bullet(textures.bullet, 32.0 / 3, 32.0 / 3, 1.25, 2.5, 5, 10, 0, 100);
    bullet.move(grid->map, 5, grid->rows, grid->columns);
    EXPECT_FALSE(bullet.doesExist());
    EXPECT_GE(bullet.getXPos() + 0.275, 4);
    EXPECT_LT(bullet.getXPos() + 0.275, 4.25);
}

TEST_F(BulletFlight, LongFrameStopsAtTheGridEdgeInEveryDirection) {
    // No stone ring: the cells beyond the grid end the flight.
    useGrid({"....", "....", "....", "...."});
    struct Case {
        double xVelocity, yVelocity;
    };
    const Case cases[] = {{10, 0}, {-10, 0}, {0, 10}, {0, -10}, {10, 10}, {-10, -10}};
    for (const Case& c : cases) {
        Bullet bullet(textures.bullet, 32.0 / 3, 32.0 / 3, 1.75, 2.25, 5, c.xVelocity, c.yVelocity,
                      1000);
        bullet.move(grid->map, 5, grid->rows, grid->columns);
        EXPECT_FALSE(bullet.doesExist()) << c.xVelocity << "," << c.yVelocity;
        // Spent by the edge, not by its range, less than a piece beyond it.
        EXPECT_LT(bullet.getDistance(), 10);
        double probeX = bullet.getXPos() + 0.275;
        double probeY = bullet.getYPos() - 0.225;
        EXPECT_TRUE(probeX < 0 || probeX >= 4 || probeY < 0 || probeY >= 4);
        EXPECT_GT(probeX, -0.5);
        EXPECT_LT(probeX, 4.5);
        EXPECT_GT(probeY, -0.5);
        EXPECT_LT(probeY, 4.5);
    }
}

TEST_F(BulletFlight, LongFrameWithinRangeEndsWhenTheRangeIsFlown) {
    std::vector<std::string> rows(3, std::string(40, '.'));
    useGrid(rows);
    Bullet bullet(textures.bullet, 32.0 / 3, 32.0 / 3, 1.25, 1.75, 5, 10, 0, 10);
    bullet.move(grid->map, 3, grid->rows, grid->columns);
    EXPECT_FALSE(bullet.doesExist());
    EXPECT_NEAR(bullet.getDistance(), 10, 1e-9);
    EXPECT_NEAR(bullet.getXPos(), 11.25, 1e-9);
}

TEST_F(BulletFlight, FastestOrdinaryFrameIsOneWholeStep) {
    // A diagonal shot fired while sprinting on gravel: 10 + 3.75 tiles a second on each axis,
    // about 0.32 tile of path in a 1/60 s frame. Its range runs out within that frame, and the
    // bullet ends where the whole step takes it, as any ordinary frame's step does.
    useGrid({".....", ".....", ".....", ".....", "....."});
    const double velocity = 13.75, dt = 1.0 / 60;
    Bullet bullet(textures.bullet, 32.0 / 3, 32.0 / 3, 1.5, 2.5, 5, velocity, velocity, 0.1);
    bullet.move(grid->map, dt, grid->rows, grid->columns);
    EXPECT_FALSE(bullet.doesExist());
    EXPECT_DOUBLE_EQ(bullet.getXPos(), 1.5 + velocity * dt);
    EXPECT_DOUBLE_EQ(bullet.getYPos(), 2.5 + velocity * dt);
}

TEST_F(BulletFlight, IsDrawnExactlyOverItsHitBox) {
    Canvas canvas(100, 100);
    // World point (0.5, 4) on a 5-row grid with a 64-pixel tile: pixel (32, 64), where the
    // 10 by 10 pixel hit box has its top-left corner; the sprite covers that box and no more.
    Bullet bullet(textures.actor, 10, 10, 0.5, 4, 5, 0, 0, 10);
    bullet.display(0, 0, 1080, 64, 5);
    EXPECT_EQ(canvas.pixel(32, 64), kMagenta);
    EXPECT_EQ(canvas.pixel(41, 73), kMagenta);
    EXPECT_EQ(canvas.pixel(31, 64), kWhite);
    EXPECT_EQ(canvas.pixel(32, 63), kWhite);
    EXPECT_EQ(canvas.pixel(42, 73), kWhite);
    EXPECT_EQ(canvas.pixel(41, 74), kWhite);
}

} // namespace
