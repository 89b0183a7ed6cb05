// The player's frame: walking and blocking, sprint and sneak, tiles, contact damage, the
// magazine, its bullets and its drawing.

#include <cmath>

#include "actors_support.h"

namespace {

// A 7x7 room: walkable columns 1..5 and world y 1..6.
const std::vector<std::string> kRoom = {
    "#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######",
};

Controls keys(std::initializer_list<int> down) {
    return controlsWith(down);
}

class PlayerFrame : public ActorTest {
  protected:
    // A player at (x, 1.75) on a grid, and a zombie at (zombieX, 1.75) unless zombieX < 0.
    struct Scene {
        std::unique_ptr<PlayerProbe> player;
        std::unique_ptr<Zombie> zombie;
        std::list<Entity*> actors;
    };
    Scene scene(const std::vector<std::string>& rows, double x, double zombieX) {
        useGrid(rows);
        Scene made{makePlayer(textures, x, 1.75), makeZombie(textures, zombieX, 1.75), {}};
        made.actors.push_back(made.player.get());
        if (zombieX >= 0) {
            made.actors.push_back(made.zombie.get());
        }
        return made;
    }

    // Moves the player alone for `frames` frames.
    void walk(PlayerProbe& player, Controls down, int frames, double dt = kDt) {
        std::list<Entity*> actors{&player};
        for (int i = 0; i < frames; ++i) {
            frame(player, actors, down, dt);
        }
    }
};

TEST_F(PlayerFrame, OrdinaryFrameMovesBySpeedTimesDt) {
    useGrid(kRoom);
    auto player = makePlayer(textures, 3.25, 3.75);
    walk(*player, keys({ALLEGRO_KEY_D}), 1);
    // The player from makePlayer walks 3 tiles a second, so one frame is 3 / 60 = 0.05 tile. The
    // exact comparison works because the expectation does the same arithmetic.
    EXPECT_EQ(player->getXPos(), 3.25 + 3 * kDt);
    EXPECT_EQ(player->getYPos(), 3.75);
    walk(*player, keys({ALLEGRO_KEY_W, ALLEGRO_KEY_A}), 1);
    // The sum is written as a step out and a step back so that it rounds as the two frames did. W
    // and A together each move the full 0.05: a diagonal is not shortened.
    EXPECT_EQ(player->getXPos(), 3.25 + 3 * kDt - 3 * kDt);
    EXPECT_EQ(player->getYPos(), 3.75 + 3 * kDt);
}

// With both keys of a pair down, W wins over S and D over A. The steps do not cancel out.
TEST_F(PlayerFrame, OppositeKeysWalkUpAndRightOnly) {
    useGrid(kRoom);
    auto player = makePlayer(textures, 3.25, 3.75);
    walk(*player, keys({ALLEGRO_KEY_W, ALLEGRO_KEY_S}), 1);
    EXPECT_EQ(player->getYPos(), 3.75 + 3 * kDt);
    EXPECT_EQ(player->getXPos(), 3.25);
    walk(*player, keys({ALLEGRO_KEY_D, ALLEGRO_KEY_A}), 1);
    EXPECT_EQ(player->getXPos(), 3.25 + 3 * kDt);
}

// Walking into the ring for 3 s, in ordinary frames or in one stalled frame, leaves the
// leading edge 0.001 tile short of the stone.
TEST_F(PlayerFrame, WallStopsTheLeadingEdgeJustShortOfTheStone) {
    struct Case {
        int key;
        double x, y;
    };
    // The position is the box's left and top edge, and the box is 32 / 64 = 0.5 tile wide and
    // high. Going right, the stone starts at 6, so x ends at 6 - 0.5 - 0.001 = 5.499. Going down,
    // the floor ends at 1, so y ends at 1 + 0.5 + 0.001 = 1.501.
    const Case cases[] = {
        {ALLEGRO_KEY_W, 3.25, 5.999},
        {ALLEGRO_KEY_S, 3.25, 1.501},
        {ALLEGRO_KEY_D, 5.499, 3.75},
        {ALLEGRO_KEY_A, 1.001, 3.75},
    };
    useGrid(kRoom);
    for (const Case& c : cases) {
        for (bool stalled : {false, true}) {
            auto player = makePlayer(textures, 3.25, 3.75);
            if (stalled) {
                // One frame of 5 s asks for 15 tiles, far past the ring, so the path has to be
                // clipped and not just the end point tested.
                walk(*player, keys({c.key}), 1, 5.0);
            } else {
                walk(*player, keys({c.key}), 180);
            }
            EXPECT_DOUBLE_EQ(player->getXPos(), c.x) << c.key << (stalled ? " stalled" : "");
            EXPECT_DOUBLE_EQ(player->getYPos(), c.y) << c.key << (stalled ? " stalled" : "");
        }
    }
}

TEST_F(PlayerFrame, SlidesAlongAWallWhileWalkingIntoIt) {
    useGrid(kRoom);
    // The start is already the resting place against the right wall. Each axis is resolved on its
    // own, so the blocked x must not cost the step in y.
    auto player = makePlayer(textures, 5.499, 3.75);
    walk(*player, keys({ALLEGRO_KEY_D, ALLEGRO_KEY_W}), 1);
    EXPECT_DOUBLE_EQ(player->getXPos(), 5.499);
    EXPECT_EQ(player->getYPos(), 3.75 + 3 * kDt);
}

TEST_F(PlayerFrame, StalledFrameStopsAtThePillarNotBeyondIt) {
    // The pillar fills column 4 at world y 2 to 3, level with the player's box at 2.25 to 2.75.
    // There is open floor behind it, so a check of the outer wall alone would let the player
    // through. The stop is at 4 - 0.5 - 0.001 = 3.499.
    useGrid({"########", "#...#..#", "#......#", "########"});
    auto player = makePlayer(textures, 1.25, 2.75);
    walk(*player, keys({ALLEGRO_KEY_D}), 1, 5.0);
    EXPECT_DOUBLE_EQ(player->getXPos(), 3.499);
}

TEST_F(PlayerFrame, StalledFrameOnAGridWithoutRingStaysInside) {
    useGrid({"...", "...", "..."});
    struct Case {
        int key;
        double x, y;
    };
    // Without stone the grid's own border acts as the wall: x ends at 3 - 0.5 - 0.001 = 2.499 on
    // the right and at 0.001 on the left. A step past it would index outside the map arrays.
    const Case cases[] = {
        {ALLEGRO_KEY_W, 1.25, 2.999},
        {ALLEGRO_KEY_S, 1.25, 0.501},
        {ALLEGRO_KEY_D, 2.499, 1.75},
        {ALLEGRO_KEY_A, 0.001, 1.75},
    };
    for (const Case& c : cases) {
        auto player = makePlayer(textures, 1.25, 1.75);
        walk(*player, keys({c.key, ALLEGRO_KEY_LSHIFT}), 1, 10.0);
        EXPECT_NEAR(player->getXPos(), c.x, 1e-12) << c.key;
        EXPECT_NEAR(player->getYPos(), c.y, 1e-12) << c.key;
    }
}

TEST_F(PlayerFrame, StalledFrameStopsShortOfAnotherActor) {
    useGrid(kRoom);
    auto player = makePlayer(textures, 1.25, 3.75);
    auto zombie = makeZombie(textures, 4.5, 3.75);
    // The list only borrows the pointers; the unique_ptrs keep both actors alive while the frame
    // runs.
    std::list<Entity*> actors{player.get(), zombie.get()};
    frame(*player, actors, keys({ALLEGRO_KEY_D}), 5.0);
    // The zombie's left edge is at 4.5, so the player's right edge stops at 4.499, the same 0.001
    // gap as before stone.
    EXPECT_DOUBLE_EQ(player->getXPos(), 4.5 - 0.5 - 0.001);
}

TEST_F(PlayerFrame, ActorOutsideTheGridReadsNoCell) {
    // Every cell is empty: reading any of them would crash.
    useGrid({"   ", "   ", "   "});
    auto player = makePlayer(textures, -3, 8);
    walk(*player, keys({ALLEGRO_KEY_D, ALLEGRO_KEY_S}), 3);
    // The first walk heads towards the grid but covers only 0.15 tile, and this one heads 12 tiles
    // further away. The box stays outside in both, so no tile may be looked up for blocking or for
    // its effect.
    walk(*player, keys({ALLEGRO_KEY_A, ALLEGRO_KEY_W}), 1, 4.0);
    EXPECT_EQ(player->getHealth(), 100);
}

TEST_F(PlayerFrame, SprintAndSneakScaleTheSpeed) {
    struct Case {
        const char* name;
        std::vector<int> modifiers;
        bool emptyPool;
        double speed;
    };
    // Sprint doubles the base speed of 3 and sneak takes two thirds of it, and the two multiply: 3
    // * 2 * 2 / 3 = 4. With no stamina the sprint factor drops out and sneak still applies, giving
    // 2. Only the left-hand keys count.
    const Case cases[] = {
        {"walk", {}, false, 3},
        {"sprint", {ALLEGRO_KEY_LSHIFT}, false, 6},
        {"sneak", {ALLEGRO_KEY_LCTRL}, false, 2},
        {"sprint and sneak", {ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_LCTRL}, false, 4},
        {"sprint on an empty pool", {ALLEGRO_KEY_LSHIFT}, true, 3},
        {"both on an empty pool", {ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_LCTRL}, true, 2},
        {"right-hand shift and ctrl", {ALLEGRO_KEY_RSHIFT, ALLEGRO_KEY_RCTRL}, false, 3},
    };
    useGrid(kRoom);
    for (const Case& c : cases) {
        auto player = makePlayer(textures, 3.25, 3.75);
        // Shift drains one point a second, so 10.5 s overshoots the pool of 10 and shows that
        // stamina is held at 0 and does not go negative.
        if (c.emptyPool) {
            // Shift drains the pool whether or not the player walks.
            walk(*player, keys({ALLEGRO_KEY_LSHIFT}), 1, 10.5);
            ASSERT_EQ(player->getStamina(), 0) << c.name;
            ASSERT_EQ(player->getXPos(), 3.25) << c.name;
        }
        std::vector<int> down = c.modifiers;
        down.push_back(ALLEGRO_KEY_D);
        walk(*player, keyboardWithAll(down), 1);
        EXPECT_NEAR(player->getXPos(), 3.25 + c.speed * kDt, 1e-12) << c.name;
    }
}

TEST_F(PlayerFrame, LastDropOfStaminaGivesNoSprint) {
    useGrid(kRoom);
    auto player = makePlayer(textures, 3.25, 3.75);
    walk(*player, keys({ALLEGRO_KEY_LSHIFT}), 1, 9.99);
    EXPECT_NEAR(player->getStamina(), 0.01, 1e-12);
    // This frame would drain 1 / 60, about 0.017, but only 0.01 is left. Stamina is taken before
    // the speed is chosen, so the pool hits 0 and the whole frame runs at walking speed.
    walk(*player, keys({ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_D}), 1);
    EXPECT_EQ(player->getStamina(), 0);
    EXPECT_EQ(player->getXPos(), 3.25 + 3 * kDt);
}

TEST_F(PlayerFrame, StaminaRefillsAtHalfRateUpToTheFullPool) {
    useGrid(kRoom);
    auto player = makePlayer(textures, 3.25, 3.75);
    walk(*player, keys({ALLEGRO_KEY_LSHIFT}), 1, 1.0);
    EXPECT_EQ(player->getStamina(), 9);
    walk(*player, keys({}), 1, 1.0);
    EXPECT_EQ(player->getStamina(), 9.5);
    // At 0.5 a second, 3 s would add 1.5 and reach 11, so this step tests the cap at 10.
    walk(*player, keys({}), 1, 3.0);
    EXPECT_EQ(player->getStamina(), 10);
}

TEST_F(PlayerFrame, TileUnderTheBoxCentreScalesThisFramesSpeed) {
    struct Case {
        char tile;
        double factor;
        double healthLoss;
    };
    const Case cases[] = {
        {'.', 1, 0}, {':', 0.75, 0}, {'=', 1.25, 0}, {'~', 0.5, 0}, {'%', 0.25, 0.1},
    };
    for (const Case& c : cases) {
        std::string middle = "#.";
        middle += c.tile;
        middle += ".#";
        useGrid({"#####", middle, "#####"});
        // The box centre is at (2.5, 1.5), in the middle of the tested tile. The longest step
        // here, 0.0625 on gravel, leaves it on that tile, so the way back meets the same factor.
        auto player = makePlayer(textures, 2.25, 1.75);
        walk(*player, keys({ALLEGRO_KEY_D}), 1);
        EXPECT_NEAR(player->getXPos(), 2.25 + 3 * c.factor * kDt, 1e-12) << c.tile;
        EXPECT_DOUBLE_EQ(player->getHealth(), 100 - c.healthLoss) << c.tile;
        // The effect lasts one frame: the speed is back to its base for the next one.
        walk(*player, keys({ALLEGRO_KEY_A}), 1);
        // If the factor were kept and applied twice, water would give 0.025 out and 0.0125 back,
        // ending at 2.2625 instead of 2.25.
        EXPECT_NEAR(player->getXPos(), 2.25, 1e-12) << c.tile;
    }
}

TEST_F(PlayerFrame, LavaCostsHealthEveryFrameAndHalvesASprint) {
    useGrid({"#####", "#.%.#", "#####"});
    auto player = makePlayer(textures, 2.25, 1.75);
    walk(*player, keys({}), 10);
    // Ten frames at 0.1 each cost 1 point. The tolerance covers the rounding of repeated
    // subtraction.
    EXPECT_NEAR(player->getHealth(), 99, 1e-9);
    walk(*player, keys({ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_D}), 1);
    // Sprint and lava multiply: 3 * 2 * 0.25 = 1.5 tiles a second.
    EXPECT_NEAR(player->getXPos(), 2.25 + 1.5 * kDt, 1e-12);
}

// The player stands at (3.25, 3.75), box x 3.25..3.75 and y 3.25..3.75.
TEST_F(PlayerFrame, TouchingActorsCostAnEighthOfHealthOncePerFrame) {
    struct Place {
        double x, y;
    };
    struct Case {
        const char* name;
        std::vector<Place> others;
        double health;
    };
    // A gap of 0.05 tile already counts as contact and 0.15 does not. Two neighbours cost no more
    // than one. The loss of 0.125 is exact in binary, so health can be compared with plain
    // equality.
    const Case cases[] = {
        {"nobody", {}, 100},
        {"0.05 to the right", {{3.80, 3.75}}, 99.875},
        {"0.05 to the left", {{2.70, 3.75}}, 99.875},
        {"0.05 above", {{3.25, 4.30}}, 99.875},
        {"0.05 below", {{3.25, 3.20}}, 99.875},
        {"two at once", {{3.80, 3.75}, {2.70, 3.75}}, 99.875},
        {"0.15 to the right", {{3.90, 3.75}}, 100},
    };
    useGrid(kRoom);
    for (const Case& c : cases) {
        auto player = makePlayer(textures, 3.25, 3.75);
        // The zombies are owned here and only borrowed by the actor list. They get no frame of
        // their own, so the gaps stay as the table sets them.
        std::vector<std::unique_ptr<Zombie>> zombies;
        std::list<Entity*> actors{player.get()};
        for (const Place& place : c.others) {
            zombies.push_back(makeZombie(textures, place.x, place.y));
            actors.push_back(zombies.back().get());
        }
        frame(*player, actors);
        EXPECT_EQ(player->getHealth(), c.health) << c.name;
    }
}

// Harm a player can stand in: a corridor with lava in its third cell or a zombie at
// (zombieX, 1.75) (none when below 0), and what a frame of 1/60 s in it costs.
struct Harm {
    const char* name;
    std::vector<std::string> rows;
    double zombieX;
    double perFrameAt60;
};
const Harm kHarms[] = {
    {"lava", {"##########", "#.%......#", "##########"}, -1, 0.1},
    {"a zombie's touch", {"##########", "#........#", "##########"}, 2.80, 0.125},
};

// One second of game time costs the same health at any frame rate; at 60 frames a second each
// frame costs 0.1 on lava and 0.125 for a touch. Two frames a second stand for stalled frames.
TEST_F(PlayerFrame, HealthLostPerSecondIsTheSameAtAnyFrameRate) {
    for (const Harm& harm : kHarms) {
        for (int fps : {60, 30, 20, 2}) {
            SCOPED_TRACE(testing::Message() << harm.name << " at " << fps << " frames a second");
            // On the lava, or 0.05 tile from the zombie.
            Scene s = scene(harm.rows, 2.25, harm.zombieX);
            for (int i = 0; i < fps; ++i) {
                const double before = s.player->getHealth();
                frame(*s.player, s.actors, keys({}), 1.0 / fps);
                if (fps == 60) {
                    EXPECT_DOUBLE_EQ(s.player->getHealth(), before - harm.perFrameAt60)
                        << "frame " << i;
                }
            }
            EXPECT_NEAR(100 - s.player->getHealth(), 60 * harm.perFrameAt60, 1e-9);
        }
    }
}

// A stalled frame is charged for the time the player spends on the lava or against the mob
// within it, as the same walk in ordinary frames is: not for the whole frame, nor for none of
// it. The player walks right from the first cell: across the lava (at a quarter speed), or up
// to the zombie, which stops it.
TEST_F(PlayerFrame, AStalledFrameIsChargedForTheTimeSpentInHarm) {
    const Controls right = keys({ALLEGRO_KEY_D});
    for (const Harm& harm : kHarms) {
        SCOPED_TRACE(harm.name);
        double lost[2];
        for (bool stalled : {false, true}) {
            Scene s = scene(harm.rows, 1.25, harm.zombieX);
            for (int i = 0; i < (stalled ? 1 : 120); ++i) {
                frame(*s.player, s.actors, right, stalled ? 2.0 : kDt);
            }
            lost[stalled] = 100 - s.player->getHealth();
        }
        const double wholeWalk = 120 * harm.perFrameAt60;
        EXPECT_GT(lost[false], wholeWalk / 5) << "the walk costs health";
        EXPECT_LT(lost[false], wholeWalk * 0.9) << "for only part of its time";
        // The stalled frame is lived in slices of a twelfth of a second here; it may be out by
        // one slice where the harm begins and one where it ends.
        EXPECT_NEAR(lost[true], lost[false], 2 * harm.perFrameAt60 * 60 / 12 + 1e-9);
    }
}

TEST_F(PlayerFrame, WalkingIntoAnActorStopsJustShortOfIt) {
    struct Case {
        int key;
        double otherX, otherY;
        double x, y;
    };
    // A full step of 0.05 would close the gap exactly, so the move is cut to 0.049. Going right,
    // that is 3.80 - 0.5 - 0.001 = 3.299; going down, the zombie's top is at 3.20, so y ends at
    // 3.20 + 0.001 + 0.5 = 3.701.
    const Case cases[] = {
        {ALLEGRO_KEY_D, 3.80, 3.75, 3.299, 3.75},
        {ALLEGRO_KEY_A, 2.70, 3.75, 3.201, 3.75},
        {ALLEGRO_KEY_W, 3.25, 4.30, 3.25, 3.799},
        {ALLEGRO_KEY_S, 3.25, 3.20, 3.25, 3.701},
    };
    useGrid(kRoom);
    for (const Case& c : cases) {
        auto player = makePlayer(textures, 3.25, 3.75);
        auto zombie = makeZombie(textures, c.otherX, c.otherY);
        std::list<Entity*> actors{player.get(), zombie.get()};
        frame(*player, actors, keys({c.key}));
        EXPECT_NEAR(player->getXPos(), c.x, 1e-12) << c.key;
        EXPECT_NEAR(player->getYPos(), c.y, 1e-12) << c.key;
        // The blocked walker must not push the other actor.
        EXPECT_EQ(zombie->getXPos(), c.otherX);
    }
}

// An open field 3 wide and 16 high: the bullets fired up stay live for the whole test.
const std::vector<std::string> kField(16, "...");

TEST_F(PlayerFrame, EachShotCostsOneRoundOnlyWhenItIsFired) {
    useGrid(kField);
    auto player = makePlayer(textures, 1.25, 1.75);
    walk(*player, keys({ALLEGRO_KEY_UP}), 1);
    EXPECT_EQ(player->getCapacity(), 19);
    EXPECT_EQ(player->getBullets().size(), 1u);
    // The cooldown holds the next shot back, and the magazine with it.
    walk(*player, keys({ALLEGRO_KEY_UP}), 1);
    EXPECT_EQ(player->getCapacity(), 19);
    EXPECT_EQ(player->getBullets().size(), 1u);
}

// Aimed at a point 30 degrees above the right, the player's shot flies at the bullet speed of
// 10 tiles a second along that line, its range of 10 tiles in about a second, and costs a
// shot of the magazine like an arrow's; held, it fires six times a second.
TEST_F(PlayerFrame, AShotTowardAPointAt30DegreesFliesAtTheBulletSpeedAndRange) {
    useGrid(std::vector<std::string>(30, std::string(30, '.')));
    auto player = makePlayer(textures, 3.25, 3.75);
    Controls aimed;
    // From the player's middle toward a point 2 tiles right and 2 / sqrt(3) up: the bullet's
    // box centred on the player's box at first.
    aimed.fireToward(2.0, 2.0 / std::sqrt(3.0));
    walk(*player, aimed, 1, kExactDt);
    ASSERT_EQ(player->getBullets().size(), 1u);
    EXPECT_EQ(player->getCapacity(), 19);
    const Bullet* bullet = player->getBullets().front();
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(std::atan2(bullet->getYVelocity(), bullet->getXVelocity()) * 180 / pi, 30, 0.06);
    EXPECT_NEAR(std::hypot(bullet->getXVelocity(), bullet->getYVelocity()), 10, 1e-12);

    // Alone in the air, with no key held, it flies until it has flown its range.
    const double x0 = bullet->getXPos() - bullet->getXVelocity() * kExactDt;
    const double y0 = bullet->getYPos() - bullet->getYVelocity() * kExactDt;
    EXPECT_NEAR(x0, 3.25 + 1.0 / 6, 1e-12);
    EXPECT_NEAR(y0, 3.75 - 1.0 / 6, 1e-12);
    int frames = 1;
    double lastX = bullet->getXPos(), lastY = bullet->getYPos();
    while (!player->getBullets().empty() && frames < 200) {
        lastX = player->getBullets().front()->getXPos();
        lastY = player->getBullets().front()->getYPos();
        walk(*player, keys({}), 1, kExactDt);
        frames++;
    }
    // 10 tiles at 10 tiles a second: spent and discarded in the frame its path reaches 10, the
    // 64th of 1/64 s, having flown along the line from where it left.
    EXPECT_EQ(frames, 64);
    EXPECT_NEAR(std::hypot(lastX - x0, lastY - y0), 10 - 10 * kExactDt, 1e-9);

    // Held, the aim fires at the player's fire rate, six a second.
    auto holder = makePlayer(textures, 3.25, 3.75);
    walk(*holder, aimed, 64, kExactDt);
    EXPECT_EQ(holder->getShotsFired(), 6);
}

TEST_F(PlayerFrame, EmptyMagazineFiresNothingUntilOneRoundIsBackAfterReloadTime) {
    useGrid(kField);
    auto player = makePlayer(textures, 1.25, 1.75, 1);
    Controls up = keys({ALLEGRO_KEY_UP});
    walk(*player, up, 1, kExactDt);
    EXPECT_EQ(player->getCapacity(), 0);
    EXPECT_EQ(player->getBullets().size(), 1u);
    // The reload counts whole frames: 25 / 64 s is short of 0.4 s, 26 / 64 s is past it.
    for (int frame = 2; frame <= 25; ++frame) {
        walk(*player, up, 1, kExactDt);
        ASSERT_EQ(player->getCapacity(), 0) << "frame " << frame;
        ASSERT_EQ(player->getBullets().size(), 1u) << "frame " << frame;
    }
    walk(*player, up, 1, kExactDt);
    EXPECT_EQ(player->getCapacity(), 1);
    EXPECT_EQ(player->getBullets().size(), 1u);
    walk(*player, up, 1, kExactDt);
    EXPECT_EQ(player->getCapacity(), 0);
    EXPECT_EQ(player->getBullets().size(), 2u);
}

TEST_F(PlayerFrame, FullMagazineStopsReloading) {
    useGrid(kField);
    auto player = makePlayer(textures, 1.25, 1.75);
    walk(*player, keys({ALLEGRO_KEY_UP}), 1, 0.1);
    // The frame that fired already counts towards the reload, so 0.1 + 0.3 reaches the 0.4 s
    // needed.
    walk(*player, keys({}), 1, 0.3);
    EXPECT_EQ(player->getCapacity(), 20);
    // No reload time was stored while full: a shot now needs another full 0.4 s.
    walk(*player, keys({ALLEGRO_KEY_UP}), 1, 0.1);
    // Here 0.1 + 0.25 = 0.35 s falls short of 0.4, so the round would be back only if time had
    // been carried over.
    walk(*player, keys({}), 1, 0.25);
    EXPECT_EQ(player->getCapacity(), 19);
}

TEST_F(PlayerFrame, OneSpentBulletLeavesPerFrameAndStopsThePass) {
    useGrid(kField);
    // A fast trigger: one bullet per frame.
    auto player = makePlayer(textures, 1.25, 1.75, 20, 1000);
    walk(*player, keys({ALLEGRO_KEY_UP}), 3);
    ASSERT_EQ(player->getBullets().size(), 3u);
    // The pointers are copied in firing order, oldest first, because the list shrinks below. Once
    // fired[0] has left the list it is not read again.
    std::vector<Bullet*> fired(player->getBullets().begin(), player->getBullets().end());
    // The zombie serves only to spend two bullets by taking their damage. It is in no actor list
    // and runs no frame.
    auto target = makeZombie(textures, 1.25, 10);
    target->getDamage(fired[0]);
    target->getDamage(fired[1]);
    double secondY = fired[1]->getYPos();
    double thirdY = fired[2]->getYPos();

    // The pass meets the spent first bullet, removes it and ends there, so neither the second nor
    // the live third bullet moves in this frame.
    walk(*player, keys({}), 1);
    ASSERT_EQ(player->getBullets().size(), 2u);
    EXPECT_EQ(player->getBullets().front(), fired[1]);
    EXPECT_EQ(fired[1]->getYPos(), secondY);
    EXPECT_EQ(fired[2]->getYPos(), thirdY);

    walk(*player, keys({}), 1);
    ASSERT_EQ(player->getBullets().size(), 1u);
    EXPECT_EQ(player->getBullets().front(), fired[2]);
    EXPECT_EQ(fired[2]->getYPos(), thirdY);

    // With no spent bullet left in front of it, the third one flies on.
    walk(*player, keys({}), 1);
    EXPECT_GT(fired[2]->getYPos(), thirdY);
}

// A 200x200 window: the sprite sits at (84, 84) while the camera follows the player.
class PlayerDrawing : public ActorTest {
  protected:
    void SetUp() override { useGrid(kField); }
    std::unique_ptr<PlayerProbe> player = makePlayer(textures, 1.25, 1.75, 20, 1000, 200, 200);
    void draw() {
        player->display(3, 3, 64, 0, 0, false, false, false, false);
        player->displayBars(3, 3, 64, 0, 0, false, false, false, false);
    }
    void walk(Controls down, double dt) {
        std::list<Entity*> actors{player.get()};
        frame(*player, actors, down, dt);
    }
};

TEST_F(PlayerDrawing, FullBarsAndNoReloadBar) {
    Canvas canvas(200, 200);
    draw();
    EXPECT_EQ(canvas.pixel(100, 100), kMagenta);
    // Health, stamina and magazine rows below the sprite, each 4 pixels high.
    for (int x : {84, 100, 115}) {
        EXPECT_EQ(canvas.pixel(x, 121), kRed) << x;
        EXPECT_EQ(canvas.pixel(x, 125), kGreen) << x;
        EXPECT_EQ(canvas.pixel(x, 129), kBlue) << x;
        EXPECT_EQ(canvas.pixel(x, 82), kWhite) << x;
    }
    // The bars are as wide as the sprite, pixels 84 to 115, so 116 is already background.
    EXPECT_EQ(canvas.pixel(116, 121), kWhite);
    EXPECT_EQ(canvas.pixel(100, 133), kWhite);
}

TEST_F(PlayerDrawing, HalfValuesShowTheGreyPanelAndTheReloadBarGrows) {
    // Five seconds of shift halve the stamina pool. The ten short frames that follow refill just
    // 0.01, too little to reach the pixels sampled at 97 and 103, on either side of the middle at
    // 100.
    walk(keys({ALLEGRO_KEY_LSHIFT}), 5);
    // Ten quick shots; the magazine is at 10 and the reload has run 0.02 s.
    for (int shot = 0; shot < 10; ++shot) {
        walk(keys({ALLEGRO_KEY_UP}), 0.002);
    }
    ASSERT_EQ(player->getCapacity(), 10);
    // The bullet is used directly for its damage of 50, which halves the health of 100 without any
    // flight.
    Bullet half(textures.bullet, 1, 1, 0, 0, 50, 0, 0, 1);
    player->getDamage(&half);
    {
        // The inner block ends this canvas, which restores the earlier drawing target, before the
        // second picture is drawn on a clean one.
        Canvas canvas(200, 200);
        draw();
        for (int row : {121, 125, 129}) {
            EXPECT_NE(canvas.pixel(97, row), kGrey) << row;
            EXPECT_EQ(canvas.pixel(103, row), kGrey) << row;
        }
        EXPECT_EQ(canvas.pixel(97, 121), kRed);
        EXPECT_EQ(canvas.pixel(97, 125), kGreen);
        EXPECT_EQ(canvas.pixel(97, 129), kBlue);
        // The reload bar: 4 pixels just above the sprite, barely started.
        EXPECT_EQ(canvas.pixel(84, 82), kYellow);
        EXPECT_EQ(canvas.pixel(90, 82), kGrey);
        EXPECT_EQ(canvas.pixel(115, 82), kGrey);
        EXPECT_EQ(canvas.pixel(100, 79), kWhite);
    }
    // This brings the reload to 0.2 s, half of 0.4, so the bar ends at about pixel 100 and no
    // round is added yet.
    walk(keys({}), 0.18);
    {
        Canvas canvas(200, 200);
        draw();
        EXPECT_EQ(canvas.pixel(97, 82), kYellow);
        EXPECT_EQ(canvas.pixel(103, 82), kGrey);
    }
}

TEST_F(PlayerDrawing, CameraHeldAtAnEdgePlacesTheSpriteAtItsWorldPoint) {
    // Player at (1.25, 1.75) on a 3x3 grid, 64-pixel tiles, 200x200 window.
    struct Case {
        bool left, right, up, down;
        int sx, sy;
        int xMove = 0, yMove = 0;
    };
    // With x * 64 = 80 and y * 64 = 112, the first case gives (80, 88). Held at every edge it is
    // 80 + 10 = 90 and 1.25 * 64 + 6 = 86. In the last case only the bottom edge is held
    // vertically, so y is 200 - 112 = 88 again and yMove has no effect.
    const Case cases[] = {
        {true, false, false, true, 80, 88},   // x * 64, 200 - y * 64
        {false, true, true, false, 88, 64},   // 200 - (3 - x) * 64, (3 - y - 0.25) * 64
        {false, false, false, false, 84, 84}, // centred
        // Held at both edges, the world stands still: x * 64 + xMove, (3 - y) * 64 + yMove.
        {true, true, true, true, 90, 86, 10, 6},
        {true, true, false, true, 90, 88, 10, 6}, // still across only
    };
    for (const Case& c : cases) {
        Canvas canvas(200, 200);
        player->display(3, 3, 64, c.xMove, c.yMove, c.left, c.right, c.up, c.down);
        EXPECT_EQ(canvas.pixel(c.sx, c.sy), kMagenta) << c.sx << "," << c.sy;
        // The opposite corner fixes the size at 32 pixels, and the white pixels left of and above
        // the first corner show that the sprite starts exactly there.
        EXPECT_EQ(canvas.pixel(c.sx + 31, c.sy + 31), kMagenta) << c.sx << "," << c.sy;
        EXPECT_EQ(canvas.pixel(c.sx - 1, c.sy), kWhite) << c.sx << "," << c.sy;
        EXPECT_EQ(canvas.pixel(c.sx, c.sy - 1), kWhite) << c.sx << "," << c.sy;
    }
}

} // namespace
