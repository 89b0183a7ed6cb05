// What a game frame reports for sound: shots, hits, deaths, lava underfoot and a mob's touch,
// each as often as it should be heard, and a mob's only when it is on or near the screen; and
// the player's bars drawn over every actor.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors/Player.h"
#include "actors/Skeleton.h"
#include "actors/Zombie.h"
#include "actors_support.h"
#include "world/Map.h"
#include "world/WorldFrame.h"
#include "world/WorldTextures.h"
#include "world_frame_support.h"

namespace {

class GameEventsTest : public WorldFrameTest {};

TEST_F(GameEventsTest, EveryShotOfThePlayerIsReportedInTheFrameItIsFired) {
    int column, row;
    groundBlock(3, 3, column, row);
    Player* player = addPlayer(column + 1, row + 1);
    const Controls up = controlsWith({ALLEGRO_KEY_UP});

    EXPECT_EQ(frame(up).playerShots, 1) << "the first frame with an arrow down fires";
    int reported = 1;
    for (int i = 0; i < 60; i++) {
        const int before = player->getShotsFired();
        const int shots = frame(up).playerShots;
        EXPECT_EQ(shots, player->getShotsFired() - before) << "frame " << i;
        reported += shots;
    }
    EXPECT_EQ(reported, player->getShotsFired());
    EXPECT_GT(reported, 3);
    EXPECT_EQ(frame().playerShots, 0) << "no arrow, no shot";
}

TEST_F(GameEventsTest, ASkeletonsShotIsHeardOnlyNearTheScreen) {
    int column, row;
    groundBlock(5, 1, column, row);
    addPlayer(column, row);
    Skeleton* skeleton = addSkeleton(column + 4, row);

    // Three tiles from the player it sees and fires at once.
    const FrameEvents& seen = frame();
    ASSERT_EQ(skeleton->getShotsFired(), 1);
    EXPECT_EQ(seen.skeletonShots, 1);
    EXPECT_EQ(seen.playerShots, 0);

    // The same shot with the camera far away is not heard.
    for (int i = 0; i < 120 && skeleton->getShotsFired() == 1; i++) {
        const FrameEvents& far =
            frame({}, 1.0 / 60, skeleton->getXPos(), away(skeleton->getYPos()));
        EXPECT_EQ(far.skeletonShots, 0);
    }
    EXPECT_GT(skeleton->getShotsFired(), 1) << "it fired again while the camera looked away";
}

TEST_F(GameEventsTest, AMobsHitIsReportedWithTheDamageAndOnlyNearTheScreen) {
    int column, row;
    groundBlock(1, 4, column, row);
    addPlayer(column, row + 3);
    Zombie* zombie = addZombie(column, row);
    const Controls up = controlsWith({ALLEGRO_KEY_UP});

    int hits = 0;
    for (int i = 0; i < 120 && hits < 2; i++) {
        const double health = zombie->getHealth();
        const int reported = frame(up).mobHits;
        EXPECT_EQ(reported, zombie->getHealth() < health ? 1 : 0) << "frame " << i;
        hits += reported;
    }
    ASSERT_EQ(hits, 2) << "the player's bullets reach the zombie above";

    // Out of sight of the camera, hits go on but are not heard.
    int unheard = 0;
    for (int i = 0; i < 120 && zombie->getHealth() > 5; i++) {
        const double health = zombie->getHealth();
        const FrameEvents& far = frame(up, 1.0 / 60, zombie->getXPos(), away(zombie->getYPos()));
        EXPECT_EQ(far.mobHits, 0);
        unheard += zombie->getHealth() < health;
    }
    EXPECT_GT(unheard, 0);
}

TEST_F(GameEventsTest, ABulletOnThePlayerIsAHitButTouchingAMobIsNot) {
    int column, row;
    groundBlock(5, 1, column, row);
    Player* player = addPlayer(column, row);
    addSkeleton(column + 4, row);

    int hits = 0;
    for (int i = 0; i < 240 && hits < 2; i++) {
        const double health = player->getHealth();
        const int reported = frame().playerHits;
        // A skeleton's bullet takes 2.5; contact costs 0.125 a frame and is no hit.
        EXPECT_EQ(reported, health - player->getHealth() >= 2.5 ? 1 : 0) << "frame " << i;
        hits += reported;
    }
    EXPECT_EQ(hits, 2);
}

TEST_F(GameEventsTest, DeathsAreReportedByKindAndAMobsOnlyNearTheScreen) {
    int column, row;
    groundBlock(7, 1, column, row);
    struct Case {
        const char* kind;
        bool cameraNear;
        int FrameEvents::*expected; // null: nothing is heard
    } cases[] = {
        {"zombie", true, &FrameEvents::zombieDeaths},
        {"skeleton", true, &FrameEvents::skeletonDeaths},
        {"player", true, &FrameEvents::playerDeaths},
        {"zombie", false, nullptr},
        {"skeleton", false, nullptr},
        {"player", false, &FrameEvents::playerDeaths}, // the player is always heard
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.cameraNear ? " near" : " far"));
        entity.clear();
        Entity* player = addPlayer(column, row);
        // Six tiles away the mob does not see the player, so nobody fires.
        Entity* mob = std::string(c.kind) == "skeleton" ? (Entity*)addSkeleton(column + 6, row)
                                                        : (Entity*)addZombie(column + 6, row);
        Entity* victim = std::string(c.kind) == "player" ? player : mob;
        strikeDown(victim);
        const double xView = victim->getXPos();
        const double yView = c.cameraNear ? victim->getYPos() : away(victim->getYPos());
        const FrameEvents events = frame({}, 1.0 / 60, xView, yView);
        ASSERT_EQ(std::find(entity.begin(), entity.end(), victim), entity.end()) << "removed";
        EXPECT_EQ(total(events), c.expected ? 1 : 0);
        if (c.expected) {
            EXPECT_EQ(events.*(c.expected), 1);
        }
    }
}

TEST_F(GameEventsTest, LavaHissesWhenThePlayerStepsOntoItAndEverySecondWhileOnIt) {
    // A lava tile with open ground to its left.
    int lavaColumn = -1, lavaRow = -1;
    for (unsigned seed = 1; lavaColumn < 0; seed++) {
        delete world;
        worldActors.clear();
        build(seed);
        for (int c = 2; c < 48 && lavaColumn < 0; c++) {
            for (int r = 2; r < 48 && lavaColumn < 0; r++) {
                if (world->tileAt(c, r)->getTexture() == textures->at(WorldTextures::LavaTexture) &&
                    isGround(c - 1, r) && isGround(c - 2, r)) {
                    lavaColumn = c;
                    lavaRow = r;
                }
            }
        }
    }
    Player* player = addPlayer(lavaColumn - 2, lavaRow);
    const Controls right = controlsWith({ALLEGRO_KEY_D});
    Block*** grid = world->getGrid();
    auto onLava = [&] {
        const Block* tile = player->tileUnderCentre(grid, kSize, 50, 50);
        return tile != nullptr && tile->getTexture() == textures->at(WorldTextures::LavaTexture);
    };

    // Walking right: no hiss on the ground, one in the frame the player steps onto lava.
    int frames = 0;
    while (!onLava()) {
        ASSERT_LT(++frames, 200) << "the player never reached the lava";
        const int hisses = frame(right, kExactDt).lavaHisses;
        EXPECT_EQ(hisses, onLava() ? 1 : 0) << "frame " << frames;
    }

    // Standing on it: again after each whole second, never in between.
    std::vector<int> hissFrames;
    for (int i = 1; i <= 3 * 64; i++) {
        ASSERT_TRUE(onLava());
        if (frame({}, kExactDt).lavaHisses) {
            hissFrames.push_back(i);
        }
    }
    EXPECT_EQ(hissFrames, (std::vector<int>{64, 128, 192}));
}

TEST_F(GameEventsTest, ATouchHurtsAudiblyAtOnceAndThenTwiceASecondNeverMore) {
    int column, row;
    groundBlock(3, 1, column, row);
    Player* player = addPlayer(column + 1, row);
    // 0.05 tile to the right of the player's box: touching, and it stays there.
    Zombie* zombie = adopt(new Zombie(textures->at(WorldTextures::ZombieTexture), nullptr, 20, 3.5,
                                      5, 5, 5, 5, player->getXPos() + 0.55, player->getYPos(), kBox,
                                      kBox, kWindowWidth, kWindowHeight));

    // A long touch: heard in its first frame, then every half second (32 frames of 1/64 s).
    std::vector<int> hurtFrames;
    for (int i = 1; i <= 3 * 64; i++) {
        const double health = player->getHealth();
        const FrameEvents& events = frame({}, kExactDt);
        ASSERT_LT(player->getHealth(), health) << "the touch costs health, frame " << i;
        if (events.playerHurts) {
            EXPECT_EQ(events.playerHurts, 1);
            hurtFrames.push_back(i);
        }
    }
    EXPECT_EQ(hurtFrames, (std::vector<int>{1, 33, 65, 97, 129, 161}));

    // Nobody touching: silence, and after a quiet half second the next touch is heard at once.
    entity.remove(zombie);
    for (int i = 0; i < 64; i++) {
        EXPECT_EQ(frame({}, kExactDt).playerHurts, 0);
    }
    entity.push_back(zombie);
    EXPECT_EQ(frame({}, kExactDt).playerHurts, 1);

    // A touch that comes and goes every frame is still a pulse, not a buzz.
    hurtFrames.clear();
    for (int i = 1; i <= 2 * 64; i++) {
        if (i % 2) {
            entity.remove(zombie);
        } else {
            entity.push_back(zombie);
        }
        if (frame({}, kExactDt).playerHurts) {
            hurtFrames.push_back(i);
        }
    }
    EXPECT_EQ(hurtFrames, (std::vector<int>{32, 64, 96, 128}));
}

TEST_F(GameEventsTest, EveryMobWithThePlayerWithinSightIsCountedForTheMusic) {
    int column, row;
    groundBlock(20, 1, column, row);
    Player* player = addPlayer(column + 1, row);
    EXPECT_EQ(frame().mobsSeeingPlayer, 0) << "no mob at all";
    // A zombie 3 tiles away and a skeleton 4 see the player; a zombie 12 tiles away does not.
    const double x = player->getXPos(), y = player->getYPos();
    adopt(new Zombie(textures->at(WorldTextures::ZombieTexture), nullptr, 20, 0, 5, 5, 5, 5, x + 3,
                     y, kBox, kBox, kWindowWidth, kWindowHeight));
    adopt(new Skeleton(textures->at(WorldTextures::SkeletonTexture), nullptr, 20, 0, 5, 5, 5, 5,
                       x + 4, y, kBox, kBox, kWindowWidth, kWindowHeight));
    Zombie* far = adopt(new Zombie(textures->at(WorldTextures::ZombieTexture), nullptr, 20, 0, 5, 5,
                                   5, 5, x + 12, y, kBox, kBox, kWindowWidth, kWindowHeight));
    EXPECT_EQ(frame().mobsSeeingPlayer, 2);
    entity.remove(far);
    EXPECT_EQ(frame().mobsSeeingPlayer, 2);
    entity.push_back(far);
    // Counting what the mobs saw changes nothing they do: the far one stands where it stood.
    EXPECT_EQ(far->getXPos(), x + 12);
}

TEST_F(GameEventsTest, SkeletonsShotsAreHeardAtMostThreeTimesASecondAllTogether) {
    int column, row;
    groundBlock(7, 3, column, row);
    // A player that outlives the volleys of three skeletons around it.
    Player* player =
        adopt(new Player(textures->at(WorldTextures::PlayerTexture),
                         textures->at(WorldTextures::BulletTexture), 1e6, 3, 5, 10, 6, 10, 10, 20,
                         xIn(column + 3), yIn(row + 1), kBox, kBox, kWindowWidth, kWindowHeight));
    std::vector<Skeleton*> skeletons{addSkeleton(column, row), addSkeleton(column + 6, row),
                                     addSkeleton(column + 3, row + 2)};

    std::vector<int> heardFrames;
    for (int i = 1; i <= 3 * 64; i++) {
        const FrameEvents& events = frame({}, kExactDt);
        EXPECT_LE(events.skeletonShots, 1) << "frame " << i;
        if (events.skeletonShots) {
            heardFrames.push_back(i);
        }
    }
    int fired = 0;
    for (const Skeleton* skeleton : skeletons) {
        fired += skeleton->getShotsFired();
    }
    ASSERT_GT(fired, 3 * 3 * 3) << "the skeletons fire more than three times a second together";
    ASSERT_GT(player->getHealth(), 0);
    ASSERT_FALSE(heardFrames.empty());
    EXPECT_EQ(heardFrames.front(), 1) << "the first shot is heard at once";
    for (size_t i = 1; i < heardFrames.size(); i++) {
        EXPECT_GE((heardFrames[i] - heardFrames[i - 1]) * kExactDt, 1.0 / 3)
            << "frames " << heardFrames[i - 1] << " and " << heardFrames[i];
    }
    EXPECT_GE(heardFrames.size(), 8u) << "still heard while they fire";
}

TEST_F(GameEventsTest, MobsAreHeardOnTheScreenAndUpToTwoTilesBeyondIt) {
    build(1);
    // The camera on (25.25, 24.75) of a 1920 x 1080 screen shows x from 10.5 to 40.5 and
    // y from 16.0625 to 32.9375 (top-left corners of the boxes on the screen's edges).
    const Camera camera =
        world->frame().placeCamera(25.25, 24.75, 30, 16.875, kWindowWidth, kWindowHeight);
    struct Case {
        double x, y;
        bool heard;
    } cases[] = {
        {25, 25, true},    {10.5, 25, true},  {8.6, 25, true},   {8.4, 25, false},
        {40.5, 25, true},  {42.4, 25, true},  {42.6, 25, false}, {25, 32.9, true},
        {25, 34.8, true},  {25, 35.1, false}, {25, 16.1, true},  {25, 14.2, true},
        {25, 13.9, false}, {8.6, 34.8, true}, {5, 45, false},    {45, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(world->frame().nearScreen(c.x, c.y, camera, kWindowWidth, kWindowHeight), c.heard)
            << c.x << ", " << c.y;
    }
}

// A mob standing right below the player, where its sprite covers the player's panel of bars,
// on a screen of the window size the actors know.
TEST_F(GameEventsTest, ThePlayersBarsAreDrawnOverAMobStandingOnThem) {
    int column, row;
    groundBlock(1, 3, column, row);
    Player* player = addPlayer(column, row + 1);
    adopt(new Zombie(textures->at(WorldTextures::ZombieTexture), nullptr, 20, 3.5, 5, 5, 5, 5,
                     player->getXPos(), player->getYPos() - 0.5 - 0.001, kBox, kBox, kWindowWidth,
                     kWindowHeight));
    ALLEGRO_BITMAP* window = al_create_bitmap(kWindowWidth, kWindowHeight);
    ASSERT_NE(window, nullptr);
    al_set_target_bitmap(window);
    frame({}, kExactDt);
    al_set_target_bitmap(screen);

    auto colour = [window](int x, int y) {
        unsigned char r, g, b;
        al_unmap_rgb(al_get_pixel(window, x, y), &r, &g, &b);
        return std::vector<int>{r, g, b};
    };
    // The camera follows the player: its sprite is in the middle of the window. (The world's
    // own player is not in the test's list, so the frame also says the game is lost, in a band
    // a few pixels high across the middle of the window; the probes keep clear of it.)
    const int left = (kWindowWidth - kBox) / 2;
    const int top = (kWindowHeight - kBox) / 2;
    const std::vector<int> zombieGreen{0, 120, 0};
    ASSERT_EQ(colour(left + 16, top + 2), (std::vector<int>{200, 0, 200})) << "the player";
    ASSERT_EQ(colour(left + 16, top + kBox + 20), zombieGreen) << "the zombie below it";
    for (int x : {left + 1, left + 16, left + 30}) {
        EXPECT_EQ(colour(x, top + kBox + 5), (std::vector<int>{255, 0, 0})) << "health, x " << x;
        EXPECT_EQ(colour(x, top + kBox + 9), (std::vector<int>{0, 255, 0})) << "stamina, x " << x;
        EXPECT_EQ(colour(x, top + kBox + 13), (std::vector<int>{0, 0, 255})) << "magazine, x " << x;
    }
    al_destroy_bitmap(window);
}

} // namespace
