// The world's tile grid: the generated map cell for cell, its stone ring, the coordinate
// rule, and the terrain, blob and walk steps driven one at a time.

#include <cmath>
#include <cstdlib>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GlibcRandom.h"
#include "ReferenceWorld.h"
#include "TestSupport.h"
#include "tiles/Block.h"
#include "world/Map.h"
#include "world/WorldGenerator.h"
#include "world/WorldTextures.h"

// Reaches the single generation steps of a Map.
class MapTestAccess {
  public:
    using WalkStyle = WorldGenerator::WalkStyle;
    using GridPoint = WorldGenerator::GridPoint;

    // Returns the generator's own style by reference, so the walk test drives the settings the
    // generator holds and not a copy that could drift from them.
    static const WalkStyle& riverWalk() { return WorldGenerator::riverWalk; }
    static const WalkStyle& pathWalk() { return WorldGenerator::pathWalk; }
    // A gravel walk that never changes its first letters: straight or diagonal runs.
    static WalkStyle steadyWalk() { return {WorldGenerator::TileKind::Gravel, 1, 999, 999, 999}; }

    static void terrain(Map& world) { world.terrain(); }
    // Gives the terrain, blob and walk tests a known blank: after this call each cell reads '.',
    // so whatever differs later was painted by the step under test.
    static void coverWithDirt(Map& world) {
        WorldGenerator generator = world.generation();
        for (int i = 0; i < world.width_size; i++) {
            for (int j = 0; j < world.height_size; j++) {
                generator.paint(i, j, WorldGenerator::TileKind::Dirt);
            }
        }
    }
    // Takes the centre as column x and row y, in grid indices and not in world coordinates, whose
    // y runs the other way.
    static void mountainAt(Map& world, int x, int y, int xRadius, int yRadius) {
        world.generation().mountainAt(x, y, xRadius, yRadius);
    }
    // The flag what picks the liquid: true fills the lake with lava, false with water.
    static void lakeAt(Map& world, int x, int y, int xRadius, int yRadius, bool what) {
        world.generation().lakeAt(x, y, xRadius, yRadius, what);
    }
    // Returns the number of steps taken and hands back the brush centre of each one, which lets a
    // test rebuild the expected trail without knowing the random letters.
    static int walk(Map& world, const WalkStyle& style, std::vector<GridPoint>& centres) {
        return world.generation().walk(style, &centres);
    }
    // The world's random stream starts again from the seed; draw takes its next number.
    static void reseed(Map& world, unsigned int seed) { world.random = GameRandom(seed); }
    // Drawing moves the stream on, so a test can compare this number with a reference stream to
    // learn how many numbers a step has used.
    static int draw(Map& world) { return world.random.next(); }
};

namespace {

// Builds worlds with 1x1 stand-in textures, told apart by identity.
class WorldTest : public testing::Test {
  protected:
    // Allegro has to be running before the textures are made, since they are bitmaps.
    void SetUp() override {
        ensureAllegro();
        textures = std::make_unique<WorldTextures>();
    }

    // The caller must delete the returned world. The seed alone varies between calls; the textures
    // are shared, which is what makes symbolOf work for any world built here.
    Map* build(unsigned int seed) {
        actors.clear(); // the world owns the actors it placed, and frees them itself
        return textures->newWorld(seed, actors, 1920, 1080);
    }

    // Names a tile by comparing texture pointers, not pixels. The first six textures are the
    // ground kinds, in the same order as symbols: dirt '.', stone '#', water '~', sand ':', gravel
    // '=', lava '%'.
    char symbolOf(const Block* tile) const {
        for (int kind = 0; kind < 6; kind++) {
            if (tile != nullptr && tile->getTexture() == textures->at(kind)) {
                return symbols[kind];
            }
        }
        // A null tile and a tile with a texture from elsewhere both end here, so a comparison with
        // an expected grid fails visibly instead of crashing.
        return '?';
    }

    // A Grid is indexed row first so that each string prints as one line of the map, while tileAt
    // takes the column first; the two orders are swapped here.
    Grid gridOf(const Map& world) const {
        Grid grid(world.getMapHeight(), std::string(world.getMapWidth(), '?'));
        for (int column = 0; column < world.getMapWidth(); column++) {
            for (int row = 0; row < world.getMapHeight(); row++) {
                grid[row][column] = symbolOf(world.tileAt(column, row));
            }
        }
        return grid;
    }

    // Must outlive the worlds built from it, because their tiles are recognised by these textures.
    // Each test deletes its world before the fixture goes.
    std::unique_ptr<WorldTextures> textures;
    std::list<Entity*> actors;
};

TEST_F(WorldTest, EverySeedBuildsTheWorldTheRulesDescribe) {
    // Besides 0 to 299, the largest 32-bit seed and 2147483648, the first one past the signed
    // range, would show a seed that is narrowed or treated as signed.
    std::vector<unsigned int> seeds = {4294967295u, 2147483648u, 123456789u};
    for (unsigned int seed = 0; seed < 300; seed++) {
        seeds.push_back(seed);
    }
    for (unsigned int seed : seeds) {
        Map* world = build(seed);
        Grid built = gridOf(*world);
        // The grid is already copied into strings, so the world can go before the assertion, which
        // leaves the test at once when it fails.
        delete world;
        Grid expected = ReferenceWorld(seed).grid;
        ASSERT_EQ(built, expected) << "seed " << seed << "\nbuilt:\n"
                                   << describe(built) << "expected:\n"
                                   << describe(expected);
    }
}

TEST_F(WorldTest, FinishedGridIsFullOfOwnTilesInsideAStoneRing) {
    for (unsigned int seed = 0; seed < 100; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Map* world = build(seed);
        ASSERT_EQ(world->getMapWidth(), side);
        ASSERT_EQ(world->getMapHeight(), side);
        // Collects tile addresses. A tile placed in two cells is stored once, so the final size
        // falls below side * side.
        std::set<const Block*> tiles;
        for (int column = 0; column < side; column++) {
            for (int row = 0; row < side; row++) {
                const Block* tile = world->tileAt(column, row);
                // Has to stop the test and not just record a failure, because canWalk is called on
                // this pointer below.
                ASSERT_NE(tile, nullptr) << column << "," << row;
                ASSERT_NE(symbolOf(tile), '?') << column << "," << row;
                tiles.insert(tile);
                bool ring = column == 0 || column == side - 1 || row == 0 || row == side - 1;
                if (ring) {
                    EXPECT_EQ(symbolOf(tile), '#') << column << "," << row;
                }
                // Stone alone blocks walking; water and lava count as walkable here.
                EXPECT_EQ(tile->canWalk(), symbolOf(tile) != '#') << column << "," << row;
            }
        }
        EXPECT_EQ(tiles.size(), (size_t)(side * side)) << "cells share tiles";
        delete world;
    }
}

TEST_F(WorldTest, TerrainLaysOneGroundKindFromOneDraw) {
    Map* world = build(0);
    int dirtMaps = 0;
    const int maps = 400;
    for (unsigned int seed = 0; seed < maps; seed++) {
        GlibcRandom reference(seed);
        // Remainders 0, 1 and 2 give dirt and 3 gives sand, hence three chances in four for dirt.
        char expected = reference.rand() % 4 <= 2 ? '.' : ':';
        // The second number of the reference stream. If terrain drew twice, the world's next draw
        // would be the third number and the comparison below would fail.
        int next = reference.rand();
        MapTestAccess::reseed(*world, seed);
        MapTestAccess::terrain(*world);
        EXPECT_EQ(MapTestAccess::draw(*world), next) << "terrain draws once, seed " << seed;
        EXPECT_EQ(gridOf(*world), Grid(side, std::string(side, expected))) << "seed " << seed;
        dirtMaps += expected == '.';
    }
    // Both grounds occur, dirt about three times in four.
    EXPECT_GT(dirtMaps, maps * 6 / 10);
    // Of 400 maps about 300 should be dirt; the bounds are 240 and 360. The seeds are fixed, so
    // the count is the same on each run.
    EXPECT_LT(dirtMaps, maps * 9 / 10);
    delete world;
}

// The column is x rounded down, and the row counts from the top while y grows upwards: row = 49 -
// floor(y). For (3.6, 47.2) that is column 3 and row 49 - 47 = 2.
TEST_F(WorldTest, TileUnderAWorldPointFollowsTheGridRule) {
    const struct {
        double x;
        double y;
        int column;
        int row;
    } cases[] = {
        {3.6, 47.2, 3, 2},    {0.1, 0.1, 0, 49},     {49.99, 49.99, 49, 0},
        {25.0, 25.0, 25, 24}, {12.0, 0.999, 12, 49}, {7.5, 49.0, 7, 0},
    };
    Map* world = build(7);
    for (const auto& c : cases) {
        // Compares tile addresses, so the ground kinds that seed 7 happens to give do not matter.
        EXPECT_EQ(world->tileUnder(c.x, c.y), world->tileAt(c.column, c.row))
            << "(" << c.x << ", " << c.y << ")";
    }
    delete world;
}

// One blob and the exact area it must fill, so a change to the shape's rounding shows up as a
// different count or reach.
struct BlobCase {
    bool lake;
    int xRadius;
    int yRadius;
    int x; // centre
    int y;
    int cells;
    // Reach of the filled cells from the centre: columns left/right, rows up (lower index)
    // and down; checked only for centres away from the edges.
    int left, right, up, down;
};

// Lakes and mountains use their radii the opposite way round: a 4/7 lake and a 7/4 mountain both
// fill 86 cells, with reaches 4, 3, 5, 5 and 5, 5, 4, 3. A 4/4 blob reaches 3 cells each way, a 7
// x 7 box of 49 less 4 cells, giving 45. With its centre in a grid corner, 4 x 4 less one cell
// leaves 15.
const BlobCase blobCases[] = {
    {false, 4, 4, 25, 25, 45, 3, 3, 3, 3},
    {true, 4, 4, 25, 25, 45, 3, 3, 3, 3},
    {true, 4, 7, 25, 25, 86, 4, 3, 5, 5},
    {true, 7, 4, 25, 25, 102, 6, 6, 4, 3},
    {true, 7, 7, 25, 25, 145, 6, 6, 6, 6},
    {false, 7, 7, 25, 25, 145, 6, 6, 6, 6},
    {false, 4, 7, 25, 25, 102, 4, 3, 6, 6},
    {false, 7, 4, 25, 25, 86, 5, 5, 4, 3},
    {false, 8, 4, 25, 25, 102, 6, 6, 4, 3},
    {false, 4, 8, 25, 25, 118, 4, 3, 7, 7},
    {false, 8, 8, 25, 25, 193, 7, 7, 7, 7},
    // Centres on the edges: the box is cut off by the grid.
    {false, 4, 4, 0, 0, 15, 0, 0, 0, 0},
    {false, 4, 4, 49, 49, 15, 0, 0, 0, 0},
    {true, 7, 7, 0, 25, 79, 0, 0, 0, 0},
    {false, 8, 8, 49, 0, 56, 0, 0, 0, 0},
    {true, 4, 7, 25, 49, 47, 0, 0, 0, 0},
};

TEST_F(WorldTest, BlobsFillTheCellsTheirRadiiReach) {
    Map* world = build(3);
    for (const BlobCase& c : blobCases) {
        for (bool lava : {false, true}) {
            // Mountains have no lava form, so the second pass would only repeat the first.
            if (!c.lake && lava) {
                continue;
            }
            SCOPED_TRACE(testing::Message()
                         << (c.lake ? "lake " : "mountain ") << c.xRadius << "/" << c.yRadius
                         << " at " << c.x << "," << c.y << (lava ? " lava" : ""));
            // Wipes the previous blob, whose cells would otherwise be counted with this one.
            MapTestAccess::coverWithDirt(*world);
            if (c.lake) {
                MapTestAccess::lakeAt(*world, c.x, c.y, c.xRadius, c.yRadius, lava);
            } else {
                MapTestAccess::mountainAt(*world, c.x, c.y, c.xRadius, c.yRadius);
            }
            char kind = !c.lake ? '#' : lava ? '%' : '~';
            Grid grid = gridOf(*world);
            int cells = 0;
            // The bounds start inside out, so the first filled cell sets all four.
            int minColumn = side, maxColumn = -1, minRow = side, maxRow = -1;
            for (int column = 0; column < side; column++) {
                for (int row = 0; row < side; row++) {
                    if (grid[row][column] == '.') {
                        continue;
                    }
                    EXPECT_EQ(grid[row][column], kind);
                    cells++;
                    minColumn = std::min(minColumn, column);
                    maxColumn = std::max(maxColumn, column);
                    minRow = std::min(minRow, row);
                    maxRow = std::max(maxRow, row);
                }
            }
            EXPECT_EQ(cells, c.cells);
            EXPECT_EQ(grid[c.y][c.x], kind) << "the centre is always filled";
            // Blobs cut off by the grid have zeros as their reach in the table, which are
            // placeholders and not expectations. For the 4/7 lake, columns 21 to 28 give left 4
            // and right 3.
            if (c.x == 25 && c.y == 25) {
                EXPECT_EQ(c.x - minColumn, c.left);
                EXPECT_EQ(maxColumn - c.x, c.right);
                EXPECT_EQ(c.y - minRow, c.up);
                EXPECT_EQ(maxRow - c.y, c.down);
            }
        }
    }
    delete world;
}

// The order of the calls is what is tested. Along row 20 the mountain covers columns 13 to 27, the
// lava 17 to 23 and the water 19 to 25, so each column checked below lies under a different stack
// of blobs.
TEST_F(WorldTest, LakesReplaceWhateverTheyCover) {
    Map* world = build(5);
    MapTestAccess::coverWithDirt(*world);
    MapTestAccess::mountainAt(*world, 20, 20, 8, 8);
    MapTestAccess::lakeAt(*world, 20, 20, 4, 4, true);
    MapTestAccess::lakeAt(*world, 22, 20, 4, 4, false);
    Grid grid = gridOf(*world);
    EXPECT_EQ(grid[20][18], '%'); // lava cut into the mountain
    EXPECT_EQ(grid[20][20], '~'); // water over that lava
    EXPECT_EQ(grid[20][25], '~'); // water over stone
    EXPECT_EQ(grid[20][13], '#'); // the mountain beyond both lakes
    delete world;
}

using Centres = std::vector<MapTestAccess::GridPoint>;

// The cells painted by a plus brush at every centre, as grid[row][column] marks.
Grid brushTrail(const Centres& centres, char tile) {
    // Starts from plain dirt, as coverWithDirt leaves the world, so the two grids can be compared
    // whole. Centres must lie between 1 and side - 2, because the brush writes to all four
    // neighbours without a bounds check.
    Grid grid(side, std::string(side, '.'));
    for (const auto& c : centres) {
        grid[c.row][c.column] = tile;
        grid[c.row][c.column + 1] = tile;
        grid[c.row][c.column - 1] = tile;
        grid[c.row + 1][c.column] = tile;
        grid[c.row - 1][c.column] = tile;
    }
    return grid;
}

TEST_F(WorldTest, WalksTakeTheirStepsInsideTheGridAndPaintTheirBrush) {
    const struct {
        const char* name;
        const MapTestAccess::WalkStyle& style;
        char tile;
        std::set<int> stepCounts;
    } walks[] = {
        {"river", MapTestAccess::riverWalk(), '~', {300, 350, 400, 450, 500}},
        {"path", MapTestAccess::pathWalk(), '=', {50, 100, 150, 200, 250}},
    };
    Map* world = build(11);
    for (const auto& w : walks) {
        // Gathers the step counts that occur over the 100 seeds. The final comparison needs each
        // listed count to turn up at least once, and no other.
        std::set<int> seen;
        for (unsigned int seed = 0; seed < 100; seed++) {
            SCOPED_TRACE(testing::Message() << w.name << ", seed " << seed);
            MapTestAccess::coverWithDirt(*world);
            Centres centres;
            MapTestAccess::reseed(*world, seed);
            int steps = MapTestAccess::walk(*world, w.style, centres);
            seen.insert(steps);
            ASSERT_EQ(centres.size(), (size_t)steps);
            EXPECT_TRUE(w.stepCounts.count(steps)) << steps << " steps";
            // A walk starts at least two cells from the top and left edges, though later steps may
            // come as close as one.
            EXPECT_GE(centres[0].column, 2);
            EXPECT_GE(centres[0].row, 2);
            for (size_t i = 0; i < centres.size(); i++) {
                // These limits stop the test before brushTrail could index outside the grid.
                ASSERT_GE(centres[i].column, 1);
                ASSERT_LE(centres[i].column, side - 2);
                ASSERT_GE(centres[i].row, 1);
                ASSERT_LE(centres[i].row, side - 2);
                if (i > 0) {
                    // Each axis moves by at most one cell per step, so diagonal steps are allowed
                    // and jumps are not.
                    ASSERT_LE(std::abs(centres[i].column - centres[i - 1].column), 1);
                    ASSERT_LE(std::abs(centres[i].row - centres[i - 1].row), 1);
                }
            }
            EXPECT_EQ(gridOf(*world), brushTrail(centres, w.tile));
        }
        EXPECT_EQ(seen, w.stepCounts) << w.name;
    }
    delete world;
}

// With letters that are never dropped, a walk runs straight until the edge holds it, and
// the trail of a straight run is three cells wide with one cell past each end.
TEST_F(WorldTest, AStraightRunPaintsATrailThreeCellsWide) {
    Map* world = build(13);
    int vertical = 0, horizontal = 0, standing = 0;
    for (unsigned int seed = 0; seed < 200; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        MapTestAccess::coverWithDirt(*world);
        Centres centres;
        MapTestAccess::reseed(*world, seed);
        MapTestAccess::walk(*world, MapTestAccess::steadyWalk(), centres);
        bool sameColumn = true, sameRow = true;
        int low = side, high = -1;
        for (const auto& c : centres) {
            // Both flags stay true when the walk never moves; that case is then handled as a
            // vertical run of length one.
            sameColumn = sameColumn && c.column == centres[0].column;
            sameRow = sameRow && c.row == centres[0].row;
        }
        if (!sameColumn && !sameRow) {
            continue; // a diagonal run
        }
        Grid grid = gridOf(*world);
        // Swapping rows and columns lets one check serve both directions: the run then always goes
        // down the lines.
        if (!sameColumn) { // lay a horizontal run on its side
            Grid turned(side, std::string(side, '.'));
            for (int row = 0; row < side; row++) {
                for (int column = 0; column < side; column++) {
                    turned[column][row] = grid[row][column];
                }
            }
            grid = turned;
        }
        // The coordinate that stays fixed along the run; low and high below bound the one that
        // changes.
        int across = sameColumn ? centres[0].column : centres[0].row;
        for (const auto& c : centres) {
            int along = sameColumn ? c.row : c.column;
            low = std::min(low, along);
            high = std::max(high, along);
        }
        if (low == high) {
            standing++; // both letters a space: every step repaints the same five cells
        } else {
            (sameColumn ? vertical : horizontal)++;
            EXPECT_TRUE(low == 1 || high == side - 2) << "a straight run ends held at the edge";
        }
        for (int line = 0; line < side; line++) {
            std::string expected(side, '.');
            if (line >= low && line <= high) {
                expected.replace(across - 1, 3, "===");
            } else if (line == low - 1 || line == high + 1) {
                expected[across] = '=';
            }
            EXPECT_EQ(grid[line], expected) << "line " << line;
        }
    }
    // Diagonal runs are skipped above, so these counts prove that the seeds really reached each of
    // the three checked cases.
    EXPECT_GT(vertical, 0);
    EXPECT_GT(horizontal, 0);
    EXPECT_GT(standing, 0);
    delete world;
}

} // namespace
