// The rules every actor shares: shooting, being hit, damage and the two collision tests.

#include <cmath>

#include "actors_support.h"

namespace {

// Pins down how an actor fires, takes hits and bumps into things, using actors and bullets placed
// at hand-picked world coordinates where y grows upward and a box extends right and down from its
// (x, y) corner. Shots go from a set of held keys through `shot` into the actor's own bullet list,
// which another actor's `hited` searches; the bullet found there is then handed to `getDamage`.
// The collision tests ask one direction at a time, against other actors or against grid cells.
// Most behaviours sit in tables of cases, with the case name printed on failure, and actors are
// built afresh so that rest, health and bullets do not leak between tests.
class EntityRules : public ActorTest {};

// Box of 0.5 tile; speed 3, bullet velocity 10. Start offsets in tiles.
struct ShotCase {
    const char* name;
    std::vector<int> keys;
    // Offset of the new bullet from the actor's corner, not a world position; the loop adds it to
    // (4, 3).
    double xStart, yStart;
    double xVelocity, yVelocity;
};

// An arrow gives 10 on its axis and a walking key adds half the speed, 1.5, on its own.
// Down+right+S+A therefore gives x = 10 - 1.5 = 8.5 and y = -10 - 1.5 = -11.5. Opposite keys do
// not cancel: one of the pair is taken and the other ignored. The last row shows that a walking
// key alone still produces a bullet, moving at 1.5 from the actor's corner.
TEST_F(EntityRules, ShotDirectionAndStartPointFollowTheKeysWithTheFirstNamedKeyWinning) {
    const ShotCase cases[] = {
        {"up", {ALLEGRO_KEY_UP}, 0, 0.25, 0, 10},
        {"down", {ALLEGRO_KEY_DOWN}, 0, -0.25, 0, -10},
        {"right", {ALLEGRO_KEY_RIGHT}, 0.25, 0, 10, 0},
        {"left", {ALLEGRO_KEY_LEFT}, -0.25, 0, -10, 0},
        {"up+left", {ALLEGRO_KEY_UP, ALLEGRO_KEY_LEFT}, -0.25, 0.25, -10, 10},
        {"up+left+W", {ALLEGRO_KEY_UP, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_W}, -0.25, 0.25, -10, 11.5},
        {"down+right+S+A",
         {ALLEGRO_KEY_DOWN, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_S, ALLEGRO_KEY_A},
         0.25,
         -0.25,
         8.5,
         -11.5},
        {"up wins over down", {ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN}, 0, 0.25, 0, 10},
        {"right wins over left", {ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_LEFT}, 0.25, 0, 10, 0},
        {"W wins over S", {ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_S, ALLEGRO_KEY_W}, 0.25, 0, 10, 1.5},
        {"D wins over A", {ALLEGRO_KEY_UP, ALLEGRO_KEY_A, ALLEGRO_KEY_D}, 0, 0.25, 1.5, 10},
        {"walking only", {ALLEGRO_KEY_D}, 0, 0, 1.5, 0},
    };
    for (const ShotCase& c : cases) {
        // A new actor for each case is ready to fire at once; a reused one would still be resting
        // after the previous shot.
        ActorProbe actor(textures, 4, 3, textures.bullet);
        actor.shot(keyboardWithAll(c.keys), kSize);
        // This has to be an ASSERT, because `front()` on an empty list is undefined.
        ASSERT_EQ(actor.getBullets().size(), 1u) << c.name;
        const Bullet* bullet = actor.getBullets().front();
        EXPECT_DOUBLE_EQ(bullet->getXPos(), 4 + c.xStart) << c.name;
        EXPECT_DOUBLE_EQ(bullet->getYPos(), 3 + c.yStart) << c.name;
        EXPECT_DOUBLE_EQ(bullet->getXVelocity(), c.xVelocity) << c.name;
        EXPECT_DOUBLE_EQ(bullet->getYVelocity(), c.yVelocity) << c.name;
        EXPECT_EQ(bullet->getDistance(), 0) << c.name;
    }
}

// An aimed shot flies at the bullet speed toward its aim from the actor's corner, where a bullet
// is drawn on the actor's middle; walking adds half the speed as it does to the arrows' shots,
// and an arrow held fires its way instead.
TEST_F(EntityRules, AnAimedShotFliesAtTheBulletSpeedTowardItsAim) {
    // The aim (root3, 1) has length 2, so scaled to speed 10 it becomes (5 * root3, 5). Holding W
    // then adds 1.5 to y, giving 6.5.
    const double root3 = std::sqrt(3.0);
    // From the corner to where the bullet's corner stands: a quarter tile to the middle, less a
    // twelfth to the bullet's corner.
    const double m = 0.25 - 1.0 / 12;
    // The aim need not be a unit vector: (-1, -1) must still give a speed of 10, about 7.07 on
    // each axis. The start is (m, -m), with y negative because the actor's middle lies below its
    // top-left corner.
    const struct {
        const char* name;
        double aimX, aimY;
        std::vector<int> keys;
        double xStart, yStart;
        double xVelocity, yVelocity;
    } cases[] = {
        {"right", 1, 0, {}, m, -m, 10, 0},
        {"up", 0, 1, {}, m, -m, 0, 10},
        {"down and left", -1, -1, {}, m, -m, -10 / std::sqrt(2.0), -10 / std::sqrt(2.0)},
        {"30 degrees", root3, 1, {}, m, -m, 5 * root3, 5},
        {"30 degrees walking up", root3, 1, {ALLEGRO_KEY_W}, m, -m, 5 * root3, 6.5},
        {"the arrows first", root3, 1, {ALLEGRO_KEY_DOWN}, 0, -0.25, 0, -10},
    };
    for (const auto& c : cases) {
        ActorProbe actor(textures, 4, 3, textures.bullet);
        Controls controls = keyboardWithAll(c.keys);
        // Added on top of the held keys, so one `Controls` can carry both an aim and an arrow; the
        // last case relies on this to show that the arrow decides start point and velocity.
        controls.fireToward(c.aimX, c.aimY);
        actor.shot(controls, kSize);
        ASSERT_EQ(actor.getBullets().size(), 1u) << c.name;
        const Bullet* bullet = actor.getBullets().front();
        EXPECT_DOUBLE_EQ(bullet->getXPos(), 4 + c.xStart) << c.name;
        EXPECT_DOUBLE_EQ(bullet->getYPos(), 3 + c.yStart) << c.name;
        // The aim is one of 8192 directions: within 1/1024 radian of the one asked for.
        EXPECT_NEAR(bullet->getXVelocity(), c.xVelocity, 0.011) << c.name;
        // At speed 10 an error of 1/1024 radian shifts a component by at most about 0.0098, so
        // 0.011 leaves a little room. The start point does not depend on the rounded direction and
        // is compared to double precision.
        EXPECT_NEAR(bullet->getYVelocity(), c.yVelocity, 0.011) << c.name;
    }
}

// Rest is the time gathered since the last shot. Firing needs rest to reach the cooldown and sets
// it back to 0.
TEST_F(EntityRules, ShotWaitsForTheCooldown) {
    ActorProbe actor(textures, 4, 3, textures.bullet);
    Controls up = controlsWith({ALLEGRO_KEY_UP});
    // A new actor fires at once; a second shot in the same frame fires nothing.
    actor.shot(up, kSize);
    actor.shot(up, kSize);
    EXPECT_EQ(actor.getBullets().size(), 1u);
    EXPECT_EQ(actor.getRest(), 0);

    // Just short of the cooldown nothing fires, while exactly the cooldown does, so the comparison
    // must include equality.
    actor.setRest(actor.getCooldown() - 1e-9);
    actor.shot(up, kSize);
    EXPECT_EQ(actor.getBullets().size(), 1u);
    actor.setRest(actor.getCooldown());
    actor.shot(up, kSize);
    // Nothing moves or discards bullets here, so the list's size counts the shots fired so far.
    EXPECT_EQ(actor.getBullets().size(), 2u);
    EXPECT_EQ(actor.getRest(), 0);
}

TEST_F(EntityRules, ActorWithoutBulletTextureNeverFires) {
    ActorProbe actor(textures, 4, 3, nullptr);
    actor.shot(controlsWith({ALLEGRO_KEY_UP}), kSize);
    EXPECT_TRUE(actor.getBullets().empty());
    // The refused shot must not use up the rest: it stays at the full cooldown a new actor starts
    // with.
    EXPECT_EQ(actor.getRest(), actor.getCooldown());
}

// Follows a hit from end to end: the bullet starts at (4, 3.25), exactly the target's corner, so
// the boxes overlap without any flight. Its strength of 5 takes the target from 100 to 95.
TEST_F(EntityRules, ShotBulletCarriesTheActorsStrength) {
    ActorProbe shooter(textures, 4, 3, textures.bullet);
    // The bullet starts a quarter tile above the shooter's corner.
    ActorProbe target(textures, 4, 3.25, textures.bullet);
    shooter.shot(controlsWith({ALLEGRO_KEY_UP}), kSize);
    Bullet* bullet = target.hited(shooter.getBullets(), kSize);
    // Stops the test before `getDamage` is handed a null bullet.
    ASSERT_NE(bullet, nullptr);
    target.getDamage(bullet);
    EXPECT_EQ(target.getHealth(), 95);
}

// The actor's box spans x 2..2.5 and y 4.5..5; the bullets are a quarter tile square.
TEST_F(EntityRules, HitedCountsBoxesThatTouchAtAnEdgeButNotAHairBeyond) {
    // The edge coordinates, such as 2.5, 1.75 and 5.25, are exact in binary, so touching is tested
    // without rounding error and 1e-9 is enough to tell it from a gap. On the left, 1.75 + 0.25 =
    // 2 meets the actor's edge; at the top, 5.25 - 0.25 = 5 does.
    const double hair = 1e-9;
    struct Case {
        const char* name;
        double x, y;
        bool hit;
    };
    const Case cases[] = {
        {"inside", 2.1, 4.9, true},
        {"touching the right edge", 2.5, 4.9, true},
        {"a hair right of it", 2.5 + hair, 4.9, false},
        {"touching the left edge", 1.75, 4.9, true},
        {"a hair left of it", 1.75 - hair, 4.9, false},
        {"touching the top edge", 2.1, 5.25, true},
        {"a hair above it", 2.1, 5.25 + hair, false},
        {"touching the bottom edge", 2.1, 4.5, true},
        {"a hair below it", 2.1, 4.5 - hair, false},
        {"touching a corner", 2.5, 4.5, true},
    };
    ActorProbe actor(textures, 2, 5, textures.bullet);
    for (const Case& c : cases) {
        Bullet bullet(textures.bullet, 16, 16, c.x, c.y, 5, 0, 0, 10);
        // The list points at a bullet on the stack, so `hited` may only look at it and must not
        // free it.
        std::list<Bullet*> enemy{&bullet};
        EXPECT_EQ(actor.hited(enemy, kSize) == &bullet, c.hit) << c.name;
    }
}

TEST_F(EntityRules, HitedReturnsTheEarliestOverlappingBullet) {
    ActorProbe actor(textures, 2, 5, textures.bullet);
    Bullet away(textures.bullet, 16, 16, 3, 5, 5, 0, 0, 10);
    Bullet first(textures.bullet, 16, 16, 2.1, 4.9, 5, 0, 0, 10);
    Bullet second(textures.bullet, 16, 16, 2.2, 4.8, 5, 0, 0, 10);
    EXPECT_EQ(actor.hited({&away, &first, &second}, kSize), &first);
    // The same two bullets in reverse order give the other answer: list order decides, not
    // position. With no overlap, or an empty list, the result is null.
    EXPECT_EQ(actor.hited({&second, &first}, kSize), &second);
    EXPECT_EQ(actor.hited({&away}, kSize), nullptr);
    EXPECT_EQ(actor.hited({}, kSize), nullptr);
}

TEST_F(EntityRules, GetDamageSpendsTheBulletAndSubtractsItsStrengthEveryTime) {
    ActorProbe actor(textures, 2, 5, textures.bullet);
    Bullet bullet(textures.bullet, 16, 16, 2.1, 4.9, 7.5, 0, 0, 10);
    actor.getDamage(&bullet);
    EXPECT_FALSE(bullet.doesExist());
    EXPECT_EQ(actor.getHealth(), 92.5);
    // `getDamage` does not check whether the bullet is already spent, so a second call takes
    // another 7.5, from 92.5 to 85. Keeping one bullet from hurting twice is the work of `hited`,
    // which skips spent ones.
    actor.getDamage(&bullet);
    EXPECT_EQ(actor.getHealth(), 85);
}

TEST_F(EntityRules, ASpentBulletHitsNothingWhileItWaitsToBeDiscarded) {
    ActorProbe actor(textures, 2, 5, textures.bullet);
    Bullet spent(textures.bullet, 16, 16, 2.1, 4.9, 7.5, 0, 0, 10);
    Bullet live(textures.bullet, 16, 16, 2.2, 4.8, 7.5, 0, 0, 10);
    // Used only to mark the bullet as spent; the health lost does not matter here.
    actor.getDamage(&spent);
    // Both overlap the actor; the spent one, though earlier in the list, is passed over.
    EXPECT_EQ(actor.hited({&spent}, kSize), nullptr);
    EXPECT_EQ(actor.hited({&spent, &live}, kSize), &live);
}

TEST_F(EntityRules, HealthMayFallBelowZero) {
    ActorProbe actor(textures, 2, 5, textures.bullet);
    Bullet bullet(textures.bullet, 16, 16, 2.1, 4.9, 150, 0, 0, 10);
    actor.getDamage(&bullet);
    // 100 - 150 is kept as -50 rather than clamped to 0, so a test for death has to cover negative
    // health as well as zero.
    EXPECT_EQ(actor.getHealth(), -50);
}

// The actor stands at (2, 5); the other actor is placed by an offset of its corner.
TEST_F(EntityRules, CollisionWithEntityReportsAnActorOnTheLeadingSideOnly) {
    struct Case {
        const char* name;
        // Both boxes are half a tile wide, so the gap is the offset less 0.5: 0.55 leaves 0.05 and
        // 0.599 leaves 0.099, both reported, while 0.65 leaves 0.15 and is not. Overlapping actors
        // are also reported on the two sides running across, but not on the side facing away.
        double dx, dy;
        const char* touching; // the directions that report the other actor
    };
    const Case cases[] = {
        {"0.05 to the right", 0.55, 0, "d"},
        {"0.05 to the left", -0.55, 0, "a"},
        {"0.05 above", 0, 0.55, "w"},
        {"0.05 below", 0, -0.55, "s"},
        {"0.099 to the right", 0.599, 0, "d"},
        {"0.15 to the right", 0.65, 0, ""},
        {"0.15 to the left", -0.65, 0, ""},
        {"0.15 above", 0, 0.65, ""},
        {"0.15 below", 0, -0.65, ""},
        {"right, half a box higher", 0.55, 0.25, "d"},
        {"right and above, corners apart", 0.55, 0.55, ""},
        {"overlapping from the right", 0.3, 0, "dws"},
        {"overlapping from the left", -0.3, 0, "aws"},
    };
    for (const Case& c : cases) {
        ActorProbe actor(textures, 2, 5, textures.bullet);
        ActorProbe other(textures, 2 + c.dx, 5 + c.dy, textures.bullet);
        std::list<Entity*> actors{&actor, &other};
        for (char direction : {'w', 's', 'd', 'a'}) {
            bool expected = std::string(c.touching).find(direction) != std::string::npos;
            Entity* found =
                actor.collisionWithEntity(actors, grid ? grid->map : nullptr, kSize, direction);
            // "Nobody touched" is answered with the actor itself, not with null, so callers must
            // compare the result with the actor asked.
            EXPECT_EQ(found, expected ? static_cast<Entity*>(&other) : &actor)
                << c.name << " direction " << direction;
        }
    }
}

TEST_F(EntityRules, CollisionWithEntityReturnsTheFirstTouchingActorOrItself) {
    ActorProbe actor(textures, 2, 5, textures.bullet);
    ActorProbe far(textures, 8, 5, textures.bullet);
    ActorProbe near1(textures, 2.55, 5, textures.bullet);
    ActorProbe near2(textures, 2.56, 5, textures.bullet);
    EXPECT_EQ(actor.collisionWithEntity({&actor}, nullptr, kSize, 'd'), &actor);
    EXPECT_EQ(actor.collisionWithEntity({}, nullptr, kSize, 'd'), &actor);
    // `near1` is closer (gap 0.05 against 0.06), yet `near2` wins because it comes earlier in the
    // list. The actor's own entry is skipped even though it overlaps itself.
    EXPECT_EQ(actor.collisionWithEntity({&far, &actor, &near2, &near1}, nullptr, kSize, 'd'),
              &near2);
    // An unknown direction reports nobody, even with two actors within reach.
    EXPECT_EQ(actor.collisionWithEntity({&near1, &near2}, nullptr, kSize, 'x'), &actor);
}

// The box covers x 1.75..2.25 and y 2.75..3.25, so each of its corners falls in a different cell.
// A stone at one corner blocks the two directions whose sides share it: top left stops 'w' and
// 'a'. Stones in the next cells do not count until a corner is inside them.
TEST_F(EntityRules, CollisionTestsTheTwoCornersOfTheLeadingSide) {
    // The box at (1.75, 3.25) spans columns 1 and 2 and the tiles covering y 3..4 (row 0)
    // and y 2..3 (row 1). Each case puts one stone into an otherwise open grid.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        const char* blocked;
    };
    const Case cases[] = {
        {"open", {"....", "....", "....", "...."}, ""},
        {"top left", {".#..", "....", "....", "...."}, "wa"},
        {"top right", {"..#.", "....", "....", "...."}, "wd"},
        {"bottom left", {"....", ".#..", "....", "...."}, "sa"},
        {"bottom right", {"....", "..#.", "....", "...."}, "sd"},
        {"beside the box", {"...#", "...#", "....", "...."}, ""},
        {"below the box", {"....", "....", ".##.", "...."}, ""},
    };
    for (const Case& c : cases) {
        useGrid(c.rows);
        ActorProbe actor(textures, 1.75, 3.25, textures.bullet);
        for (char direction : {'w', 's', 'd', 'a'}) {
            bool expected = std::string(c.blocked).find(direction) != std::string::npos;
            EXPECT_EQ(actor.collision(grid->map, kSize, grid->rows, grid->columns, direction),
                      expected)
                << c.name << " direction " << direction;
        }
        EXPECT_FALSE(actor.collision(grid->map, kSize, grid->rows, grid->columns, 'x'));
    }
}

TEST_F(EntityRules, CollisionCountsCellsOutsideTheGridAsWalls) {
    useGrid({"...", "...", "..."});
    struct Case {
        const char* name;
        double x, y;
        const char* blocked;
    };
    // The world spans 0..3 on both axes. A left edge at -0.2 must count as outside, though plain
    // truncation toward zero would put it in column 0; the top edge at 3.1 has the same trap with
    // row 0. One corner pair outside blocks three directions, since the sides next to it each own
    // one of those corners.
    const Case cases[] = {
        {"inside", 1.25, 1.75, ""},
        {"left edge past column 0", -0.2, 1.75, "wsa"},
        {"right edge past the last column", 2.7, 1.75, "wsd"},
        {"top edge past row 0", 1.25, 3.1, "wda"},
        {"bottom edge below the world", 1.25, 0.3, "sda"},
        {"far outside", -40, 90, "wsda"},
    };
    for (const Case& c : cases) {
        ActorProbe actor(textures, c.x, c.y, textures.bullet);
        for (char direction : {'w', 's', 'd', 'a'}) {
            bool expected = std::string(c.blocked).find(direction) != std::string::npos;
            EXPECT_EQ(actor.collision(grid->map, kSize, grid->rows, grid->columns, direction),
                      expected)
                << c.name << " direction " << direction;
        }
    }
}

TEST_F(EntityRules, DestructorReleasesRemainingBullets) {
    // Run under the leak checker: three bullets left in the list must be freed with the actor.
    auto actor = std::make_unique<ActorProbe>(textures, 2, 5, textures.bullet);
    for (int shot = 0; shot < 3; ++shot) {
        // Restores the rest that the previous shot used up; otherwise only the first pass would
        // fire.
        actor->setRest(1);
        actor->shot(controlsWith({ALLEGRO_KEY_UP}), kSize);
    }
    // Confirms that there really are bullets left to release; with an empty list the destruction
    // below would show nothing.
    EXPECT_EQ(actor->getBullets().size(), 3u);
    actor.reset();
}

} // namespace
