// Zombie and skeleton: sight and chase, wandering by their odds, the activity radius, lava
// and other actors as walls, long frames, the skeleton's fire and the mobs' drawing.

#include <cmath>
#include <cstdlib>

#include "GlibcRandom.h"
#include "actors_support.h"

namespace {

// glibc's rand(), which the game's stream gives, to replay a mob's draws.
GlibcRandom reference;

template <class Mob> struct MobKind;

template <> struct MobKind<Zombie> {
    static constexpr double speed = 3.5;
    static constexpr double health = 20;
    static constexpr int keepStep = 998;
    static constexpr int keepStill = 998;
    static std::unique_ptr<Zombie> make(const TestTextures& t, double x, double y,
                                        int windowWidth = kWindowWidth,
                                        int windowHeight = kWindowHeight) {
        return makeZombie(t, x, y, windowWidth, windowHeight);
    }
};

template <> struct MobKind<Skeleton> {
    static constexpr double speed = 2.5;
    static constexpr double health = 15;
    static constexpr int keepStep = 924;
    static constexpr int keepStill = 974;
    static std::unique_ptr<Skeleton> make(const TestTextures& t, double x, double y,
                                          int windowWidth = kWindowWidth,
                                          int windowHeight = kWindowHeight) {
        return makeSkeleton(t, x, y, 5, windowWidth, windowHeight);
    }
};

// An open field with a ring: walkable x 1..13, y 1..9.
const std::vector<std::string> kField = {
    "##############", "#............#", "#............#", "#............#", "#............#",
    "#............#", "#............#", "#............#", "#............#", "##############",
};

template <class Mob> class MobWalk : public ActorTest {
  protected:
    using Kind = MobKind<Mob>;
    std::unique_ptr<Mob> mob(double x, double y, int windowWidth = kWindowWidth) {
        return Kind::make(textures, x, y, windowWidth);
    }
    // One frame of the mob, with `player` first in the list.
    void step(Mob& walker, Entity& player, double dt = kDt) {
        std::list<Entity*> actors{&player, &walker};
        frame(walker, actors, Controls{}, dt);
    }
};

using MobKinds = ::testing::Types<Zombie, Skeleton>;
TYPED_TEST_SUITE(MobWalk, MobKinds);

TYPED_TEST(MobWalk, SeesThePlayerAtExactlyFiveTilesButNotAHairBeyond) {
    this->useGrid(kField);
    for (double beyond : {0.0, 1e-9}) {
        auto mob = this->mob(4, 5);
        auto player = makePlayer(this->textures, 9 + beyond, 5);
        this->step(*mob, *player);
        EXPECT_EQ(mob->getSeePlayer(), beyond == 0) << beyond;
    }
}

TYPED_TEST(MobWalk, ChasesThePlayerAtDoubleSpeedAlongEachAxis) {
    struct Case {
        double dx, dy;
        char vertical, horizontal;
    };
    const Case cases[] = {
        {3, 0, ' ', 'd'},   {-3, 0, ' ', 'a'}, {0, 3, 'w', ' '},  {0, -3, 's', ' '},
        {3, 3, 'w', 'd'},   {3, -3, 's', 'd'}, {-3, 3, 'w', 'a'}, {-3, -3, 's', 'a'},
        {0.2, 3, 'w', 'd'}, // corners compared exactly, no dead zone
    };
    this->useGrid(kField);
    const double stride = 2 * TestFixture::Kind::speed * kDt;
    for (const Case& c : cases) {
        auto mob = this->mob(6, 5);
        auto player = makePlayer(this->textures, 6 + c.dx, 5 + c.dy);
        this->seed(11);
        this->step(*mob, *player);
        // The walk and both fresh choices are drawn while chasing too.
        int next = this->random.next();
        reference.srand(11);
        for (int draw = 0; draw < 3; ++draw) {
            reference.rand();
        }
        EXPECT_EQ(reference.rand(), next) << c.dx << "," << c.dy;
        // The speed is back to its base: the next frame's stride is the same.
        this->step(*mob, *player);
        double xSign = c.horizontal == 'd' ? 1 : c.horizontal == 'a' ? -1 : 0;
        double ySign = c.vertical == 'w' ? 1 : c.vertical == 's' ? -1 : 0;
        EXPECT_NEAR(mob->getXPos(), 6 + 2 * xSign * stride, 1e-12) << c.dx << "," << c.dy;
        EXPECT_NEAR(mob->getYPos(), 5 + 2 * ySign * stride, 1e-12) << c.dx << "," << c.dy;
        EXPECT_EQ(mob->getPrevVertical(), c.vertical) << c.dx << "," << c.dy;
        EXPECT_EQ(mob->getPrevHorizontal(), c.horizontal) << c.dx << "," << c.dy;
        EXPECT_EQ(player->getXPos(), 6 + c.dx);
    }
}

TYPED_TEST(MobWalk, FirstActiveFrameDrawsAFreshChoiceAndWandersByIt) {
    // Replays the draws with glibc's rand() (the reference), which the game's stream matches: walk
    // = draw % 10, then a fresh vertical and horizontal draw % 10, since the memories start
    // matching none of the keep tests.
    this->useGrid(kField);
    const double base = TestFixture::Kind::speed;
    int seen[3] = {0, 0, 0};
    for (unsigned seed = 1; seed <= 30; ++seed) {
        auto mob = this->mob(6, 5);
        auto player = makePlayer(this->textures, 6, -2);
        this->seed(seed);
        this->step(*mob, *player);
        int next = this->random.next();

        reference.srand(seed);
        int walk = reference.rand() % 10;
        int vertical = reference.rand() % 10;
        int horizontal = reference.rand() % 10;
        double speed = walk == 0 ? base * 1.5 : walk == 1 ? base / 1.5 : base;
        double ySign = vertical <= 3 ? 1 : vertical <= 7 ? -1 : 0;
        double xSign = horizontal <= 3 ? 1 : horizontal <= 7 ? -1 : 0;
        EXPECT_EQ(reference.rand(), next) << "seed " << seed;
        EXPECT_FALSE(mob->getSeePlayer());
        EXPECT_NEAR(mob->getYPos(), 5 + ySign * speed * kDt, 1e-12) << "seed " << seed;
        EXPECT_NEAR(mob->getXPos(), 6 + xSign * speed * kDt, 1e-12) << "seed " << seed;
        EXPECT_EQ(mob->getPrevVertical(), ySign > 0 ? 'w' : ySign < 0 ? 's' : ' ');
        EXPECT_EQ(mob->getPrevHorizontal(), xSign > 0 ? 'd' : xSign < 0 ? 'a' : ' ');
        seen[int(ySign) + 1] += 1;
    }
    // The seeds cover all three vertical outcomes.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

// The keep-or-draw rule for one axis, as a replay of glibc's rand().
int replayChoice(char previous, char forward, char backward, int keepStep, int keepStill) {
    if (previous == forward && reference.rand() % 1000 <= keepStep) {
        return 0;
    }
    if (previous == backward && reference.rand() % 1000 <= keepStep) {
        return 4;
    }
    if (previous == ' ' && reference.rand() % 1000 <= keepStill) {
        return 9;
    }
    return reference.rand() % 10;
}

char letterFor(int choice, char forward, char backward) {
    return choice <= 3 ? forward : choice <= 7 ? backward : ' ';
}

TYPED_TEST(MobWalk, WanderingKeepsItsChoiceByTheKindsOddsFrameAfterFrame) {
    using Kind = typename TestFixture::Kind;
    this->useGrid(kField);
    auto mob = this->mob(7, 5);
    // Far enough not to be seen, near enough to keep the mob active.
    auto player = makePlayer(this->textures, -20, 5);
    char vertical = '\0';
    char horizontal = '\0';
    int changes = 0;
    for (int frame = 0; frame < 400; ++frame) {
        unsigned seed = 1000 + frame;
        this->seed(seed);
        this->step(*mob, *player);
        int next = this->random.next();

        reference.srand(seed);
        reference.rand(); // walk
        char newVertical =
            letterFor(replayChoice(vertical, 'w', 's', Kind::keepStep, Kind::keepStill), 'w', 's');
        char newHorizontal = letterFor(
            replayChoice(horizontal, 'd', 'a', Kind::keepStep, Kind::keepStill), 'd', 'a');
        changes += (newVertical != vertical) + (newHorizontal != horizontal);
        vertical = newVertical;
        horizontal = newHorizontal;
        ASSERT_EQ(mob->getPrevVertical(), vertical) << "frame " << frame;
        ASSERT_EQ(mob->getPrevHorizontal(), horizontal) << "frame " << frame;
        ASSERT_EQ(reference.rand(), next) << "frame " << frame;
    }
    // The replay went through fresh choices, not only kept ones.
    EXPECT_GT(changes, 2);
}

// A seed whose second draw is `keepDraw` % 1000 and, if `fresh` is 0..9, whose third draw
// % 10 is `fresh`: the frame's walk, then the keep test, then the fresh choice.
unsigned seedFor(int keepDraw, int fresh) {
    for (unsigned seed = 1;; ++seed) {
        reference.srand(seed);
        reference.rand();
        if (reference.rand() % 1000 != keepDraw) {
            continue;
        }
        if (fresh < 0 || reference.rand() % 10 == fresh) {
            return seed;
        }
    }
}

TYPED_TEST(MobWalk, KeepsItsLastVerticalStepExactlyUpToTheKindsOdds) {
    using Kind = typename TestFixture::Kind;
    struct Case {
        const char* name;
        double playerDy; // sets the memory: above gives 'w', below 's', on itself ' '
        char memory;
        int keepDraw;
        int fresh; // the fresh rand() % 10 when the keep test fails
        char result;
    };
    const Case cases[] = {
        {"up kept", 3, 'w', Kind::keepStep, -1, 'w'},
        {"up dropped", 3, 'w', Kind::keepStep + 1, 9, ' '},
        {"down kept", -3, 's', Kind::keepStep, -1, 's'},
        {"down dropped", -3, 's', Kind::keepStep + 1, 8, ' '},
        {"standing kept", 0, ' ', Kind::keepStill, -1, ' '},
        {"standing dropped", 0, ' ', Kind::keepStill + 1, 2, 'w'},
    };
    this->useGrid(kField);
    for (const Case& c : cases) {
        auto mob = this->mob(6, 5);
        auto near = makePlayer(this->textures, 6, 5 + c.playerDy);
        if (c.playerDy == 0) {
            std::list<Entity*> alone{mob.get()};
            this->frame(*mob, alone);
        } else {
            this->step(*mob, *near);
        }
        ASSERT_EQ(mob->getPrevVertical(), c.memory) << c.name;
        auto far = makePlayer(this->textures, -20, 5);
        this->seed(seedFor(c.keepDraw, c.fresh));
        this->step(*mob, *far);
        EXPECT_EQ(mob->getPrevVertical(), c.result) << c.name;
    }
}

TYPED_TEST(MobWalk, FrozenBeyondTheActivityRadiusWithoutDrawingRandomNumbers) {
    this->useGrid(kField);
    // Two view widths at 64-pixel tiles, never less than a 1920-pixel view's 60 tiles: a small
    // window wakes the mobs a full-HD one does.
    const struct {
        int viewWidth;
        double radius;
    } cases[] = {{320, 60}, {1024, 60}, {1920, 60}, {2560, 80}, {3840, 120}};
    for (const auto& c : cases) {
        for (double beyond : {1e-9, 0.0}) {
            auto mob = this->mob(2, 5, c.viewWidth);
            auto player = makePlayer(this->textures, 2 + c.radius + beyond, 5);
            this->seed(77);
            this->step(*mob, *player);
            int next = this->random.next();
            reference.srand(77);
            if (beyond > 0) {
                EXPECT_EQ(reference.rand(), next) << c.viewWidth;
                EXPECT_EQ(mob->getXPos(), 2) << c.viewWidth;
                EXPECT_EQ(mob->getYPos(), 5) << c.viewWidth;
                EXPECT_EQ(mob->getPrevVertical(), '\0') << c.viewWidth;
                EXPECT_EQ(mob->getPrevHorizontal(), '\0') << c.viewWidth;
            } else {
                EXPECT_NE(reference.rand(), next) << c.viewWidth;
                EXPECT_NE(mob->getPrevVertical(), '\0') << c.viewWidth;
            }
        }
    }
}

TEST(ActivityDistance, TwoViewWidthsInTilesNeverLessThanAFullHdViews) {
    const struct {
        int viewWidth;
        double size;
        double tiles;
    } cases[] = {{1, 64, 60},          {320, 64, 60},   {1919, 64, 60}, {1920, 64, 60},
                 {1921, 64, 60.03125}, {3840, 64, 120}, {1920, 32, 120}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Entity::activityDistance(c.viewWidth, c.size), c.tiles)
            << c.viewWidth << " at " << c.size;
    }
}

TYPED_TEST(MobWalk, ListHeadedByTheMobItselfLeavesItStanding) {
    this->useGrid(kField);
    auto mob = this->mob(6, 5);
    std::list<Entity*> actors{mob.get()};
    this->frame(*mob, actors);
    EXPECT_TRUE(mob->getSeePlayer());
    EXPECT_EQ(mob->getXPos(), 6);
    EXPECT_EQ(mob->getYPos(), 5);
    EXPECT_EQ(mob->getPrevVertical(), ' ');
    EXPECT_EQ(mob->getPrevHorizontal(), ' ');
}

TYPED_TEST(MobWalk, LavaUnderTheLeadingCornerIsAWall) {
    // Each case chases in one direction; the lava lies under the leading corner (blocked)
    // or under the other corner of the leading side (passes).
    struct Case {
        const char* name;
        double x, y, playerX, playerY;
        int lavaColumn, lavaRow;
        double blockedX, blockedY, xSign, ySign;
    };
    const Case cases[] = {
        {"right, top-right corner", 2.499, 4.25, 6, 4.25, 3, 3, 2.499, 4.25, 1, 0},
        {"right, bottom-right corner", 2.499, 4.25, 6, 4.25, 3, 4, -1, -1, 1, 0},
        {"up, top-left corner", 2.75, 3.999, 2.75, 7, 2, 3, 2.75, 3.999, 0, 1},
        {"up, top-right corner", 2.75, 3.999, 2.75, 7, 3, 3, -1, -1, 0, 1},
        {"down, bottom-left corner", 2.75, 4.501, 2.75, 1.5, 2, 4, 2.75, 4.501, 0, -1},
        {"down, bottom-right corner", 2.75, 4.501, 2.75, 1.5, 3, 4, -1, -1, 0, -1},
        {"left, top-left corner", 3.001, 4.25, -0.5, 4.25, 2, 3, 3.001, 4.25, -1, 0},
        {"left, bottom-left corner", 3.001, 4.25, -0.5, 4.25, 2, 4, -1, -1, -1, 0},
    };
    const double stride = 2 * TestFixture::Kind::speed * kDt;
    for (const Case& c : cases) {
        std::vector<std::string> rows = {"########", "#......#", "#......#", "#......#",
                                         "#......#", "#......#", "#......#", "########"};
        rows[c.lavaRow][c.lavaColumn] = '%';
        this->useGrid(rows);
        auto mob = this->mob(c.x, c.y);
        auto player = makePlayer(this->textures, c.playerX, c.playerY);
        this->step(*mob, *player);
        bool blocked = c.blockedX >= 0;
        double x = blocked ? c.blockedX : c.x + c.xSign * stride;
        double y = blocked ? c.blockedY : c.y + c.ySign * stride;
        EXPECT_NEAR(mob->getXPos(), x, 1e-12) << c.name;
        EXPECT_NEAR(mob->getYPos(), y, 1e-12) << c.name;
    }
}

TYPED_TEST(MobWalk, ABlockedStepNeverThrowsTheMobIntoStone) {
    // A snap back from what blocks a step takes for granted that the leading edge has just
    // crossed into it. Here the box already overlaps it, so the snap would throw the mob a
    // whole tile back, into the stone behind it; instead the mob stays where it stood.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        double x, y, obstacleX, obstacleY;
    };
    const Case cases[] = {
        // Standing on lava (entered by a corner that does not lead), turning back to the left:
        // the lava under the leading corner would send it to the lava tile's right edge.
        {"lava underfoot", {"#####", "#.%##", "#####"}, 2.499, 1.75, -1, -1},
        // Two mobs on one spot: the other one pushes it back to the right, into the wall.
        {"overlapping mob", {"#####", "#..##", "#####"}, 2.3, 1.75, 2.1, 1.75},
    };
    for (const Case& c : cases) {
        this->useGrid(c.rows);
        auto mob = this->mob(c.x, c.y);
        auto player = makePlayer(this->textures, c.x - 3, c.y); // seen, to the left
        auto obstacle = makeZombie(this->textures, c.obstacleX, c.obstacleY);
        std::list<Entity*> actors{player.get(), mob.get()};
        if (c.obstacleX >= 0) {
            actors.push_back(obstacle.get());
        }
        this->frame(*mob, actors);
        EXPECT_EQ(mob->getXPos(), c.x) << c.name;
        EXPECT_EQ(mob->getYPos(), c.y) << c.name;
        EXPECT_LE(mob->getXPos() + 0.5, 3) << c.name << ": the box reaches into the stone";
    }
}

TYPED_TEST(MobWalk, LavaUnderTheCentreStillSlowsAndBurns) {
    // The centre is over lava, the leading corner over dirt.
    this->useGrid({"#####", "#%..#", "#####"});
    auto mob = this->mob(1.6, 1.75);
    auto player = makePlayer(this->textures, 4.5, 1.75);
    this->step(*mob, *player);
    EXPECT_NEAR(mob->getXPos(), 1.6 + 2 * TestFixture::Kind::speed * 0.25 * kDt, 1e-12);
    EXPECT_NEAR(mob->getHealth(), TestFixture::Kind::health - 0.1, 1e-12);
}

TYPED_TEST(MobWalk, ChaseStopsJustShortOfThePlayerAndHurtsNobody) {
    this->useGrid(kField);
    auto mob = this->mob(3, 4.25);
    auto player = makePlayer(this->textures, 3.55, 4.25);
    for (int frame = 0; frame < 5; ++frame) {
        this->step(*mob, *player);
        EXPECT_NEAR(mob->getXPos(), 3.55 - 0.5 - 0.001, 1e-12);
    }
    EXPECT_EQ(mob->getHealth(), TestFixture::Kind::health);
    EXPECT_EQ(player->getHealth(), 100);
}

TYPED_TEST(MobWalk, StalledChaseStopsAtTheRingOrTheGridEdgeOrThePlayer) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        double x, y, playerX, playerY, endX, endY;
    };
    const std::vector<std::string> open = {"...", "...", "..."};
    const Case cases[] = {
        {"into the ring", kField, 9.25, 5.25, 14, 5.25, 12.499, 5.25},
        {"off the right edge", open, 1.25, 1.75, 5, 1.75, 2.499, 1.75},
        {"off the left edge", open, 1.25, 1.75, -3, 1.75, 0.001, 1.75},
        {"off the top edge", open, 1.25, 1.75, 1.25, 5, 1.25, 2.999},
        {"off the bottom edge", open, 1.25, 1.75, 1.25, -2, 1.25, 0.501},
        {"up to the player", kField, 2.25, 5.25, 6.75, 5.25, 6.249, 5.25},
    };
    for (const Case& c : cases) {
        this->useGrid(c.rows);
        auto mob = this->mob(c.x, c.y);
        auto player = makePlayer(this->textures, c.playerX, c.playerY);
        this->step(*mob, *player, 5.0);
        EXPECT_NEAR(mob->getXPos(), c.endX, 1e-12) << c.name;
        EXPECT_NEAR(mob->getYPos(), c.endY, 1e-12) << c.name;
    }
}

TYPED_TEST(MobWalk, HealthBarSpansTheSpriteAtFullAndHalfHealth) {
    // Mob at (1, 4) on a 5-row grid: sprite at (64, 64), bar rows 101..105.
    auto mob = this->mob(1, 4);
    {
        Canvas canvas(200, 200);
        mob->display(5, 5, 64, 0, 0, false, false, false, false);
        EXPECT_EQ(canvas.pixel(80, 80), kMagenta);
        EXPECT_EQ(canvas.pixel(64, 103), kRed);
        EXPECT_EQ(canvas.pixel(95, 103), kRed);
        EXPECT_EQ(canvas.pixel(96, 103), kWhite);
        EXPECT_EQ(canvas.pixel(80, 99), kWhite);
        EXPECT_EQ(canvas.pixel(80, 106), kWhite);
    }
    Bullet half(this->textures.bullet, 1, 1, 0, 0, TestFixture::Kind::health / 2, 0, 0, 1);
    mob->getDamage(&half);
    {
        Canvas canvas(200, 200);
        mob->display(5, 5, 64, 0, 0, false, false, false, false);
        EXPECT_EQ(canvas.pixel(78, 103), kRed);
        EXPECT_EQ(canvas.pixel(82, 103), kBlack);
        EXPECT_EQ(canvas.pixel(95, 103), kBlack);
    }
}

TYPED_TEST(MobWalk, DrawnOnlyWithinOneSpriteOfTheWindow) {
    // A 100x100 window on a 200x200 target: a sprite just beyond the window's edge plus
    // one sprite is left out although it would land on the target.
    auto mob = TestFixture::Kind::make(this->textures, 1, 4, 100, 100);
    struct Case {
        int xMove, yMove;
        bool drawn;
    };
    const Case cases[] = {
        {0, 0, true},   {68, 0, true}, // sx = 132: the window's width plus one sprite
        {69, 0, false}, {0, 68, true}, {0, 69, false},
    };
    for (const Case& c : cases) {
        Canvas canvas(200, 200);
        mob->display(5, 5, 64, c.xMove, c.yMove, false, false, false, false);
        EXPECT_EQ(canvas.pixel(64 + c.xMove + 5, 64 + c.yMove + 5) == kMagenta, c.drawn)
            << c.xMove << "," << c.yMove;
    }
}

// The skeleton's own rules: eight firing directions, first sight, cadence, its bullets.
class SkeletonFire : public ActorTest {};

TEST_F(SkeletonFire, AimsInOneOfEightDirectionsWithAHalfBoxDeadZone) {
    struct Case {
        double dx, dy;
        double xVelocity, yVelocity;
        double xStart, yStart;
    };
    const Case cases[] = {
        {3, 0, 10, 0, 0.25, 0},
        {-3, 0, -10, 0, -0.25, 0},
        {0, 3, 0, 10, 0, 0.25},
        {0, -3, 0, -10, 0, -0.25},
        {3, 3, 10, 10, 0.25, 0.25},
        {-3, -3, -10, -10, -0.25, -0.25},
        {3, -2, 10, -10, 0.25, -0.25},
        {-2, 3, -10, 10, -0.25, 0.25},
        {0.26, -0.26, 10, -10, 0.25, -0.25},
        {0.25, 0.26, 0, 10, 0, 0.25},
    };
    for (const Case& c : cases) {
        auto skeleton = makeSkeleton(textures, 5, 5);
        auto player = makePlayer(textures, 5 + c.dx, 5 + c.dy);
        skeleton->shot(player.get(), kSize);
        ASSERT_EQ(skeleton->getBullets().size(), 1u);
        const Bullet* bullet = skeleton->getBullets().front();
        EXPECT_EQ(bullet->getXVelocity(), c.xVelocity) << c.dx << "," << c.dy;
        EXPECT_EQ(bullet->getYVelocity(), c.yVelocity) << c.dx << "," << c.dy;
        EXPECT_EQ(bullet->getXPos(), 5 + c.xStart) << c.dx << "," << c.dy;
        EXPECT_EQ(bullet->getYPos(), 5 + c.yStart) << c.dx << "," << c.dy;
        // A second shot in the same frame fires nothing.
        skeleton->shot(player.get(), kSize);
        EXPECT_EQ(skeleton->getBullets().size(), 1u);
    }
}

TEST_F(SkeletonFire, FiresInTheFirstFrameItSeesThePlayerAndThenEveryFifthOfASecond) {
    useGrid(kField);
    auto skeleton = makeSkeleton(textures, 2.25, 5.25);
    auto farPlayer = makePlayer(textures, 7.5, 5.25);
    auto nearPlayer = makePlayer(textures, 7.0, 5.25);
    std::list<Entity*> unseen{farPlayer.get(), skeleton.get()};
    frame(*skeleton, unseen, Controls{}, kExactDt);
    EXPECT_TRUE(skeleton->getBullets().empty());

    std::list<Entity*> seen{nearPlayer.get(), skeleton.get()};
    frame(*skeleton, seen, Controls{}, kExactDt);
    ASSERT_EQ(skeleton->getBullets().size(), 1u);
    const Bullet* first = skeleton->getBullets().front();
    EXPECT_EQ(first->getXVelocity(), 10);
    EXPECT_EQ(first->getYVelocity(), 0);
    // Fired and moved once in the same frame.
    EXPECT_GT(first->getDistance(), 0);
    // 0.2 s at 1/64 s per frame: the next shots come in frames 14 and 27.
    for (int frameNumber = 2; frameNumber <= 32; ++frameNumber) {
        frame(*skeleton, seen, Controls{}, kExactDt);
        size_t expected = frameNumber < 14 ? 1 : frameNumber < 27 ? 2 : 3;
        ASSERT_EQ(skeleton->getBullets().size(), expected) << "frame " << frameNumber;
    }
}

TEST_F(SkeletonFire, ATargetInsideTheDeadZoneOnBothAxesDrawsNoFire) {
    // Such a bullet would have no velocity: it would never fly its range nor leave the list.
    for (double offset : {0.0, 0.25, -0.25}) {
        auto skeleton = makeSkeleton(textures, 5, 5);
        auto player = makePlayer(textures, 5 + offset, 5 - offset);
        skeleton->shot(player.get(), kSize);
        EXPECT_TRUE(skeleton->getBullets().empty()) << offset;
        // The cooldown is not spent: a target leaving the dead zone is fired at at once.
        auto moved = makePlayer(textures, 5 + offset, 7);
        skeleton->shot(moved.get(), kSize);
        EXPECT_EQ(skeleton->getBullets().size(), 1u) << offset;
    }
}

TEST_F(SkeletonFire, AloneInTheListItNeverPilesUpBulletsAtItsOwnPosition) {
    useGrid(kField);
    auto skeleton = makeSkeleton(textures, 6, 5);
    std::list<Entity*> actors{skeleton.get()};
    for (int frameNumber = 0; frameNumber < 600; ++frameNumber) {
        frame(*skeleton, actors);
    }
    EXPECT_TRUE(skeleton->getBullets().empty());
    EXPECT_EQ(skeleton->getXPos(), 6);
    EXPECT_EQ(skeleton->getYPos(), 5);
}

TEST_F(SkeletonFire, BeyondTheActivityRadiusItsBulletsHangInTheAir) {
    useGrid(kField);
    // A 320-pixel window keeps a full-HD view's radius: 60 tiles.
    auto skeleton = makeSkeleton(textures, 2.25, 5.25, 5, 320);
    auto nearPlayer = makePlayer(textures, 6, 5.25);
    auto farPlayer = makePlayer(textures, 63, 5.25);
    std::list<Entity*> seen{nearPlayer.get(), skeleton.get()};
    frame(*skeleton, seen);
    ASSERT_EQ(skeleton->getBullets().size(), 1u);
    const Bullet* bullet = skeleton->getBullets().front();
    double x = bullet->getXPos();
    std::list<Entity*> frozen{farPlayer.get(), skeleton.get()};
    for (int frameNumber = 0; frameNumber < 20; ++frameNumber) {
        frame(*skeleton, frozen);
    }
    EXPECT_EQ(bullet->getXPos(), x);
    EXPECT_EQ(skeleton->getBullets().size(), 1u);
}

TEST_F(SkeletonFire, OneSpentBulletLeavesPerFrameAndStopsThePass) {
    useGrid(kField);
    // A fast trigger: one bullet per frame while the player is in sight.
    auto skeleton = makeSkeleton(textures, 2.25, 5.25, 1000);
    auto nearPlayer = makePlayer(textures, 6, 5.25);
    auto farPlayer = makePlayer(textures, 2.25, -5);
    std::list<Entity*> seen{nearPlayer.get(), skeleton.get()};
    for (int shot = 0; shot < 3; ++shot) {
        frame(*skeleton, seen);
    }
    ASSERT_EQ(skeleton->getBullets().size(), 3u);
    std::vector<Bullet*> fired(skeleton->getBullets().begin(), skeleton->getBullets().end());
    nearPlayer->getDamage(fired[0]);
    nearPlayer->getDamage(fired[1]);
    double secondX = fired[1]->getXPos();
    double thirdX = fired[2]->getXPos();

    std::list<Entity*> unseen{farPlayer.get(), skeleton.get()};
    frame(*skeleton, unseen);
    ASSERT_EQ(skeleton->getBullets().size(), 2u);
    EXPECT_EQ(skeleton->getBullets().front(), fired[1]);
    EXPECT_EQ(fired[1]->getXPos(), secondX);
    EXPECT_EQ(fired[2]->getXPos(), thirdX);

    frame(*skeleton, unseen);
    ASSERT_EQ(skeleton->getBullets().size(), 1u);
    EXPECT_EQ(fired[2]->getXPos(), thirdX);

    frame(*skeleton, unseen);
    EXPECT_GT(fired[2]->getXPos(), thirdX);
}

TEST_F(SkeletonFire, StalledFrameBulletsStopAtTheRing) {
    useGrid(kField);
    auto skeleton = makeSkeleton(textures, 10.25, 5.25);
    auto player = makePlayer(textures, 13.5, 5.25);
    std::list<Entity*> actors{player.get(), skeleton.get()};
    frame(*skeleton, actors, Controls{}, 5.0);
    // The one bullet fired this frame flew into the ring and was discarded.
    EXPECT_TRUE(skeleton->getBullets().empty());
    EXPECT_LT(skeleton->getXPos() + 0.5, 13);
}

TEST_F(SkeletonFire, ZombieNeverFires) {
    useGrid(kField);
    auto zombie = makeZombie(textures, 4, 5);
    auto player = makePlayer(textures, 6, 5);
    std::list<Entity*> actors{player.get(), zombie.get()};
    for (int frameNumber = 0; frameNumber < 30; ++frameNumber) {
        frame(*zombie, actors);
    }
    EXPECT_TRUE(zombie->getBullets().empty());
}

} // namespace
