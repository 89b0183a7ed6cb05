// Tiles drawn on a real display (OpenGL, video bitmaps, the game's textures) from the tiles'
// atlas give the same frames as tiles drawn one by one, pixel for pixel, at every camera spot
// of the headless tile-drawing test: on worlds that cover the screen and on one of 16-pixel
// tiles (800 x 800 pixels) that leaves margins on both axes of a 1920 x 1080 screen. Needs an
// X server: e2e/test_tile_drawing.py runs it in Xvfb from the repository root.

#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>
#include <gtest/gtest.h>

#include "CameraSpots.h"
#include "actors/Entity.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

namespace {

struct ScreenSize {
    int width;
    int height;
    int worldTile;
};

std::vector<unsigned char> backbufferPixels(ALLEGRO_DISPLAY* display) {
    ALLEGRO_BITMAP* backbuffer = al_get_backbuffer(display);
    const int width = al_get_bitmap_width(backbuffer), height = al_get_bitmap_height(backbuffer);
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(backbuffer, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    std::vector<unsigned char> bytes;
    if (!region) {
        return bytes;
    }
    bytes.resize((std::size_t)width * height * 4);
    for (int y = 0; y < height; y++) {
        std::memcpy(&bytes[(std::size_t)y * width * 4], (char*)region->data + y * region->pitch,
                    (std::size_t)width * 4);
    }
    al_unlock_bitmap(backbuffer);
    return bytes;
}

class DisplayTileDrawing : public testing::TestWithParam<ScreenSize> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(al_install_system(ALLEGRO_VERSION_INT, nullptr));
        ASSERT_TRUE(al_init_image_addon() && al_init_primitives_addon() && al_init_font_addon() &&
                    al_init_ttf_addon());
        // As the game opens its window and loads its textures.
        al_set_new_display_flags(ALLEGRO_WINDOWED | ALLEGRO_OPENGL);
        al_set_new_bitmap_flags(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
        display = al_create_display(GetParam().width, GetParam().height);
        ASSERT_NE(display, nullptr) << "no display: run under an X server";
        textures = std::make_unique<WorldTextures>([](WorldTextures::Texture texture) {
            const std::string path =
                std::string("assets/textures/") + WorldTextures::fileName(texture);
            return al_load_bitmap(path.c_str());
        });
        ASSERT_TRUE(textures->complete()) << "run from the repository root";
        font = al_load_ttf_font("assets/fonts/ALGER.TTF", 30, 0);
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override {
        if (font) {
            al_destroy_font(font);
        }
        textures.reset();
        if (display) {
            al_destroy_display(display);
        }
        al_uninstall_system();
    }

    ALLEGRO_DISPLAY* display = nullptr;
    std::unique_ptr<WorldTextures> textures;
    ALLEGRO_FONT* font = nullptr;
};

TEST_P(DisplayTileDrawing, TheAtlasDrawsTheSameFramesAsTileByTile) {
    const int width = al_get_display_width(display), height = al_get_display_height(display);
    ASSERT_EQ(width, GetParam().width);
    ASSERT_EQ(height, GetParam().height);
    ALLEGRO_BITMAP* backbuffer = al_get_backbuffer(display);
    ASSERT_TRUE(al_get_display_flags(display) & ALLEGRO_OPENGL);
    ASSERT_TRUE(al_get_bitmap_flags(backbuffer) & ALLEGRO_VIDEO_BITMAP);
    ASSERT_TRUE(al_get_bitmap_flags(textures->at(WorldTextures::DirtTexture)) &
                ALLEGRO_VIDEO_BITMAP);

    const double tile = GetParam().worldTile;
    std::list<Entity*> lists[2];
    std::unique_ptr<Map> worlds[2];
    for (int w = 0; w < 2; w++) {
        // Both worlds are the same seed's: their mobs draw the same numbers.
        worlds[w].reset(textures->newWorld(11, lists[w], width, height, tile));
    }
    worlds[0]->frame().setTilesOneByOne(true);
    al_set_target_backbuffer(display);
    worlds[1]->prepareTiles();
    EXPECT_TRUE(worlds[1]->frame().tilesDrawOpaque()) << "the game's tiles are copied unblended";

    int frameNumber = 0;
    for (const auto& spot : kCameraSpots) {
        std::vector<unsigned char> frames[2];
        for (int w = 0; w < 2; w++) {
            // A stale picture under each frame, so that a pixel the frame neither clears nor
            // covers shows.
            al_clear_to_color(al_map_rgb(255, 0, 255 - frameNumber));
            worlds[w]->displayMap(Controls{}, font, lists[w], spot[0], spot[1], width / tile,
                                  height / tile, 1.0 / 60, width, height);
            frames[w] = backbufferPixels(display);
            ASSERT_FALSE(frames[w].empty()) << "cannot read the back buffer";
        }
        frameNumber++;
        ASSERT_TRUE(frames[0] == frames[1])
            << "frame differs with the camera on " << spot[0] << ", " << spot[1];
        al_flip_display();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DisplayTileDrawing,
                         testing::Values(ScreenSize{1920, 1080, 64}, ScreenSize{1024, 768, 64},
                                         ScreenSize{1920, 1080, 16}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) + "With" +
                                    std::to_string(info.param.worldTile) + "PixelTiles";
                         });

} // namespace
