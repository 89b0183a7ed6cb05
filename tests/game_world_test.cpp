// A game's world: placing the player and the mobs, the camera, the tiles drawn each frame,
// and the actor pass with its hits, deaths and kill counter.

#include <array>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CameraSpots.h"
#include "ReferenceWorld.h"
#include "TestSupport.h"
#include "actors/Player.h"
#include "actors/Skeleton.h"
#include "actors/Zombie.h"
#include "app/App.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

namespace {

// With 64-pixel tiles this screen shows 30 by 16.875 tiles, so the 50-tile world (3200 pixels a
// side) is larger than the screen on both axes.
const int kScreenWidth = 1920;
const int kScreenHeight = 1080;

// Tells an actor's kind by its dynamic type, in the words that PlacedActor's kind is compared
// with. A null pointer, or an Entity of another class, gives "unknown".
std::string kindOf(const Entity* actor) {
    if (dynamic_cast<const Player*>(actor)) {
        return "player";
    }
    if (dynamic_cast<const Zombie*>(actor)) {
        return "zombie";
    }
    if (dynamic_cast<const Skeleton*>(actor)) {
        return "skeleton";
    }
    return "unknown";
}

// Holds one game at a time for a test. A test calls build() first, since world and character are
// null until then, then changes actors and calls frame() to see what one step of the game does
// with them.
class GameWorldTest : public testing::Test {
  protected:
    void SetUp() override {
        // Allegro has to run before any texture, bitmap or font is made. The target comes last
        // because drawing calls go to whichever bitmap is the current target.
        ensureAllegro();
        textures = std::make_unique<WorldTextures>();
        screen = al_create_bitmap(64, 64);
        font = al_create_builtin_font();
        al_set_target_bitmap(screen);
    }
    void TearDown() override {
        // The world goes before the textures it was made from. Deleting a null world is harmless,
        // so a test that builds none ends the same way.
        delete world;
        al_destroy_font(font);
        al_destroy_bitmap(screen);
        textures.reset();
    }

    // Starts a new game and may be called many times in one test, as the loops over seeds do. The
    // list holds plain pointers, so it is emptied along with the old world: nothing of the last
    // game may be left in it when front() is taken as the new player.
    void build(unsigned seed) {
        delete world;
        entity.clear();
        world = textures->newWorld(seed, entity, kScreenWidth, kScreenHeight);
        character = entity.front();
    }

    // Plays one frame of 1/60 second with no key down. The camera is given the position of
    // character and not of the list's front, so it goes on working after the player has been
    // removed from the list.
    void frame() {
        world->displayMap(Controls{}, font, entity, character->getXPos(), character->getYPos(),
                          kScreenWidth / 64.0, kScreenHeight / 64.0, 1.0 / 60, kScreenWidth,
                          kScreenHeight);
    }

    // Walks the list from its front: in a new game 0 is the player and 1 to 50 are the mobs. The
    // index must be below entity.size(), and it names a different actor once one before it has
    // been removed.
    Entity* actorAt(int index) const {
        auto it = entity.begin();
        std::advance(it, index);
        return *it;
    }

    // A copy of the positions in list order, to compare frames with. After a removal every later
    // actor sits one index lower than in an earlier copy.
    std::vector<std::pair<double, double>> positions() const {
        std::vector<std::pair<double, double>> where;
        for (const Entity* actor : entity) {
            where.emplace_back(actor->getXPos(), actor->getYPos());
        }
        return where;
    }

    // Held by pointer so that the textures are made in SetUp, once Allegro runs, and not when the
    // fixture is constructed.
    std::unique_ptr<WorldTextures> textures;
    // Far smaller than the 1920x1080 the frames are laid out for. Allegro clips what falls
    // outside, and tests on this bitmap look at the game's state and not at pixels.
    ALLEGRO_BITMAP* screen = nullptr;
    ALLEGRO_FONT* font = nullptr;
    Map* world = nullptr;
    std::list<Entity*> entity;
    // The player of the latest build. It is not reset when the player dies, so tests can still
    // read the dead player's position.
    Entity* character = nullptr;
};

// The expected actors are worked out separately from the reference grid of the same seed, then
// compared in list order, so a change in the order of placing fails as surely as a change of
// place.
TEST_F(GameWorldTest, EverySeedPlacesThePlayerAndFiftyMobsAsTheRulesDescribe) {
    for (unsigned seed = 1; seed <= 200; seed++) {
        build(seed);
        std::vector<PlacedActor> expected = placeActors(ReferenceWorld(seed).grid);
        ASSERT_EQ(entity.size(), expected.size()) << "seed " << seed;
        int index = 0;
        for (const Entity* actor : entity) {
            // The index moves on here, so the messages below count from one: the player is
            // reported as actor 1.
            const PlacedActor& want = expected[index++];
            ASSERT_EQ(kindOf(actor), want.kind) << "seed " << seed << " actor " << index;
            ASSERT_DOUBLE_EQ(actor->getXPos(), want.x) << "seed " << seed << " actor " << index;
            ASSERT_DOUBLE_EQ(actor->getYPos(), want.y) << "seed " << seed << " actor " << index;
        }
        EXPECT_EQ(world->getAll(), 50);
        EXPECT_EQ(world->getKilled(), 0);
    }
}

TEST_F(GameWorldTest, NoActorStartsOnStoneOrLavaNorAMobInThePlayersBands) {
    for (unsigned seed = 1; seed <= 200; seed++) {
        build(seed);
        ASSERT_EQ(kindOf(entity.front()), "player");
        const int playerColumn = (int)character->getXPos();
        // A quarter tile is added to get from an actor's y to the top edge of its cell: 24.75
        // gives 25. World y grows upwards and rows count downwards, so that cell is in row 50 - 25
        // = 25.
        const int playerTop = (int)(character->getYPos() + 0.25);
        for (const Entity* actor : entity) {
            const int column = (int)actor->getXPos();
            const int top = (int)(actor->getYPos() + 0.25);
            const Block* tile = world->tileAt(column, 50 - top);
            ASSERT_TRUE(tile->canWalk()) << "seed " << seed;
            // Lava is recognised by its texture, as a check of its own beside canWalk().
            ASSERT_NE(tile->getTexture(), textures->at(WorldTextures::LavaTexture))
                << "lava, seed " << seed;
            if (actor != character) {
                // Both distances must reach 5. A mob far away along the player's row would still
                // break the rule.
                ASSERT_GE(std::abs(column - playerColumn), 5) << "seed " << seed;
                ASSERT_GE(std::abs(top - playerTop), 5) << "seed " << seed;
            }
        }
    }
}

// Compares a game of fewer mobs with the full game of the same seed, actor by actor. It holds only
// while the number of mobs changes neither the terrain nor the random numbers drawn for the mobs
// placed first.
TEST_F(GameWorldTest, AShorterGamePlacesTheFirstMobsOfTheSameWorld) {
    for (unsigned seed = 1; seed <= 40; seed++) {
        build(seed);
        // Copied to a vector because the loop below looks actors up by index, which a list can't
        // do directly.
        std::vector<Entity*> whole(entity.begin(), entity.end());
        for (int mobs : {1, 2, 17, 49, 50}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << mobs << " mobs");
            std::list<Entity*> shorter;
            std::unique_ptr<Map> small(
                textures->newWorld(seed, shorter, kScreenWidth, kScreenHeight, 64, mobs));
            for (int column = 0; column < 50; column++) {
                for (int row = 0; row < 50; row++) {
                    ASSERT_EQ(small->tileAt(column, row)->getTexture(),
                              world->tileAt(column, row)->getTexture())
                        << "the same terrain, at " << column << ", " << row;
                }
            }
            // One more than the mobs, for the player at the front.
            ASSERT_EQ(shorter.size(), (std::size_t)mobs + 1);
            int index = 0;
            for (const Entity* actor : shorter) {
                ASSERT_EQ(kindOf(actor), kindOf(whole[index])) << "actor " << index;
                // Exact equality is meant: both games should reach the coordinate by the same
                // arithmetic, so no tolerance is needed.
                ASSERT_EQ(actor->getXPos(), whole[index]->getXPos()) << "actor " << index;
                ASSERT_EQ(actor->getYPos(), whole[index]->getYPos()) << "actor " << index;
                index++;
            }
            EXPECT_EQ(small->getAll(), mobs) << "the counter counts the mobs of this game";
        }
    }
}

// The player stands at (10, 30), and a cell passes only if it is at least 5 away on both axes, on
// either side. (5, 25) is 5 and 5 away and passes; (6, 25) is 4 away across and is refused, though
// its y is far enough.
TEST(MobPlacement, CellsInThePlayersRowOrColumnBandAreRefused) {
    struct Case {
        double x, y;
        bool allowed;
    } cases[] = {
        {40, 32, false},                 // y differs by 2
        {14, 45, false},                 // the column differs by 4
        {40, 35, true},  {15, 35, true}, // exactly 5 on both axes passes
        {5, 25, true},   {6, 25, false}, {10, 30, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Map::outsidePlayerBands(c.x, c.y, 10, 30), c.allowed) << c.x << ", " << c.y;
    }
}

// The following camera centres the sprite, a quarter tile right of and below the actor's position.
// For x 25.25 that is 960 - 25.25 * 64 - 16 = -672; for y 24.75 it is 540 - 25.25 * 64 - 16 =
// -1092. At 25.3 the result -675.2 is cut to -675. Held values are 0 at the left, 1920 - 3200 =
// -1280 at the right, -16 at the top and 1080 - 3200 = -2120 at the bottom.
TEST_F(GameWorldTest, CameraFollowsThePlayerAndHoldsAtTheWorldsEdges) {
    build(1);
    struct Case {
        double x, y;
        int xMove, yMove;
        bool left, right, top, bottom;
        int firstRow, lastRow, firstColumn, lastColumn;
    } cases[] = {
        {25.25, 24.75, -672, -1092, false, false, false, false, 8, 42, 0, 49},
        {25.3, 24.8, -675, -1088, false, false, false, false, 8, 42, 0, 49},
        {3.25, 24.75, 0, -1092, true, false, false, false, 8, 42, 0, 33},
        {46.25, 47.75, -1280, -16, false, true, true, false, 0, 19, 16, 49},
        {25.25, 2.75, -672, -2120, false, false, false, true, 30, 49, 0, 49},
    };
    const double W = kScreenWidth / 64.0, H = kScreenHeight / 64.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.x << ", " << c.y);
        Camera camera = world->frame().placeCamera(c.x, c.y, W, H, kScreenWidth, kScreenHeight);
        EXPECT_EQ(camera.xMove, c.xMove);
        EXPECT_EQ(camera.yMove, c.yMove);
        EXPECT_EQ(camera.xLBorder, c.left);
        EXPECT_EQ(camera.xRBorder, c.right);
        EXPECT_EQ(camera.yUBorder, c.top);
        EXPECT_EQ(camera.yDBorder, c.bottom);
        WorldFrame::TileRange range = world->frame().visibleTiles(c.x, c.y, W, H);
        EXPECT_EQ(range.firstRow, c.firstRow);
        // The range's ends are exclusive while the table lists the last row and column drawn,
        // hence the 1 taken off.
        EXPECT_EQ(range.endRow - 1, c.lastRow);
        EXPECT_EQ(range.firstColumn, c.firstColumn);
        EXPECT_EQ(range.endColumn - 1, c.lastColumn);
    }
}

TEST_F(GameWorldTest, ViewDoesNotJumpWhereTheHeldCameraMeetsTheFollowingOne) {
    build(1);
    const double W = kScreenWidth / 64.0, H = kScreenHeight / 64.0;
    Camera previous = world->frame().placeCamera(1.0, 1.5, W, H, kScreenWidth, kScreenHeight);
    // A step of 0.001 tile is 0.064 pixel, so rounding to whole pixels can change the view by one
    // at most. A larger change means that the held and the following formulas disagree where one
    // takes over from the other.
    for (double t = 1.0; t <= 49.0; t += 0.001) {
        Camera camera = world->frame().placeCamera(t, t + 0.5, W, H, kScreenWidth, kScreenHeight);
        ASSERT_LE(std::abs(camera.xMove - previous.xMove), 1) << "x " << t;
        ASSERT_LE(std::abs(camera.yMove - previous.yMove), 1) << "y " << t + 0.5;
        previous = camera;
    }
}

// An axis is still when the screen is longer than the world's 3200 pixels on it. The sizes 3201
// and 3202 test just past that limit and 3200 tests the limit itself, where the camera is not yet
// still.
TEST_F(GameWorldTest, AScreenLargerThanTheWorldShowsItStillAndCentredOnThatAxis) {
    build(1);
    struct Case {
        int width, height;
        bool stillAcross, stillDown;
    } cases[] = {
        {3840, 2160, true, false}, {64 * 60, 3400, true, true}, {3201, 1080, true, false},
        {1920, 3202, false, true}, {3200, 3200, false, false}, // the world covers it exactly
    };
    for (const Case& c : cases) {
        const double W = c.width / 64.0, H = c.height / 64.0;
        Camera previous = world->frame().placeCamera(1.0, 1.5, W, H, c.width, c.height);
        for (double t = 1.0; t <= 49.0; t += 0.01) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << t);
            const Camera camera = world->frame().placeCamera(t, t + 0.5, W, H, c.width, c.height);
            // A still axis is marked by both of its borders being set at once. On a smaller screen
            // at most one of the two may be set at a time.
            EXPECT_EQ(camera.xLBorder && camera.xRBorder, c.stillAcross);
            EXPECT_EQ(camera.yUBorder && camera.yDBorder, c.stillDown);
            if (c.stillAcross) {
                // Whole-number halving: 3840 gives a margin of 320, while 3201 gives 0, the odd
                // pixel being left on the far side.
                EXPECT_EQ(camera.xMove, (c.width - 50 * 64) / 2);
            }
            if (c.stillDown) {
                EXPECT_EQ(camera.yMove, (c.height - 50 * 64) / 2);
            }
            // Here a step is 0.01 tile, or 0.64 pixel, which still allows a change of one pixel at
            // most.
            ASSERT_LE(std::abs(camera.xMove - previous.xMove), 1) << "the view jumps across";
            previous = camera;
        }
    }
}

TEST_F(GameWorldTest, TheCounterStandsInTheScreensCornerWhereTheScreenIsLargerThanTheWorld) {
    // 3840x3400: the world stands at (320, 100); the black margin holds the counter, which
    // stands in the screen's corner, light on the black, and not on the world.
    const WorldTextures grey([](WorldTextures::Texture) {
        // One mid grey for every texture, so that no pixel of the world can be taken for the black
        // margin or for the white text.
        ALLEGRO_BITMAP* texture = WorldTextures::blank(8);
        al_set_target_bitmap(texture);
        al_clear_to_color(al_map_rgb(128, 128, 128));
        return texture;
    });
    std::list<Entity*> actors;
    std::unique_ptr<Map> greyWorld(grey.newWorld(1, actors, 1920, 1080));
    const int width = 3840, height = 3400;
    HeadlessScreen big(width, height);
    // Both axes are still on this screen, so the position 25, 25 has no effect on where the world
    // stands. The time step is zero.
    greyWorld->displayMap(Controls{}, big.font, actors, 25, 25, width / 64.0, height / 64.0, 0,
                          width, height);
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(big.screen, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    auto pixel = [region](int x, int y) {
        // This format puts red, green and blue in the first three bytes of a pixel on any machine.
        // Rows are reached through the pitch, which may be larger than the row's own bytes, or
        // negative.
        const unsigned char* p = (const unsigned char*)region->data + y * region->pitch + 4 * x;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> black{0, 0, 0};
    // The world covers columns 320 to 3519 and rows 100 to 3299. The black points lie just outside
    // its corners and the grey ones just inside.
    EXPECT_EQ(pixel(319, 99), black);
    EXPECT_EQ(pixel(319, 3300), black);
    EXPECT_EQ(pixel(3520, 99), black);
    EXPECT_NE(pixel(320, 100), black);
    EXPECT_NE(pixel(3519, 3299), black);
    // The builtin font draws "0/50" in 8x8 glyphs: white from (20, 20), none at the world's
    // corner.
    const std::array<int, 3> white{255, 255, 255};
    // Two windows of 32 by 8 pixels, the size of the four glyphs: one at the screen's corner,
    // counted for white, and one at the same offset of 20 from the world's corner, counted for
    // black. This local world hides the fixture's member of that name.
    int corner = 0, world = 0;
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 32; x++) {
            corner += pixel(20 + x, 20 + y) == white;
            world += pixel(340 + x, 120 + y) == black;
        }
    }
    EXPECT_GT(corner, 10) << "the counter in the screen's corner";
    EXPECT_EQ(world, 0) << "nothing on the world's corner";
    al_unlock_bitmap(big.screen);
}

// The victim is at index 10. Mobs 1 to 9 come before it and may move, and 11 to 50 must stay
// exactly where they were for this frame.
TEST_F(GameWorldTest, AMobKilledMidListEndsThatFramesPass) {
    build(3);
    Entity* victim = actorAt(10);
    strikeDown(victim);
    std::vector<std::pair<double, double>> before = positions();
    frame();

    ASSERT_EQ(entity.size(), 50u);
    EXPECT_EQ(world->getKilled(), 1);
    EXPECT_EQ(std::find(entity.begin(), entity.end(), victim), entity.end());
    std::vector<std::pair<double, double>> after = positions();
    bool anyEarlierMoved = false;
    // Starts at 1 because the player has no key down. One moving mob is enough, since a mob may
    // well stand still for a single frame.
    for (int i = 1; i < 10; i++) {
        anyEarlierMoved |= after[i] != before[i];
    }
    EXPECT_TRUE(anyEarlierMoved) << "the mobs before the dead one take their turn";
    for (int i = 11; i < 51; i++) {
        // The removal shifts the list by one: the mob that was at 11 is now at 10.
        EXPECT_EQ(after[i - 1], before[i]) << "mob " << i << " moved after the removal";
    }

    frame(); // the next frame reaches them again
    std::vector<std::pair<double, double>> later = positions();
    bool anyLaterMoved = false;
    for (int i = 10; i < 50; i++) {
        anyLaterMoved |= later[i] != after[i];
    }
    EXPECT_TRUE(anyLaterMoved);
}

// An actor that counts the world's calls on it.
class CountingActor : public Entity {
  public:
    // Only x differs between these actors. Both overrides count and do nothing else, so such an
    // actor neither moves nor fires by itself and the counts show the pass's calls alone.
    explicit CountingActor(double x)
        : Entity(nullptr, nullptr, 10, 1, 1, 1, 1, 1, x, 25, 32, 32, 1920, 1080) {}
    void move(const Controls&, ALLEGRO_BITMAP*, const std::list<Entity*>&, Block***, double, double,
              int, int, GameRandom&) override {
        moves++;
    }
    void display(int, int, int, int, int, bool, bool, bool, bool) override { draws++; }
    int moves = 0;
    int draws = 0;
};

// Calls the actor pass directly, with actors that live on the test's stack. The pass may take a
// dead actor out of the list but must not delete it: the dying one's counters are read afterwards.
TEST_F(GameWorldTest, InAFrameWithADeathTheActorsAfterItAreDrawnButNotMoved) {
    build(3);
    CountingActor before(10), dying(15), after(20), last(25);
    strikeDown(&dying);
    std::list<Entity*> actors{&before, &dying, &after, &last};
    Controls controls;
    // 16.875 is the screen's height in tiles, 1080 / 64.
    world->frame().actorPass(controls, actors, Camera{}, 1.0 / 60, 16.875);

    EXPECT_EQ(actors, (std::list<Entity*>{&before, &after, &last}));
    for (const CountingActor* actor : {&before, &dying, &after, &last}) {
        EXPECT_EQ(actor->draws, 1) << "each actor is drawn once, so none of them flickers";
    }
    EXPECT_EQ(before.moves, 1);
    // The dying actor still gets its move in the frame that removes it.
    EXPECT_EQ(dying.moves, 1);
    EXPECT_EQ(after.moves, 0) << "the pass ends at the death";
    EXPECT_EQ(last.moves, 0);
}

TEST_F(GameWorldTest, TwoDeadActorsLeaveInTwoFrames) {
    build(4);
    // Both pointers are taken before any frame, since the first removal shifts the indexes behind
    // it.
    Entity* first = actorAt(5);
    Entity* second = actorAt(8);
    strikeDown(first);
    strikeDown(second);

    frame();
    EXPECT_EQ(entity.size(), 50u);
    EXPECT_EQ(std::find(entity.begin(), entity.end(), first), entity.end());
    // The second is already struck down but stays in the list, because the pass ended at the first
    // death.
    EXPECT_NE(std::find(entity.begin(), entity.end(), second), entity.end());
    EXPECT_EQ(world->getKilled(), 1);

    frame();
    EXPECT_EQ(entity.size(), 49u);
    EXPECT_EQ(std::find(entity.begin(), entity.end(), second), entity.end());
    EXPECT_EQ(world->getKilled(), 2);
}

// Kills are counted by what died and not by its place in the list: the player at the front adds
// nothing, while a mob that has come to the front adds one.
TEST_F(GameWorldTest, ThePlayersDeathIsNotCountedAndTheGameGoesOn) {
    build(5);
    strikeDown(character);
    frame();
    EXPECT_EQ(entity.size(), 50u);
    EXPECT_NE(entity.front(), character);
    EXPECT_NE(kindOf(entity.front()), "player");
    EXPECT_EQ(world->getKilled(), 0);

    // The view keeps following the dead player's last position; a mob now leads the list.
    const double x = character->getXPos(), y = character->getYPos();
    frame();
    EXPECT_EQ(character->getXPos(), x);
    EXPECT_EQ(character->getYPos(), y);
    // Mobs go on dying after the player: each is a kill, whatever its place in the list.
    strikeDown(entity.front());
    frame();
    EXPECT_EQ(world->getKilled(), 1) << "a mob at the list's front";
    strikeDown(actorAt(10));
    frame();
    EXPECT_EQ(world->getKilled(), 2) << "a mob further down the list";
}

TEST_F(GameWorldTest, CounterCountsEachMobKilled) {
    build(6);
    for (int kills = 1; kills <= 5; kills++) {
        // Indexes 2 to 6, so the player at 0 is never struck. The total stays at 50 while the list
        // shrinks.
        strikeDown(actorAt(1 + kills));
        frame();
        EXPECT_EQ(world->getKilled(), kills);
        EXPECT_EQ(world->getAll(), 50);
    }
}

TEST_F(GameWorldTest, KillingEveryMobLeavesThePlayerAlone) {
    build(7);
    while (entity.size() > 1) {
        // The player is at the front, so with more than one actor left the back is a mob. Each
        // frame has to remove the mob just struck, or the loop would not end.
        strikeDown(entity.back());
        frame();
    }
    EXPECT_EQ(entity.front(), character);
    EXPECT_EQ(world->getKilled(), 50);
}

// Two worlds of one seed, one drawing its tiles one by one and the other from its atlas, must
// give the same frames pixel for pixel: textures of any size, opaque or see-through in part, on
// a world of 64-pixel tiles that covers the screen and on one of 8-pixel tiles (400 x 400
// pixels) that leaves margins on both axes. Each frame is drawn over a stale picture, so that a
// pixel the atlas frame neither clears nor covers shows.
struct TileTextureLook {
    // The texture's side in pixels, apart from the size it is drawn at. 27 is no even fraction of
    // 64 or multiple of 8, so it brings out differences in scaling.
    int side;
    // Gives the water texture pixels of partial alpha; the other textures stay opaque.
    bool seeThrough;
    int worldTile;
};

class TileDrawingTest : public testing::TestWithParam<TileTextureLook> {};

// Copies a bitmap into packed rows of four bytes a pixel, with no padding, so that two pictures
// can be compared as vectors. Row by row, because the locked region's pitch may differ from the
// row's length or be negative. On a little-endian machine the bytes run red, green, blue, alpha.
std::vector<unsigned char> pixelsOf(ALLEGRO_BITMAP* bitmap) {
    const int width = al_get_bitmap_width(bitmap), height = al_get_bitmap_height(bitmap);
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
    std::vector<unsigned char> bytes(width * height * 4);
    for (int y = 0; y < height; y++) {
        std::memcpy(&bytes[y * width * 4], (char*)region->data + y * region->pitch, width * 4);
    }
    al_unlock_bitmap(bitmap);
    return bytes;
}

TEST_P(TileDrawingTest, TheAtlasDrawsTheSameFramesAsTileByTile) {
    ensureAllegro();
    const TileTextureLook look = GetParam();
    // A distinct pattern per texture, so that a tile drawn in the wrong place shows.
    const WorldTextures textures([look](WorldTextures::Texture i) {
        const int side = look.side;
        ALLEGRO_BITMAP* texture = WorldTextures::blank(side);
        al_set_target_bitmap(texture);
        for (int y = 0; y < side; y++) {
            for (int x = 0; x < side; x++) {
                // For texture 3 at x 10, y 30: red is 60 + 70 % 50 = 80, green 330 % 256 = 74 and
                // blue 303 % 256 = 47.
                ALLEGRO_COLOR colour =
                    al_map_rgb(20 * i + x * 7 % 50, y * 11 % 256, (x * y + i) % 256);
                if (look.seeThrough && i == WorldTextures::WaterTexture) {
                    // The remainder 0, 1 or 2 is halved, giving alphas of 0, 0.5 and 1 in diagonal
                    // stripes.
                    const float alpha = (x + y) % 3 / 2.0f; // premultiplied, as Allegro blends
                    colour =
                        al_map_rgba_f(colour.r * alpha, colour.g * alpha, colour.b * alpha, alpha);
                }
                // al_put_pixel ignores the blender, so the alpha is stored as computed and not
                // mixed with what the bitmap held.
                al_put_pixel(x, y, colour);
            }
        }
        return texture;
    });
    ALLEGRO_FONT* font = al_create_builtin_font();
    const int width = 1024, height = 768;
    const double tile = look.worldTile;
    ALLEGRO_BITMAP* screens[2] = {al_create_bitmap(width, height), al_create_bitmap(width, height)};
    std::list<Entity*> lists[2];
    Map* worlds[2];
    for (int w = 0; w < 2; w++) {
        // Both worlds are the same seed's: their mobs draw the same numbers.
        worlds[w] = textures.newWorld(11, lists[w], width, height, tile);
    }
    // World 0 is the yardstick, drawn tile by tile; world 1 keeps the atlas.
    worlds[0]->frame().setTilesOneByOne(true);

    int frameNumber = 0;
    for (const auto& spot : kCameraSpots) {
        // Both worlds get the same keys, camera and time step, and so stay in step from one spot
        // to the next. The mobs move on between spots, so a difference in play would show here as
        // well.
        for (int w = 0; w < 2; w++) {
            al_set_target_bitmap(screens[w]);
            // Both screens get the same stale colour, so a pixel that only one way of drawing
            // leaves untouched differs. The blue value changes with each frame.
            al_clear_to_color(al_map_rgb(255, 0, 255 - frameNumber));
            worlds[w]->displayMap(Controls{}, font, lists[w], spot[0], spot[1], width / tile,
                                  height / tile, 1.0 / 60, width, height);
        }
        frameNumber++;
        ASSERT_TRUE(pixelsOf(screens[0]) == pixelsOf(screens[1]))
            << "frame differs with the camera on " << spot[0] << ", " << spot[1];
    }
    EXPECT_EQ(worlds[1]->frame().tilesDrawOpaque(), !look.seeThrough)
        << "see-through tiles are blended, opaque ones copied";

    for (int w = 0; w < 2; w++) {
        // The worlds go while the textures they were made from still exist; those are freed when
        // the test returns.
        delete worlds[w];
        al_destroy_bitmap(screens[w]);
    }
    al_destroy_font(font);
}

INSTANTIATE_TEST_SUITE_P(
    TextureLooks, TileDrawingTest,
    testing::Values(TileTextureLook{64, false, 64}, TileTextureLook{16, false, 64},
                    TileTextureLook{27, false, 64}, TileTextureLook{64, true, 64},
                    TileTextureLook{27, true, 64}, TileTextureLook{64, false, 8},
                    TileTextureLook{27, true, 8}),
    [](const testing::TestParamInfo<TileTextureLook>& info) {
        // Test names may hold only letters, digits and underscores, and must differ within the
        // suite. The last look becomes 27PixelsSeeThroughOn8PixelTiles.
        return std::to_string(info.param.side) +
               (info.param.seeThrough ? "PixelsSeeThrough" : "PixelsOpaque") + "On" +
               std::to_string(info.param.worldTile) + "PixelTiles";
    });

// The tiles are copied without blending only because every tile texture the game ships is
// opaque: a see-through pixel in one would make the world blend its tiles again (slower).
TEST(TileTextures, EveryTileTextureOfTheGameIsOpaque) {
    ensureAllegro();
    const WorldTextures textures([](WorldTextures::Texture texture) {
        const std::string path = std::string("assets/textures/") + WorldTextures::fileName(texture);
        // The path is relative, so the test has to run from the directory that holds assets. A
        // file that fails to load gives null, which complete() must report before any bitmap is
        // read.
        return al_load_bitmap(path.c_str());
    });
    ASSERT_TRUE(textures.complete());
    // The tile textures are those from dirt to lava in the enum; the sprites' textures are left
    // out, as they may have see-through pixels.
    for (int texture = WorldTextures::DirtTexture; texture <= WorldTextures::LavaTexture;
         texture++) {
        ALLEGRO_BITMAP* bitmap = textures.at(texture);
        const std::vector<unsigned char> bytes = pixelsOf(bitmap);
        int seeThrough = 0;
        // Alpha is the fourth byte of each pixel as pixelsOf() lays them out on a little-endian
        // machine.
        for (std::size_t alpha = 3; alpha < bytes.size(); alpha += 4) {
            seeThrough += bytes[alpha] != 255;
        }
        EXPECT_EQ(seeThrough, 0) << WorldTextures::fileName((WorldTextures::Texture)texture);
    }
    std::list<Entity*> entity;
    std::unique_ptr<Map> world(textures.newWorld(1, entity, 64, 64));
    HeadlessScreen screen;
    // Prepares the tiles without drawing a frame, so that the world's own verdict on its textures
    // can be asked.
    world->frame().prepareTiles();
    EXPECT_TRUE(world->frame().tilesDrawOpaque());
}

// The decision takes just the state and the keyboard, so the actors left can't affect it. State 0
// is the menu, where Escape does not count as a return.
TEST(GameEnd, AScreenIsLeftOnEscapeOnlyWhateverTheActorsLeft) {
    const ALLEGRO_KEYBOARD_STATE none{};
    const ALLEGRO_KEYBOARD_STATE escape = keyboardWith({ALLEGRO_KEY_ESCAPE});
    struct Case {
        int state;
        bool escapeDown;
        bool returns;
    } cases[] = {
        {1, false, false}, {1, true, true},  {2, false, false}, {3, true, true},
        {4, true, true},   {0, true, false}, {0, false, false}, // Escape in the menu ends the
                                                                // program
    };
    for (const Case& c : cases) {
        EXPECT_EQ(App::returnsToMenu(c.state, c.escapeDown ? escape : none), c.returns)
            << "state " << c.state << ", escape " << c.escapeDown;
    }
}
} // namespace
