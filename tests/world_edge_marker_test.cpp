// The markers that point at the last mobs off screen: where each one stands and which way it
// points, and when there are none.

#include <list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "actors_support.h"
#include "world/EdgeMarker.h"

namespace {

// An 800 x 600 screen on a world of 50 rows of 64-pixel tiles, the camera placed so that the
// world point (x, y) is drawn at pixel (64 x, 640 - 64 y).
const double screenWidth = 800;
const double screenHeight = 600;
const int rows = 50;
Camera testCamera() {
    Camera camera;
    camera.xMove = 0;
    camera.yMove = -(rows - 10) * 64;
    return camera;
}

// The world point that puts an actor's box centre at pixel (px, py).
double worldX(double px) {
    return (px - 16) / 64;
}
double worldY(double py) {
    return (640 - (py - 16)) / 64;
}

TEST(EdgeMarker, PositionAndDirectionForEachSide) {
    const float in = EdgeMarker::inset;
    struct Case {
        const char* where;
        double centreX, centreY; // the actor's box centre in screen pixels
        bool shown;
        float x, y, dx, dy;
    } cases[] = {
        {"on screen", 400, 300, false, 0, 0, 0, 0},
        {"on screen near a corner", 5, 595, false, 0, 0, 0, 0},
        {"partly over the left edge", -15, 300, false, 0, 0, 0, 0},
        {"partly over the bottom edge", 400, 615, false, 0, 0, 0, 0},
        {"left", -300, 300, true, in, 300, -1, 0},
        {"right", 2000, 300, true, 800 - in, 300, 1, 0},
        {"above", 400, -900, true, 400, in, 0, -1},
        {"below", 400, 5000, true, 400, 600 - in, 0, 1},
        // Along the line from the centre through the inset corner: the marker sits there.
        {"top-left corner", 400 - 376 * 2, 300 - 276 * 2, true, in, in, -0.806f, -0.592f},
        {"top-right corner", 400 + 376 * 3, 300 - 276 * 3, true, 800 - in, in, 0.806f, -0.592f},
        {"bottom-left corner", 400 - 376 * 4, 300 + 276 * 4, true, in, 600 - in, -0.806f, 0.592f},
        {"bottom-right corner", 400 + 376 * 2, 300 + 276 * 2, true, 800 - in, 600 - in, 0.806f,
         0.592f},
        // Steeper than the corner: on the top edge, shifted along it.
        {"above and right", 400 + 276, 300 - 2 * 276, true, 400 + 138, in, 0.447f, -0.894f},
        {"left and a little down", -1100, 300 + 150, true, in, 300 + 37.6f, -0.995f, 0.0995f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EdgeMarker marker;
        const bool shown = EdgeMarker::toward(worldX(c.centreX), worldY(c.centreY), testCamera(),
                                              64, rows, screenWidth, screenHeight, marker);
        EXPECT_EQ(shown, c.shown);
        if (!shown || !c.shown) {
            continue;
        }
        EXPECT_NEAR(marker.x, c.x, 0.05);
        EXPECT_NEAR(marker.y, c.y, 0.05);
        EXPECT_NEAR(marker.dx, c.dx, 0.001);
        EXPECT_NEAR(marker.dy, c.dy, 0.001);
        EXPECT_GE(marker.x, in - 0.01);
        EXPECT_LE(marker.x, 800 - in + 0.01);
        EXPECT_GE(marker.y, in - 0.01);
        EXPECT_LE(marker.y, 600 - in + 0.01);
    }
}

// Markers come only once few mobs remain, and only for those off screen; the player gets none.
TEST(EdgeMarker, OnlyForTheLastFewMobsOffScreen) {
    TestTextures textures;
    auto player = makeZombie(textures, worldX(-400), worldY(300));
    std::vector<std::unique_ptr<Zombie>> mobs;
    std::list<Entity*> entity = {player.get()};
    // One mob on screen, the others far to the left.
    mobs.push_back(makeZombie(textures, worldX(400), worldY(300)));
    entity.push_back(mobs.back().get());
    for (int far = 0; far < EdgeMarker::fewMobs; far++) {
        mobs.push_back(makeZombie(textures, worldX(-400 - 100 * far), worldY(300)));
        entity.push_back(mobs.back().get());
    }
    auto markers = [&] {
        EdgeMarker found[EdgeMarker::fewMobs];
        const int count = EdgeMarker::forMobs(entity, player.get(), testCamera(), 64, rows,
                                              screenWidth, screenHeight, found);
        return std::vector<EdgeMarker>(found, found + count);
    };
    EXPECT_EQ(markers().size(), 0u) << EdgeMarker::fewMobs + 1 << " mobs are not few";
    entity.remove(mobs.back().get());
    ASSERT_EQ(markers().size(), (std::size_t)EdgeMarker::fewMobs - 1)
        << "one for each of the remaining mobs off screen";
    for (const EdgeMarker& marker : markers()) {
        EXPECT_FLOAT_EQ(marker.x, EdgeMarker::inset);
        EXPECT_FLOAT_EQ(marker.y, 300);
    }
    // Once the player has fallen the list holds mobs only.
    entity.remove(player.get());
    EXPECT_EQ(markers().size(), (std::size_t)EdgeMarker::fewMobs - 1);
}

} // namespace
