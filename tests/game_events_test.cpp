// What a game frame tells the player: the events it reports for sound (shots, hits, deaths,
// lava underfoot, a mob's touch, a mob's only when it is on or near the screen), the player's
// bars over every actor and the line saying a game is lost once the player has fallen.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors/Player.h"
#include "actors/Skeleton.h"
#include "actors/Zombie.h"
#include "actors_support.h"
#include "app/App.h"
#include "world/Map.h"
#include "world/Overlay.h"
#include "world/WorldFrame.h"
#include "world/WorldTextures.h"

namespace {

const int kBox = 32;

// A generated world whose actors are the test's own, set where each case needs them. The
// world's textures are plain dark colours, so nothing in a frame is pure white but text.
class GameEventsTest : public testing::Test {
  protected:
    void SetUp() override {
        ensureAllegro();
        // In texture order: dirt, stone, water, sand, gravel, lava, player, zombie, skeleton,
        // bullet, bullet2.
        const int colours[11][3] = {{90, 60, 30},    {70, 70, 70},  {0, 0, 120},   {150, 130, 60},
                                    {100, 100, 90},  {160, 40, 0},  {200, 0, 200}, {0, 120, 0},
                                    {180, 180, 150}, {220, 220, 0}, {220, 0, 220}};
        textures = std::make_unique<WorldTextures>([&colours](WorldTextures::Texture i) {
            return TestTextures::solid(colours[i][0], colours[i][1], colours[i][2]);
        });
        screen = al_create_bitmap(64, 64);
        font = al_create_builtin_font();
        al_set_target_bitmap(screen);
    }
    void TearDown() override {
        for (Entity* actor : mine) {
            delete actor;
        }
        delete world;
        al_destroy_font(font);
        al_destroy_bitmap(screen);
        textures.reset();
    }

    void build(unsigned seed) {
        srand(seed);
        world = textures->newWorld(worldActors, kWindowWidth, kWindowHeight, kSize);
    }

    bool isGround(int column, int row) const {
        if (column < 0 || column >= 50 || row < 0 || row >= 50) {
            return false;
        }
        const Block* tile = world->tileAt(column, row);
        return tile->canWalk() && tile->getTexture() != textures->at(WorldTextures::LavaTexture);
    }

    // The top-left cell (column, row) of a columns x rows block of open ground, searched
    // from the middle of the world outwards; builds worlds from seed on until one has it.
    void groundBlock(int columns, int rows, int& column, int& row) {
        for (unsigned seed = 1;; seed++) {
            delete world;
            worldActors.clear();
            build(seed);
            for (int distance = 0; distance < 25; distance++) {
                for (int c = 25 - distance; c <= 25 + distance; c++) {
                    for (int r = 25 - distance; r <= 25 + distance; r++) {
                        bool open = true;
                        for (int i = 0; i < columns && open; i++) {
                            for (int j = 0; j < rows && open; j++) {
                                open = isGround(c + i, r + j);
                            }
                        }
                        if (open) {
                            column = c;
                            row = r;
                            return;
                        }
                    }
                }
            }
        }
    }

    // World coordinates of an actor standing in the middle of the cell.
    static double xIn(int column) { return column + 0.25; }
    static double yIn(int row) { return 50 - row - 0.25; }

    Player* addPlayer(int column, int row) {
        return adopt(new Player(textures->at(WorldTextures::PlayerTexture),
                                textures->at(WorldTextures::BulletTexture), 100, 3, 5, 10, 6, 10,
                                10, 20, xIn(column), yIn(row), kBox, kBox, kWindowWidth,
                                kWindowHeight));
    }
    Zombie* addZombie(int column, int row) {
        return adopt(new Zombie(textures->at(WorldTextures::ZombieTexture), nullptr, 20, 3.5, 5, 5,
                                5, 5, xIn(column), yIn(row), kBox, kBox, kWindowWidth,
                                kWindowHeight));
    }
    Skeleton* addSkeleton(int column, int row) {
        return adopt(new Skeleton(textures->at(WorldTextures::SkeletonTexture),
                                  textures->at(WorldTextures::Bullet2Texture), 15, 2.5, 2.5, 10, 5,
                                  10, xIn(column), yIn(row), kBox, kBox, kWindowWidth,
                                  kWindowHeight));
    }
    template <typename Actor> Actor* adopt(Actor* actor) {
        mine.push_back(actor);
        entity.push_back(actor);
        return actor;
    }

    // One frame of the test's actors with the camera on (xView, yView), by default on the
    // list's first actor.
    const FrameEvents& frame(ALLEGRO_KEYBOARD_STATE keys = {}, double dt = 1.0 / 60,
                             double xView = -1, double yView = -1) {
        if (xView < 0) {
            xView = entity.front()->getXPos();
            yView = entity.front()->getYPos();
        }
        world->displayMap(keys, font, entity, xView, yView, kWindowWidth / kSize,
                          kWindowHeight / kSize, dt, kWindowWidth, kWindowHeight);
        return world->getEvents();
    }

    // A camera height from which y lies far off the screen: the world's other half. (Across,
    // a screen of 30 tiles held at either edge still shows the middle of the world.)
    static double away(double y) { return y < 25 ? 45 : 5; }

    std::unique_ptr<WorldTextures> textures;
    ALLEGRO_BITMAP* screen = nullptr;
    ALLEGRO_FONT* font = nullptr;
    Map* world = nullptr;
    std::list<Entity*> worldActors;
    std::list<Entity*> entity;
    std::vector<Entity*> mine;
};

int total(const FrameEvents& e) {
    return e.playerShots + e.skeletonShots + e.mobHits + e.playerHits + e.zombieDeaths +
           e.skeletonDeaths + e.playerDeaths + e.lavaHisses + e.playerHurts;
}

TEST_F(GameEventsTest, EveryShotOfThePlayerIsReportedInTheFrameItIsFired) {
    int column, row;
    groundBlock(3, 3, column, row);
    Player* player = addPlayer(column + 1, row + 1);
    const ALLEGRO_KEYBOARD_STATE up = keyboardWith({ALLEGRO_KEY_UP});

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
    const ALLEGRO_KEYBOARD_STATE up = keyboardWith({ALLEGRO_KEY_UP});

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
    const ALLEGRO_KEYBOARD_STATE right = keyboardWith({ALLEGRO_KEY_D});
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

// The end of a game, judged by a frame whose player and number of mobs are the test's own.
class GameEndTest : public GameEventsTest {
  protected:
    void judgeWith(Player* player, int mobs) {
        hero = player;
        judge =
            std::make_unique<WorldFrame>(world->getGrid(), 50, 50, kSize,
                                         textures->at(WorldTextures::LavaTexture), player, mobs);
    }
    void play(ALLEGRO_KEYBOARD_STATE keys = {}) {
        judge->display(keys, font, entity, hero->getXPos(), hero->getYPos(), kWindowWidth / kSize,
                       kWindowHeight / kSize, kExactDt, kWindowWidth, kWindowHeight);
        frames++;
    }
    bool inList(const Entity* actor) const {
        return std::find(entity.begin(), entity.end(), actor) != entity.end();
    }
    // The player fires upwards until the mob has fallen.
    void fireUntilFallen(const Entity* mob) {
        const ALLEGRO_KEYBOARD_STATE up = keyboardWith({ALLEGRO_KEY_UP});
        for (int i = 0; i < 600 && inList(mob); i++) {
            play(up);
        }
        ASSERT_FALSE(inList(mob)) << "the player's bullets never felled the mob";
    }
    static std::string lostLine(int kills, int all) {
        char line[96];
        WorldFrame::formatLostMessage(line, sizeof line, kills, all);
        return line;
    }

    std::unique_ptr<WorldFrame> judge;
    Player* hero = nullptr;
    int frames = 0;
};

TEST_F(GameEndTest, TheGameEndsWithThePlayersFallOrTheLastMobsAndWaitsForEscape) {
    int column, row;
    groundBlock(7, 4, column, row);
    using Outcome = WorldFrame::Outcome;
    const struct Case {
        const char* name;
        int mobs;              // placed: the counter's second figure
        bool secondMob;        // a zombie six tiles to the side, which nobody shoots
        bool shootFirst;       // the player fires until the zombie above has fallen
        bool playerFalls;      // then the player is struck down
        bool takenFromTheList; // the mobs are taken off the list by hand
        Outcome outcome;
        int killed, playerKills;
        std::size_t actorsLeft;
    } cases[] = {
        {"the last mob falls", 1, false, true, false, false, Outcome::Won, 1, 1, 1},
        {"the player falls", 2, true, false, true, false, Outcome::Lost, 0, 0, 2},
        {"the player falls with one mob left", 2, true, true, true, false, Outcome::Lost, 1, 1, 1},
        {"one actor left by other means", 2, true, false, false, true, Outcome::Playing, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entity.clear();
        frames = 0;
        Player* player = addPlayer(column, row + 3);
        Zombie* above = addZombie(column, row);
        if (c.secondMob) {
            addZombie(column + 6, row + 3);
        }
        judgeWith(player, c.mobs);
        if (c.shootFirst) {
            fireUntilFallen(above);
        }
        if (c.playerFalls) {
            strikeDown(player);
            play();
            ASSERT_FALSE(inList(player));
        }
        if (c.takenFromTheList) {
            entity.assign({player});
            play();
        }
        EXPECT_EQ(judge->outcome(), c.outcome);
        EXPECT_EQ(judge->getKilled(), c.killed) << "the counter in the corner";
        EXPECT_EQ(judge->getPlayerKills(), c.playerKills);
        EXPECT_EQ(judge->getAll(), c.mobs);
        EXPECT_EQ(entity.size(), c.actorsLeft);

        std::vector<std::string> expected;
        if (c.outcome == Outcome::Lost) {
            expected = {lostLine(c.playerKills, c.mobs)};
        } else if (c.outcome == Outcome::Won) {
            expected =
                WorldFrame::victoryLines(c.killed, c.mobs, judge->getGameTime(), c.playerKills,
                                         player->getShotsFired(), judge->getPlayerHits());
            EXPECT_EQ(expected[0], "You won \xE2\x80\x94 1/1 defeated") << "the full counter";
            EXPECT_EQ(judge->getGameTime(), frames * kExactDt) << "every frame up to the win";
            EXPECT_GE(judge->getPlayerHits(), 4) << "a zombie takes four of the player's bullets";
            EXPECT_GE(player->getShotsFired(), judge->getPlayerHits());
        }
        EXPECT_EQ(judge->endingLines(), expected);

        // Nothing ends the game but Escape: it goes on saying how it ended, and a won game
        // stands still, its record and clock with it.
        const double x = player->getXPos(), y = player->getYPos();
        const double time = judge->getGameTime();
        const int shots = player->getShotsFired();
        for (int i = 0; i < 120; i++) {
            play(keyboardWith({ALLEGRO_KEY_D, ALLEGRO_KEY_UP}));
        }
        EXPECT_FALSE(App::returnsToMenu(1, keyboardWith({ALLEGRO_KEY_D, ALLEGRO_KEY_UP})));
        EXPECT_EQ(judge->outcome(), c.outcome) << "the end is decided once";
        EXPECT_EQ(judge->endingLines(), expected);
        if (c.outcome == Outcome::Won) {
            EXPECT_EQ(player->getXPos(), x);
            EXPECT_EQ(player->getYPos(), y);
            EXPECT_EQ(player->getShotsFired(), shots);
            EXPECT_EQ(judge->getGameTime(), time);
        } else if (c.outcome == Outcome::Playing) {
            EXPECT_GT(player->getXPos(), x) << "the game goes on";
        }
    }
}

// The application adds the world's name and the records to the ending: after the line of a lost
// game, before the last line of a won one; a game still going on says nothing.
TEST_F(GameEndTest, EndingSaysTheNotesItIsGiven) {
    int column, row;
    groundBlock(7, 4, column, row);
    const std::vector<std::string> notes = {"World 7", "New record"};
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        entity.clear();
        frames = 0;
        Player* player = addPlayer(column, row + 3);
        Zombie* above = addZombie(column, row);
        judgeWith(player, 1);
        judge->setEndNotes(notes);
        EXPECT_EQ(judge->endingLines(), std::vector<std::string>());
        if (won) {
            fireUntilFallen(above);
        } else {
            strikeDown(player);
            play();
        }
        std::vector<std::string> expected = {lostLine(0, 1), notes[0], notes[1]};
        if (won) {
            expected = WorldFrame::victoryLines(1, 1, judge->getGameTime(), 1,
                                                player->getShotsFired(), judge->getPlayerHits());
            expected.insert(expected.end() - 1, notes.begin(), notes.end());
            EXPECT_EQ(expected.back(), "Press Escape");
        }
        EXPECT_EQ(judge->endingLines(), expected);
    }
}

TEST_F(GameEndTest, MobsFelledBySkeletonFireCountInTheCornerButNotForThePlayer) {
    int column, row;
    groundBlock(5, 1, column, row);
    // The skeleton fires at the player through the zombie between them; the player never fires.
    Player* player = addPlayer(column, row);
    Zombie* zombie = addZombie(column + 2, row);
    addSkeleton(column + 4, row);
    judgeWith(player, 2);
    for (int i = 0; i < 900 && inList(zombie); i++) {
        play();
    }
    ASSERT_FALSE(inList(zombie)) << "the skeleton's bullets felled the zombie";
    ASSERT_TRUE(inList(player));
    EXPECT_EQ(judge->getKilled(), 1) << "the corner counts every fallen mob";
    EXPECT_EQ(judge->getPlayerKills(), 0);
    EXPECT_EQ(judge->getPlayerHits(), 0);

    strikeDown(player);
    play();
    EXPECT_EQ(judge->endingLines(), (std::vector<std::string>{lostLine(0, 2)}));
}

TEST(GameEndLines, SayTheOutcomeAndThePlayersRecord) {
    EXPECT_EQ(WorldFrame::victoryLines(50, 50, 205.9, 47, 312, 190),
              (std::vector<std::string>{"You won \xE2\x80\x94 50/50 defeated",
                                        "Time 3:25 \xC2\xB7 your kills 47",
                                        "Shots 312 \xC2\xB7 hits 190", "Press Escape"}));
    EXPECT_EQ(WorldFrame::victoryLines(3, 3, 59.99, 0, 0, 0)[1], "Time 0:59 \xC2\xB7 your kills 0");
    EXPECT_EQ(WorldFrame::victoryLines(1, 1, 3600, 1, 1, 1)[1], "Time 60:00 \xC2\xB7 your kills 1");
    EXPECT_EQ(WorldFrame::pausedLines(),
              (std::vector<std::string>{"Paused", "P to play on", "Escape for the menu"}));
    EXPECT_EQ(WorldFrame::pausedLines("Right Shift", "World 7"),
              (std::vector<std::string>{"Paused", "Right Shift to play on", "Escape for the menu",
                                        "World 7"}));
}

// The world's own game: two runs of one seed, one of them paused half-way.
class GamePauseTest : public GameEventsTest {
  protected:
    struct State {
        std::vector<double> values;
        bool operator==(const State& other) const { return values == other.values; }
    };
    // Where every actor and bullet stands and what every actor has left.
    State state() const {
        State s;
        for (const Entity* actor : worldActors) {
            s.values.insert(s.values.end(), {actor->getXPos(), actor->getYPos(), actor->getHealth(),
                                             (double)actor->getShotsFired()});
            for (const Bullet* bullet : actor->getBullets()) {
                s.values.insert(s.values.end(), {bullet->getXPos(), bullet->getYPos()});
            }
        }
        const Player* player = dynamic_cast<const Player*>(worldActors.front());
        s.values.insert(s.values.end(), {player->getStamina(), player->getCapacity(),
                                         world->frame().getGameTime(), (double)world->getKilled()});
        return s;
    }
    void play(const ALLEGRO_KEYBOARD_STATE& keys) {
        const Entity* player = worldActors.front();
        world->displayMap(keys, font, worldActors, player->getXPos(), player->getYPos(),
                          kWindowWidth / kSize, kWindowHeight / kSize, kExactDt, kWindowWidth,
                          kWindowHeight);
    }
    void pausedFrame() {
        const Entity* player = worldActors.front();
        world->frame().displayPaused(font, worldActors, player->getXPos(), player->getYPos(),
                                     kWindowWidth / kSize, kWindowHeight / kSize, kWindowWidth,
                                     kWindowHeight);
    }
    // 40 frames sprinting right and firing up, an optional pause, and 40 more.
    State run(bool withPause) {
        delete world;
        world = nullptr;
        worldActors.clear();
        build(3);
        const ALLEGRO_KEYBOARD_STATE keys =
            keyboardWith({ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_D, ALLEGRO_KEY_UP});
        for (int i = 0; i < 40; i++) {
            play(keys);
        }
        if (withPause) {
            const State before = state();
            for (int i = 0; i < 30; i++) {
                pausedFrame();
                EXPECT_EQ(total(world->getEvents()), 0) << "a paused frame makes no sound";
            }
            EXPECT_TRUE(state() == before) << "nothing moved and no time passed while paused";
        }
        for (int i = 0; i < 40; i++) {
            play(keys);
        }
        return state();
    }
};

TEST_F(GamePauseTest, APauseMovesNothingCountsNoTimeAndTakesNothingFromThePlayer) {
    const State straight = run(false);
    const State paused = run(true);
    EXPECT_EQ(paused.values.size(), straight.values.size());
    EXPECT_TRUE(paused == straight) << "the game after a pause is the game without it";
    EXPECT_EQ(world->frame().getGameTime(), 80 * kExactDt);
}

TEST(GameLostMessage, SaysTheGameIsLostWithTheCounter) {
    char line[96];
    WorldFrame::formatLostMessage(line, sizeof line, 3, 50);
    EXPECT_STREQ(line, "You fell \xE2\x80\x94 3/50 defeated. Press Escape");
    WorldFrame::formatLostMessage(line, sizeof line, 50, 50);
    EXPECT_STREQ(line, "You fell \xE2\x80\x94 50/50 defeated. Press Escape");
}

// Frames of the world's own game on a real screen-sized bitmap with the game font.
class GameLostTest : public GameEventsTest {
  protected:
    void SetUp() override {
        GameEventsTest::SetUp();
        gameFont = al_load_ttf_font("assets/fonts/ALGER.TTF", 30, 0);
        ASSERT_NE(gameFont, nullptr);
        big = al_create_bitmap(kWidth, kHeight);
        al_set_target_bitmap(big);
    }
    void TearDown() override {
        al_set_target_bitmap(screen);
        al_destroy_bitmap(big);
        if (gameFont) {
            al_destroy_font(gameFont);
        }
        GameEventsTest::TearDown();
    }

    void gameFrame() {
        const Entity* player = character;
        world->displayMap({}, gameFont, worldActors, player->getXPos(), player->getYPos(),
                          kWidth / kSize, kHeight / kSize, 1.0 / 60, kWidth, kHeight);
    }

    // (left, top, right, bottom) of the pure white pixels, or all -1 when there are none.
    std::vector<int> whiteExtent() {
        std::vector<int> box{-1, -1, -1, -1};
        ALLEGRO_LOCKED_REGION* region =
            al_lock_bitmap(big, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
        for (int y = 0; y < kHeight; y++) {
            const unsigned char* row = (const unsigned char*)region->data + y * region->pitch;
            for (int x = 0; x < kWidth; x++) {
                const unsigned char* pixel = row + 4 * x;
                if (pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) {
                    if (box[0] < 0) {
                        box = {x, y, x, y};
                    }
                    box[0] = std::min(box[0], x);
                    box[2] = std::max(box[2], x);
                    box[3] = y;
                }
            }
        }
        al_unlock_bitmap(big);
        return box;
    }

    static const int kWidth = 1024;
    static const int kHeight = 768;
    ALLEGRO_FONT* gameFont = nullptr;
    ALLEGRO_BITMAP* big = nullptr;
    Entity* character = nullptr;
};

TEST_F(GameLostTest, TheLineAppearsCentredOnceThePlayerHasFallenAndStays) {
    build(5);
    character = worldActors.front();
    ASSERT_GT(al_get_glyph_width(gameFont, 0x2014), 0) << "the game font has the em dash";

    for (int i = 0; i < 3; i++) {
        gameFrame();
        EXPECT_FALSE(world->frame().playerFell(worldActors));
        EXPECT_EQ(whiteExtent()[0], -1) << "no line while the player lives, frame " << i;
    }
    // Two mobs down, then the player.
    strikeDown(*std::next(worldActors.begin(), 3));
    gameFrame();
    strikeDown(*std::next(worldActors.begin(), 7));
    gameFrame();
    ASSERT_EQ(world->getKilled(), 2);
    strikeDown(character);
    gameFrame();
    ASSERT_TRUE(world->frame().playerFell(worldActors));

    // The two mobs fell to no bullet of the player's: the line counts none of them.
    EXPECT_EQ(world->frame().getPlayerKills(), 0);
    char line[96];
    WorldFrame::formatLostMessage(line, sizeof line, 0, 50);
    const int textWidth = al_get_text_width(gameFont, line);
    for (int i = 0; i < 3; i++) {
        if (i > 0) {
            gameFrame();
        }
        SCOPED_TRACE(testing::Message() << "frame " << i << " after the fall");
        const std::vector<int> box = whiteExtent();
        ASSERT_GE(box[0], 0) << "the line is drawn";
        EXPECT_NEAR((box[0] + box[2]) / 2.0, kWidth / 2.0, 3);
        EXPECT_NEAR((box[1] + box[3]) / 2.0, kHeight / 2.0, 12);
        EXPECT_NEAR(box[2] - box[0] + 1, textWidth, 6) << "as wide as the line of text";
        EXPECT_LT(box[3] - box[1], 40) << "one line";
    }
    EXPECT_EQ(world->getKilled(), 2) << "the player's fall is not a kill";
}

TEST(GameOverlay, EveryEndingFitsAnyAllowedWindowAndStaysReadable) {
    ensureAllegro();
    ALLEGRO_FONT* gameFont = al_load_ttf_font("assets/fonts/ALGER.TTF", 30, 0);
    ASSERT_NE(gameFont, nullptr);
    char lost[96];
    WorldFrame::formatLostMessage(lost, sizeof lost, 50, 50);
    const struct {
        std::vector<std::string> lines;
        double middle;
    } overlays[] = {
        {{lost}, 0.5},
        {WorldFrame::victoryLines(50, 50, 3599, 50, 99999, 99999), 0.5},
        {WorldFrame::pausedLines("Right Shift", "World 4294967295"), WorldFrame::pausedBandMiddle}};
    const int sizes[][2] = {{320, 240}, {400, 600}, {1024, 768}, {1920, 1080}};
    for (const auto& size : sizes) {
        const int width = size[0], height = size[1];
        ALLEGRO_BITMAP* screen = al_create_bitmap(width, height);
        al_set_target_bitmap(screen);
        for (const auto& overlay : overlays) {
            const std::vector<std::string>& lines = overlay.lines;
            SCOPED_TRACE(testing::Message() << width << "x" << height << ": " << lines[0]);
            al_clear_to_color(al_map_rgb(0, 0, 0));
            Overlay::draw(gameFont, lines, width, height, overlay.middle);
            // The white text's extent: inside the screen, with room on every side.
            int left = width, right = -1, top = height, bottom = -1;
            for (int y = 0; y < height; y++) {
                for (int x = 0; x < width; x++) {
                    unsigned char r, g, b;
                    al_unmap_rgb(al_get_pixel(screen, x, y), &r, &g, &b);
                    if (r > 200 && g > 200 && b > 200) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            }
            ASSERT_GE(right, 0) << "the words are drawn";
            EXPECT_GE(left, 4);
            EXPECT_LE(right, width - 5);
            EXPECT_GE(top, 4);
            EXPECT_LE(bottom, height - 5);
            // Readable: a line of text at least 12 pixels high (the font's own line is 35).
            const double lineHeight = (bottom - top + 1.0) / lines.size();
            EXPECT_GE(lineHeight, 12) << "lines of " << lineHeight << " pixels";
        }
        al_set_target_bitmap(nullptr);
        al_destroy_bitmap(screen);
    }
    al_destroy_font(gameFont);
}

TEST(GameOverlay, ABandShrinksOnlyWhenItDoesNotFit) {
    EXPECT_EQ(Overlay::fitScale(600, 100, 1920, 1080), 1.0);
    EXPECT_DOUBLE_EQ(Overlay::fitScale(920, 100, 1000, 1000), 1.0);
    EXPECT_DOUBLE_EQ(Overlay::fitScale(1840, 100, 1000, 1000), 0.5);
    EXPECT_DOUBLE_EQ(Overlay::fitScale(100, 920, 1000, 500), 0.5) << "too high";
    EXPECT_DOUBLE_EQ(Overlay::fitScale(100, 920, 1000, 1000, 0.25), 0.5) << "a quarter down";
}

} // namespace
