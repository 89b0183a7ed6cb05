// Draws the game's eleven textures as pixel art and the application icon at the sizes a
// desktop asks for, and saves them as PNG files.
// Usage: mirelock-gen-assets [textures folder [icons folder]]
//        (defaults: assets/textures and assets/icons)
// Everything comes from a fixed seed and our own generator, so every run writes the same images.
// Tiles wrap around their edges so that a field of them shows no seams.
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Xorshift32.h"

namespace {

const float Pi = 3.14159265f;
const int TileSize = 64;
const int SpriteSize = 32;
const int ShotSize = 16;

struct Rgba {
    float r, g, b, a;
};

Rgba rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

Rgba mix(Rgba from, Rgba to, float amount) {
    return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
            from.b + (to.b - from.b) * amount, from.a + (to.a - from.a) * amount};
}

Rgba scaled(Rgba colour, float factor) {
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

float clamp01(float value) {
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

float smooth(float from, float to, float value) {
    float t = clamp01((value - from) / (to - from));
    return t * t * (3 - 2 * t);
}

int wrap(int value, int period) {
    return ((value % period) + period) % period;
}

// The generator's draws, in the forms the pictures use.
struct Random : Xorshift32 {
    float unit() { return (next() >> 8) * (1.0f / 16777216.0f); }
    float between(float low, float high) { return low + (high - low) * unit(); }
    int below(int count) { return (int)(next() % (uint32_t)count); }
};

// Straight (not premultiplied) colours; the game's loader premultiplies them.
struct Image {
    int width, height;
    std::vector<Rgba> pixels;
    Image(int sWidth, int sHeight)
        : width(sWidth), height(sHeight), pixels(sWidth * sHeight, Rgba{0, 0, 0, 0}) {}
    Rgba& at(int x, int y) { return pixels[wrap(y, height) * width + wrap(x, width)]; }
};

// Lays `colour` over the pixel with the given coverage (0..1).
void blend(Rgba& pixel, Rgba colour, float coverage) {
    float top = colour.a * coverage;
    float alpha = top + pixel.a * (1 - top);
    if (alpha <= 0) {
        pixel = {0, 0, 0, 0};
        return;
    }
    float under = pixel.a * (1 - top);
    pixel = {(colour.r * top + pixel.r * under) / alpha, (colour.g * top + pixel.g * under) / alpha,
             (colour.b * top + pixel.b * under) / alpha, alpha};
}

// Fills every point where inside(x, y) holds, 4x4 samples per pixel for smooth edges.
template <typename Shape> void fill(Image& image, Rgba colour, Shape inside) {
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            int hits = 0;
            for (int sy = 0; sy < 4; sy++)
                for (int sx = 0; sx < 4; sx++)
                    if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4))
                        hits++;
            if (hits > 0)
                blend(image.at(x, y), colour, hits / 16.0f);
        }
}

// Like fill, but the colour may change per pixel (shading); coverage still from 4x4 samples.
template <typename Shape, typename Paint>
void fillShaded(Image& image, Shape inside, Paint colourAt) {
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            int hits = 0;
            for (int sy = 0; sy < 4; sy++)
                for (int sx = 0; sx < 4; sx++)
                    if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4))
                        hits++;
            if (hits > 0)
                blend(image.at(x, y), colourAt(x + 0.5f, y + 0.5f), hits / 16.0f);
        }
}

struct Ellipse {
    float cx, cy, rx, ry;
    bool operator()(float x, float y) const {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    }
};

struct RoundRect {
    float left, top, right, bottom, radius;
    bool operator()(float x, float y) const {
        if (x < left || x > right || y < top || y > bottom)
            return false;
        float nx = x < left + radius ? left + radius : (x > right - radius ? right - radius : x);
        float ny = y < top + radius ? top + radius : (y > bottom - radius ? bottom - radius : y);
        return (x - nx) * (x - nx) + (y - ny) * (y - ny) <= radius * radius;
    }
    RoundRect grown(float by) const {
        return {left - by, top - by, right + by, bottom + by, radius + by};
    }
};

// Value noise on a lattice that repeats over the tile, summed over several scales.
class WrapNoise {
  public:
    WrapNoise(Random& random, int sSize, int coarsest, int octaves) : size(sSize) {
        int cells = coarsest;
        for (int i = 0; i < octaves && cells <= size; i++, cells *= 2) {
            std::vector<float> values(cells * cells);
            for (float& value : values)
                value = random.unit();
            layers.push_back(values);
            layerCells.push_back(cells);
        }
    }
    // 0..1, periodic over `size` pixels on both axes.
    float at(float x, float y) const {
        float sum = 0, weight = 0, amplitude = 1;
        for (size_t i = 0; i < layers.size(); i++) {
            sum += amplitude * sample(i, x, y);
            weight += amplitude;
            amplitude *= 0.5f;
        }
        return sum / weight;
    }

  private:
    float sample(size_t layer, float x, float y) const {
        int cells = layerCells[layer];
        float fx = x * cells / size, fy = y * cells / size;
        int x0 = (int)std::floor(fx), y0 = (int)std::floor(fy);
        float tx = fx - x0, ty = fy - y0;
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        const std::vector<float>& v = layers[layer];
        auto value = [&](int cx, int cy) { return v[wrap(cy, cells) * cells + wrap(cx, cells)]; };
        float top = value(x0, y0) + (value(x0 + 1, y0) - value(x0, y0)) * tx;
        float bottom = value(x0, y0 + 1) + (value(x0 + 1, y0 + 1) - value(x0, y0 + 1)) * tx;
        return top + (bottom - top) * ty;
    }
    int size;
    std::vector<std::vector<float>> layers;
    std::vector<int> layerCells;
};

// One jittered point per cell; distances are measured around the tile so the pattern wraps.
class WrapCells {
  public:
    struct Hit {
        float nearest, second; // distances to the closest and second closest point
        float dx, dy;          // from the closest point to the sample
        int cell;              // index of the closest point's cell
    };
    WrapCells(Random& random, int sSize, int sCells, float jitter) : size(sSize), cells(sCells) {
        float cellSize = (float)size / cells;
        for (int i = 0; i < cells * cells; i++) {
            float x = (i % cells + 0.5f + random.between(-jitter, jitter) * 0.5f) * cellSize;
            float y = (i / cells + 0.5f + random.between(-jitter, jitter) * 0.5f) * cellSize;
            pointX.push_back(x);
            pointY.push_back(y);
        }
    }
    Hit at(float x, float y) const {
        float cellSize = (float)size / cells;
        int cx = (int)std::floor(x / cellSize), cy = (int)std::floor(y / cellSize);
        Hit hit{1e9f, 1e9f, 0, 0, 0};
        for (int oy = -2; oy <= 2; oy++)
            for (int ox = -2; ox <= 2; ox++) {
                int index = wrap(cy + oy, cells) * cells + wrap(cx + ox, cells);
                float px = pointX[index] + std::floor((float)(cx + ox) / cells) * size;
                float py = pointY[index] + std::floor((float)(cy + oy) / cells) * size;
                float dx = x - px, dy = y - py;
                float distance = std::sqrt(dx * dx + dy * dy);
                if (distance < hit.nearest) {
                    hit.second = hit.nearest;
                    hit = {distance, hit.second, dx, dy, index};
                } else if (distance < hit.second) {
                    hit.second = distance;
                }
            }
        return hit;
    }
    int count() const { return cells * cells; }

  private:
    int size, cells;
    std::vector<float> pointX, pointY;
};

// Scatters small specks of a colour; they wrap at the tile edges.
void specks(Image& image, Random& random, int count, Rgba colour, float strength) {
    for (int i = 0; i < count; i++) {
        int x = random.below(image.width), y = random.below(image.height);
        blend(image.at(x, y), colour, strength);
        if (random.below(3) == 0)
            blend(image.at(x + 1, y), colour, strength * 0.6f);
        if (random.below(3) == 0)
            blend(image.at(x, y + 1), colour, strength * 0.6f);
    }
}

Image makeDirt(Random& random) {
    Image image(TileSize, TileSize);
    WrapNoise clumps(random, TileSize, 4, 4);
    WrapNoise grain(random, TileSize, 32, 2);
    Rgba dark = rgb(92, 58, 34), light = rgb(140, 96, 58);
    for (int y = 0; y < TileSize; y++)
        for (int x = 0; x < TileSize; x++) {
            float shade = clumps.at(x, y) * 0.6f + grain.at(x, y) * 0.4f;
            image.at(x, y) = mix(dark, light, smooth(0.2f, 0.8f, shade));
        }
    specks(image, random, 70, rgb(60, 36, 20), 0.8f);
    specks(image, random, 45, rgb(170, 128, 86), 0.7f);
    // A few little stones half buried in the soil.
    for (int i = 0; i < 7; i++) {
        int x = random.below(TileSize), y = random.below(TileSize);
        Rgba stone = mix(rgb(120, 110, 100), rgb(150, 140, 125), random.unit());
        blend(image.at(x, y), stone, 1);
        blend(image.at(x + 1, y), stone, 1);
        blend(image.at(x, y + 1), scaled(stone, 0.8f), 1);
        blend(image.at(x + 1, y + 1), scaled(stone, 0.7f), 1);
        blend(image.at(x, y - 1), rgb(60, 36, 20), 0.5f);
    }
    return image;
}

Image makeStone(Random& random) {
    Image image(TileSize, TileSize);
    WrapCells blocks(random, TileSize, 4, 0.7f);
    WrapNoise rough(random, TileSize, 8, 4);
    std::vector<float> blockShade;
    for (int i = 0; i < blocks.count(); i++)
        blockShade.push_back(random.between(0.8f, 1.12f));
    Rgba base = rgb(128, 128, 132), mortar = rgb(52, 52, 56);
    for (int y = 0; y < TileSize; y++)
        for (int x = 0; x < TileSize; x++) {
            WrapCells::Hit hit = blocks.at(x + 0.5f, y + 0.5f);
            float edge = hit.second - hit.nearest;
            // Light from the top left: brighten the upper left rim of each block, darken the rest.
            float bevel = (-hit.dx - hit.dy) / (hit.nearest + 1.0f);
            float rim = 1 - smooth(1.5f, 5.0f, edge);
            float shade = blockShade[hit.cell] * (0.88f + 0.24f * rough.at(x, y));
            shade *= 1 + 0.32f * rim * bevel;
            Rgba colour = scaled(base, shade);
            image.at(x, y) = mix(colour, mortar, 1 - smooth(0.6f, 1.6f, edge));
        }
    specks(image, random, 60, rgb(90, 90, 95), 0.5f);
    specks(image, random, 40, rgb(175, 175, 180), 0.45f);
    // Thin cracks wandering across a few blocks.
    for (int i = 0; i < 3; i++) {
        float x = random.below(TileSize), y = random.below(TileSize);
        float angle = random.between(0, 2 * Pi);
        int length = 4 + random.below(5);
        for (int step = 0; step < length; step++) {
            blend(image.at((int)std::floor(x), (int)std::floor(y)), mortar, 0.7f);
            angle += random.between(-0.3f, 0.3f);
            x += std::cos(angle);
            y += std::sin(angle);
        }
    }
    return image;
}

Image makeWater(Random& random) {
    Image image(TileSize, TileSize);
    WrapNoise depth(random, TileSize, 4, 3);
    WrapNoise warp(random, TileSize, 4, 3);
    Rgba deep = rgb(22, 70, 170), shallow = rgb(45, 115, 215), crest = rgb(190, 230, 255);
    for (int y = 0; y < TileSize; y++)
        for (int x = 0; x < TileSize; x++) {
            Rgba colour = mix(deep, shallow, smooth(0.2f, 0.8f, depth.at(x, y)));
            // Wavy bands: three per tile vertically, bent by noise; only whole periods so it wraps.
            float phase = 2 * Pi * (3.0f * y / TileSize + 1.0f * x / TileSize) +
                          8.0f * (warp.at(x, y) - 0.5f);
            float wave = std::sin(phase);
            colour = mix(colour, scaled(deep, 0.85f), smooth(0.3f, -0.9f, wave) * 0.35f);
            colour = mix(colour, crest, smooth(0.86f, 0.98f, wave) * 0.8f);
            image.at(x, y) = colour;
        }
    specks(image, random, 10, rgb(235, 248, 255), 0.9f);
    return image;
}

Image makeSand(Random& random) {
    Image image(TileSize, TileSize);
    WrapNoise drift(random, TileSize, 4, 3);
    Rgba low = rgb(214, 190, 128), high = rgb(240, 222, 160);
    for (int y = 0; y < TileSize; y++)
        for (int x = 0; x < TileSize; x++) {
            // Gentle wind ripples, whole periods across the tile so the pattern wraps.
            float ripple = std::sin(2 * Pi * (2.0f * x / TileSize + 4.0f * y / TileSize) +
                                    6.0f * drift.at(x, y));
            float shade = 0.55f * drift.at(x, y) + 0.3f * (ripple * 0.5f + 0.5f);
            shade += random.between(-0.12f, 0.12f); // per pixel grain
            image.at(x, y) = mix(low, high, clamp01(shade));
        }
    specks(image, random, 90, rgb(176, 146, 88), 0.7f);
    specks(image, random, 60, rgb(252, 244, 210), 0.8f);
    specks(image, random, 12, rgb(150, 120, 95), 0.6f);
    return image;
}

Image makeGravel(Random& random) {
    Image image(TileSize, TileSize);
    WrapCells pebbles(random, TileSize, 8, 0.8f);
    WrapNoise rough(random, TileSize, 16, 2);
    std::vector<Rgba> pebbleColour;
    for (int i = 0; i < pebbles.count(); i++) {
        Rgba grey = rgb(128, 124, 118), brown = rgb(132, 108, 82), pale = rgb(160, 154, 144);
        Rgba colour = mix(grey, brown, random.unit());
        colour = mix(colour, pale, random.unit() * 0.5f);
        pebbleColour.push_back(scaled(colour, random.between(0.85f, 1.1f)));
    }
    Rgba gap = rgb(62, 52, 42);
    for (int y = 0; y < TileSize; y++)
        for (int x = 0; x < TileSize; x++) {
            WrapCells::Hit hit = pebbles.at(x + 0.5f, y + 0.5f);
            float edge = hit.second - hit.nearest;
            float round = hit.nearest / (hit.nearest + edge * 0.5f + 0.01f);
            // Rounded pebbles: lighter up-left, darker towards their rims.
            float light = (-hit.dx - hit.dy) / (hit.nearest + 1.5f);
            Rgba colour = scaled(pebbleColour[hit.cell], (1.05f - 0.3f * round * round) *
                                                             (1 + 0.15f * light) *
                                                             (0.92f + 0.16f * rough.at(x, y)));
            image.at(x, y) = mix(colour, gap, 1 - smooth(0.8f, 2.2f, edge));
        }
    return image;
}

Image makeLava(Random& random) {
    Image image(TileSize, TileSize);
    WrapCells plates(random, TileSize, 4, 0.75f);
    WrapNoise heat(random, TileSize, 4, 4);
    WrapNoise flicker(random, TileSize, 16, 2);
    Rgba crust = rgb(110, 20, 8), warm = rgb(205, 55, 10), glow = rgb(255, 140, 20),
         core = rgb(255, 238, 110);
    for (int y = 0; y < TileSize; y++)
        for (int x = 0; x < TileSize; x++) {
            WrapCells::Hit hit = plates.at(x + 0.5f, y + 0.5f);
            float edge = hit.second - hit.nearest;
            float h = heat.at(x, y) * 0.7f + flicker.at(x, y) * 0.3f;
            // Plates of cooling crust, hotter where the noise says so.
            Rgba colour = mix(crust, warm, smooth(0.3f, 0.75f, h));
            // Molten cracks between plates: white-yellow core, orange glow fading outwards.
            float crack = 1 - smooth(0.5f, 7.0f, edge);
            colour = mix(colour, glow, crack * crack);
            colour = mix(colour, core, 1 - smooth(0.4f, 1.2f + 2.0f * h, edge));
            image.at(x, y) = colour;
        }
    specks(image, random, 25, rgb(255, 200, 60), 0.7f);
    specks(image, random, 30, rgb(70, 10, 5), 0.6f);
    return image;
}

// Where a figure drawn in its own units lands in an image: a figure point (x, y) is drawn
// at (left + x * scale, top + y * scale). The sprites use scale 1; the icons reuse a sprite
// at other sizes.
struct Placement {
    float left, top, scale;
    template <typename Shape> auto shape(Shape inside) const {
        return [=](float x, float y) { return inside((x - left) / scale, (y - top) / scale); };
    }
    template <typename Paint> auto paint(Paint colourAt) const {
        return [=](float x, float y) { return colourAt((x - left) / scale, (y - top) / scale); };
    }
};

// The player's helmeted face in a 32x32 figure.
void drawPlayer(Image& image, Placement at) {
    Rgba outline = rgb(20, 28, 48), steel = rgb(168, 184, 206), steelDark = rgb(96, 110, 136),
         blue = rgb(36, 92, 214), blueLight = rgb(100, 160, 255), skin = rgb(238, 190, 150);
    Ellipse dome{16, 14, 13, 12.5f};
    RoundRect cheeks{4.5f, 12, 27.5f, 29.5f, 4};
    // Dark outline first, then the helmet shaded from the top left.
    fill(image, outline, at.shape(Ellipse{16, 14, 14.3f, 13.8f}));
    fill(image, outline, at.shape(cheeks.grown(1.3f)));
    auto steelAt = [&](float x, float y) {
        float light = clamp01(1 - ((x - 10) * (x - 10) + (y - 7) * (y - 7)) / 260.0f);
        return mix(steelDark, steel, 0.35f + 0.65f * light);
    };
    fillShaded(image, at.shape(dome), at.paint(steelAt));
    fillShaded(image, at.shape(cheeks), at.paint(steelAt));
    fill(image, rgb(235, 242, 255), at.shape(Ellipse{10, 7, 3, 2})); // shine
    // Blue crest over the top and a blue brow band.
    fill(image, outline, at.shape(RoundRect{12.8f, 0.2f, 19.2f, 12, 2}));
    fillShaded(image, at.shape(RoundRect{14, 1.3f, 18, 11, 1.5f}),
               at.paint([&](float x, float) { return x < 15.5f ? blueLight : blue; }));
    fill(image, blue, at.shape(RoundRect{4, 11, 28, 14, 1}));
    fill(image, blueLight, at.shape(RoundRect{4, 11, 28, 11.8f, 0.5f}));
    // The face in the opening, with a nose guard down the middle.
    fill(image, outline, at.shape(RoundRect{8.5f, 14, 23.5f, 28.5f, 3}));
    fill(image, skin, at.shape(RoundRect{9.5f, 14.5f, 22.5f, 27.5f, 2.5f}));
    // Chin shadow.
    fill(image, rgb(206, 150, 115), at.shape(RoundRect{9.5f, 24, 22.5f, 27.5f, 2.5f}));
    fill(image, outline, at.shape(RoundRect{14.5f, 13, 17.5f, 21.5f, 1}));
    fill(image, steel, at.shape(RoundRect{15.2f, 13, 16.8f, 20.8f, 0.8f}));
    // Eyes: white, blue iris, dark brows.
    for (float ex : {12.0f, 20.0f}) {
        fill(image, rgb(255, 255, 255), at.shape(Ellipse{ex, 18, 2.2f, 1.6f}));
        fill(image, rgb(30, 80, 200),
             at.shape(Ellipse{ex + (ex < 16 ? 0.6f : -0.6f), 18, 1.1f, 1.3f}));
        fill(image, rgb(70, 45, 30), at.shape(RoundRect{ex - 2.4f, 15.2f, ex + 2.4f, 16.2f, 0.4f}));
    }
    fill(image, rgb(150, 70, 60), at.shape(RoundRect{13, 23.3f, 19, 24.3f, 0.5f})); // mouth
}

Image makePlayer() {
    Image image(SpriteSize, SpriteSize);
    drawPlayer(image, {0, 0, 1});
    return image;
}

// The application icon at size x size pixels: the player's face on a rounded badge of murky
// mire green, drawn from shapes at every size rather than scaled from one picture.
Image makeIcon(int size) {
    Image image(size, size);
    float unit = size / 32.0f;
    RoundRect badge{0, 0, (float)size, (float)size, 7 * unit};
    fill(image, rgb(16, 30, 20), badge);
    Rgba top = rgb(92, 140, 76), bottom = rgb(38, 66, 40);
    RoundRect inner = badge.grown(-std::max(1.0f, unit));
    fillShaded(image, inner, [&](float, float y) { return mix(top, bottom, y / size); });
    // Ripples of the mire under the face.
    fill(image, rgb(120, 170, 110), Ellipse{9 * unit, 27 * unit, 5 * unit, 1.2f * unit});
    fill(image, rgb(120, 170, 110), Ellipse{24 * unit, 28.5f * unit, 4 * unit, unit});
    drawPlayer(image, {3 * unit, 2 * unit, 0.8125f * unit});
    return image;
}

Image makeZombie(Random& random) {
    Image image(SpriteSize, SpriteSize);
    Rgba outline = rgb(22, 40, 18), skin = rgb(110, 170, 80), rot = rgb(70, 118, 58),
         hair = rgb(48, 56, 30);
    RoundRect head{5, 3, 27, 30, 8};
    fill(image, outline, head.grown(1.3f));
    WrapNoise blotches(random, SpriteSize, 4, 3);
    fillShaded(image, head, [&](float x, float y) {
        float shade = smooth(0.45f, 0.7f, blotches.at(x, y));
        Rgba colour = mix(skin, rot, shade);
        return scaled(colour, 1.05f - 0.2f * clamp01((x + y - 20) / 40.0f));
    });
    // Ragged hair over the forehead.
    fill(image, outline, [](float x, float y) {
        float fringe = 9.5f + 2.2f * std::sin(x * 1.9f) + 1.2f * std::sin(x * 0.7f + 1);
        return y < fringe && RoundRect{5, 2, 27, 30, 8}.grown(1.3f)(x, y);
    });
    fill(image, hair, [](float x, float y) {
        float fringe = 8.5f + 2.2f * std::sin(x * 1.9f) + 1.2f * std::sin(x * 0.7f + 1);
        return y < fringe && RoundRect{5, 3, 27, 30, 8}(x, y);
    });
    // Sunken eyes, uneven, with a sickly red glow.
    fill(image, rgb(40, 60, 30), Ellipse{11, 15.5f, 4, 3.5f});
    fill(image, rgb(40, 60, 30), Ellipse{21.5f, 16, 3.5f, 3});
    fill(image, rgb(12, 16, 10), Ellipse{11, 15.7f, 2.8f, 2.4f});
    fill(image, rgb(12, 16, 10), Ellipse{21.5f, 16.2f, 2.3f, 2});
    fill(image, rgb(230, 50, 30), Ellipse{11.5f, 15.8f, 1.1f, 1.1f});
    fill(image, rgb(230, 50, 30), Ellipse{21.2f, 16.3f, 0.9f, 0.9f});
    // Nose holes.
    fill(image, rgb(30, 50, 24), Ellipse{15, 20.5f, 0.8f, 1});
    fill(image, rgb(30, 50, 24), Ellipse{17.5f, 20.5f, 0.8f, 1});
    // A gaping crooked mouth with a few yellow teeth hanging from the top.
    fill(image, rgb(28, 40, 22), RoundRect{9.3f, 22, 23.2f, 27.3f, 2.2f});
    fill(image, rgb(60, 14, 14), [](float x, float y) {
        float middle = 24.6f + 0.1f * (x - 16);
        return x > 10 && x < 22.5f && std::fabs(y - middle) < 1.6f + 0.35f * std::sin(x * 0.9f);
    });
    Rgba tooth = rgb(228, 218, 150);
    fill(image, tooth, RoundRect{11.6f, 22.9f, 13.2f, 24.8f, 0.4f});
    fill(image, tooth, RoundRect{15, 23.2f, 16.6f, 24.6f, 0.4f});
    fill(image, tooth, RoundRect{19.2f, 23.5f, 20.6f, 25.6f, 0.4f});
    fill(image, tooth, RoundRect{17, 25.4f, 18.4f, 26.6f, 0.4f});
    // Stitched scar on the left cheek.
    Rgba stitch = rgb(58, 30, 28);
    fill(image, stitch, [](float x, float y) {
        return x > 5.6f && x < 10 && std::fabs(y - (18.6f + 0.35f * (x - 5.6f))) < 0.45f;
    });
    for (float sx : {6.8f, 8.8f})
        fill(image, stitch,
             RoundRect{sx - 0.4f, 17.6f + 0.35f * (sx - 5.6f), sx + 0.4f,
                       20.4f + 0.35f * (sx - 5.6f), 0.2f});
    return image;
}

Image makeSkeleton() {
    Image image(SpriteSize, SpriteSize);
    Rgba outline = rgb(58, 54, 50), bone = rgb(238, 234, 218), boneShade = rgb(186, 180, 160),
         hollow = rgb(14, 12, 12);
    Ellipse cranium{16, 13, 12.5f, 11.5f};
    RoundRect jaw{8.5f, 17, 23.5f, 30, 4};
    fill(image, outline, Ellipse{16, 13, 13.8f, 12.8f});
    fill(image, outline, jaw.grown(1.3f));
    auto boneAt = [&](float x, float y) {
        float light = clamp01(1 - ((x - 11) * (x - 11) + (y - 8) * (y - 8)) / 330.0f);
        return mix(boneShade, bone, 0.25f + 0.75f * light);
    };
    fillShaded(image, cranium, boneAt);
    fillShaded(image, jaw, boneAt);
    // Cheekbone notches where the jaw meets the skull.
    fill(image, outline, Ellipse{7.8f, 21.5f, 1.5f, 2});
    fill(image, outline, Ellipse{24.2f, 21.5f, 1.5f, 2});
    // Big hollow eye sockets.
    fill(image, hollow, Ellipse{10.8f, 15, 4, 4.4f});
    fill(image, hollow, Ellipse{21.2f, 15, 4, 4.4f});
    fill(image, rgb(90, 180, 255), Ellipse{11.3f, 15.4f, 0.9f, 0.9f});
    fill(image, rgb(90, 180, 255), Ellipse{20.7f, 15.4f, 0.9f, 0.9f});
    // Nose: an upside down heart.
    fill(image, hollow, [](float x, float y) {
        return y > 19.2f && y < 23 && std::fabs(x - 16) < (y - 19.2f) * 0.55f + 0.3f;
    });
    // Teeth: a row of white blocks between two dark gaps.
    fill(image, hollow, RoundRect{10, 24.2f, 22, 25.2f, 0.3f});
    fill(image, hollow, RoundRect{10.5f, 27.8f, 21.5f, 28.6f, 0.3f});
    for (int i = 0; i <= 6; i++) {
        float tx = 10.8f + i * 1.75f;
        fill(image, rgb(120, 115, 100), RoundRect{tx - 0.25f, 25.2f, tx + 0.25f, 27.8f, 0.1f});
    }
    // A crack over the brow.
    fill(image, outline, [](float x, float y) {
        return x > 17 && x < 22 &&
               std::fabs(y - (4 + 0.6f * (x - 17) + 0.8f * std::sin(x * 2))) < 0.45f;
    });
    return image;
}

// A round glowing shot: soft halo, solid ball with a dark rim, white-hot centre.
Image makeShot(Rgba body, Rgba halo, Rgba rim) {
    Image image(ShotSize, ShotSize);
    fillShaded(image, Ellipse{8, 8, 7.8f, 7.8f}, [&](float x, float y) {
        float distance = std::sqrt((x - 8) * (x - 8) + (y - 8) * (y - 8));
        Rgba colour = halo;
        colour.a = 0.55f * (1 - smooth(4.5f, 7.8f, distance));
        return colour;
    });
    fill(image, rim, Ellipse{8, 8, 5.3f, 5.3f});
    fillShaded(image, Ellipse{8, 8, 4.4f, 4.4f}, [&](float x, float y) {
        float distance = std::sqrt((x - 7.2f) * (x - 7.2f) + (y - 7.2f) * (y - 7.2f));
        return mix(rgb(255, 255, 255), body, smooth(0.5f, 3.2f, distance));
    });
    return image;
}

bool save(const Image& image, const std::string& path) {
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(image.width, image.height);
    if (!bitmap)
        return false;
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    if (!region) {
        al_destroy_bitmap(bitmap);
        return false;
    }
    for (int y = 0; y < image.height; y++) {
        unsigned char* row = (unsigned char*)region->data + y * region->pitch;
        for (int x = 0; x < image.width; x++) {
            Rgba pixel = image.pixels[y * image.width + x];
            unsigned char alpha = (unsigned char)std::lround(clamp01(pixel.a) * 255);
            // Fully transparent pixels are stored black so filtering never bleeds stray colour.
            if (alpha == 0)
                pixel = {0, 0, 0, 0};
            row[x * 4 + 0] = (unsigned char)std::lround(clamp01(pixel.r) * 255);
            row[x * 4 + 1] = (unsigned char)std::lround(clamp01(pixel.g) * 255);
            row[x * 4 + 2] = (unsigned char)std::lround(clamp01(pixel.b) * 255);
            row[x * 4 + 3] = alpha;
        }
    }
    al_unlock_bitmap(bitmap);
    bool saved = al_save_bitmap(path.c_str(), bitmap);
    al_destroy_bitmap(bitmap);
    return saved;
}

bool makeFolder(const std::string& folder) {
    if (al_make_directory(folder.c_str()))
        return true;
    std::fprintf(stderr, "mirelock-gen-assets: cannot create folder %s\n", folder.c_str());
    return false;
}

struct Output {
    std::string path;
    Image image;
};

} // namespace

int main(int argc, char** argv) {
    std::string textures = argc > 1 ? argv[1] : "assets/textures";
    std::string icons = argc > 2 ? argv[2] : "assets/icons";
    if (!al_install_system(ALLEGRO_VERSION_INT, nullptr) || !al_init_image_addon()) {
        std::fprintf(stderr, "mirelock-gen-assets: cannot start Allegro\n");
        return 1;
    }
    int status = 0;
    if (!makeFolder(textures) || !makeFolder(icons)) {
        status = 1;
    } else {
        // Each texture gets its own seed, so changing one never reshuffles the others.
        Random dirt{{0x2f6b1d3u}}, stone{{0x51a9e07u}}, water{{0x7c03b4du}}, sand{{0x1e8d6c5u}},
            gravel{{0x64f2a91u}}, lava{{0x3b7e5f9u}}, zombie{{0x48c1d27u}};
        std::string t = textures + "/";
        std::vector<Output> outputs = {
            {t + "dirt.png", makeDirt(dirt)},
            {t + "stone.png", makeStone(stone)},
            {t + "water.png", makeWater(water)},
            {t + "sand.png", makeSand(sand)},
            {t + "gravel.png", makeGravel(gravel)},
            {t + "lava.png", makeLava(lava)},
            {t + "player.png", makePlayer()},
            {t + "zombie.png", makeZombie(zombie)},
            {t + "skeleton.png", makeSkeleton()},
            {t + "bullet.png", makeShot(rgb(255, 226, 40), rgb(255, 200, 40), rgb(120, 70, 0))},
            {t + "bullet2.png", makeShot(rgb(250, 70, 235), rgb(255, 90, 240), rgb(90, 10, 90))},
        };
        // The sizes of the hicolor icon theme's fixed-size folders that desktops look in.
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
            outputs.push_back({icons + "/" + name, makeIcon(size)});
        }
        for (const Output& output : outputs) {
            if (!save(output.image, output.path)) {
                std::fprintf(stderr, "mirelock-gen-assets: cannot write %s\n", output.path.c_str());
                status = 1;
                break;
            }
        }
    }
    al_shutdown_image_addon();
    al_uninstall_system();
    return status;
}
