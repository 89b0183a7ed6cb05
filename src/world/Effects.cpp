/*
 * Turns a frame's placed events into short-lived pictures drawn with Allegro. take() first ages
 * what is running and then starts new effects, so that each new one is drawn from age 0. Nothing
 * is removed when it ends: the const drawing methods skip a slot whose age has passed its time,
 * and a later effect overwrites it. The drawing derives sizes and strengths from those ages alone.
 * World y grows upward and screen y downward, so a stored direction has its y negated before it is
 * drawn.
 */
#include "world/Effects.h"

#include <algorithm>
#include <cmath>

#include <allegro5/allegro_primitives.h>

#include "actors/Entity.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// A colour of the given strength, premultiplied as the library blends it.
ALLEGRO_COLOR faded(float r, float g, float b, double alpha) {
    const float a = (float)std::max(0.0, std::min(1.0, alpha));
    return al_map_rgba_f(r * a, g * a, b * a, a);
}

// The view pixel of a world point.
void onView(double x, double y, const Camera& camera, double size, int rows, float& px, float& py) {
    px = (float)(x * size + camera.xMove);
    // The flip of y: with 10 rows of 32-pixel tiles and no camera offset, world y 7 lands (10 - 7)
    // * 32 = 96 pixels down.
    py = (float)((rows - y) * size + camera.yMove);
}

} // namespace

// In Off mode the events are dropped and nothing ages, so effects running at the switch resume at
// the same ages if another mode is set.
void Effects::take(const FrameEvents& events, double dt, const Entity* hero) {
    if (mode_ == EffectsMode::Off) {
        return;
    }
    clock += dt;
    for (Flash& flash : flashes) {
        flash.age += dt;
    }
    sparks.age(dt);
    pieces.age(dt);
    marks.age(dt);
    muzzles.age(dt);
    // A full glow of 1 is gone after 1 / 2.5 = 0.4 seconds.
    hurtGlow = std::max(0.0, hurtGlow - dt * 2.5);
    shakeAge += dt;
    sinceShake += dt;
    if (heroFall.running) {
        heroFall.age += dt;
        // The end of this run is also what lets holdsLossWords() turn false.
        heroFall.running = heroFall.age < heroFallTime;
    }
    for (int at = 0; at < events.placedCount; at++) {
        start(events.placed[at], hero);
    }
    // After the fall the share stays at the 0 that start() set, and the actor is no longer read
    // here.
    if (hero && heroStanding) {
        healthShare = std::max(0.0, hero->getHealth() / hero->getBaseHealth());
    }
}

void Effects::start(const PlacedEvent& event, const Entity* hero) {
    switch (event.kind) {
    case PlacedEvent::Shot: {
        // add() hands back a used slot with its old contents, so the whole Spot is assigned, which
        // also sets its age to 0.
        Spot& muzzle = muzzles.add();
        muzzle = Spot{event.x, event.y, event.dx, event.dy, 0, {}};
        // Kept apart from the muzzle flash, because the wedge in drawOnActor() stays until the
        // next shot changes it.
        if (event.who == hero) {
            facingX = event.dx;
            facingY = event.dy;
        }
        break;
    }
    case PlacedEvent::Hit: {
        flash(event.who);
        // Three sparks thrown back from the spot, fanned about the bullet's way.
        for (int spark = -1; spark <= 1; spark++) {
            // The turns are pi - 0.6, pi and pi + 0.6, applied as a rotation of the bullet's
            // direction. For a bullet flying along (1, 0) the middle spark points to (-1, 0) and
            // the outer two to about (-0.83, 0.56) and (-0.83, -0.56).
            const double turn = pi + spark * 0.6;
            const double c = std::cos(turn), s = std::sin(turn);
            Spot& spot = sparks.add();
            spot = Spot{event.x, event.y, event.dx * c - event.dy * s, event.dx * s + event.dy * c,
                        0,       {}};
        }
        break;
    }
    case PlacedEvent::Hurt:
        if (event.who == hero) {
            // Each hurt refills the glow, while the shake restarts only after shakeGap. Under
            // constant damage a shake of 0.25 seconds is thus followed by a pause of about as
            // long.
            hurtGlow = 1;
            if (sinceShake >= shakeGap) {
                shakeAge = 0;
                sinceShake = 0;
            }
        }
        break;
    case PlacedEvent::Fall:
        burst(event);
        // The second test matters because hero is followed below, and a null who would equal a
        // null hero.
        if (event.who == hero && hero) {
            heroStanding = false;
            healthShare = 0;
            // Copies all that the collapse needs, so drawing it does not go back to the actor. The
            // place is the one last given to noteHeroSprite(), and the bitmap is held by pointer
            // only, so it must stay loaded until the fall has been drawn.
            heroFall = HeroFall{true,
                                0,
                                hero->getTexture(),
                                heroLeft,
                                heroTop,
                                hero->boxWidth(),
                                hero->boxLength()};
        } else {
            Spot& mark = marks.add();
            mark = Spot{event.x, event.y, 0, 0, 0, {}};
        }
        break;
    }
}

// Gives an actor at most one slot: a repeated hit restarts the flash it has. The pointer is only
// compared, here and in flashOf(), and not followed, so a slot may outlast its actor.
void Effects::flash(const Entity* actor) {
    Flash* oldest = &flashes[0];
    for (Flash& flash : flashes) {
        if (flash.actor == actor) {
            flash.age = 0;
            return;
        }
        // Unused slots start at flashTime and keep ageing, so they are taken before a running
        // flash. Only when all 32 are running is the longest-running one cut short.
        if (flash.age > oldest->age) {
            oldest = &flash;
        }
    }
    *oldest = Flash{actor, 0};
}

double Effects::flashOf(const Entity* actor) const {
    for (const Flash& flash : flashes) {
        if (flash.actor == actor && flash.age < flashTime) {
            // Fades in a straight line: 0.025 seconds into the 0.1 the strength is 0.75.
            return 1 - flash.age / flashTime;
        }
    }
    return 0;
}

void Effects::burst(const PlacedEvent& event) {
    const ALLEGRO_COLOR colour = piecesColour(event.actor);
    for (int piece = 0; piece < piecesPerFall; piece++) {
        // Evenly round, each a little apart in speed, so that the burst reads as pieces.
        const double turn = 2 * pi * (piece + 0.5) / piecesPerFall;
        // Gives 1.2, 1.55 and 1.9 tiles per second in turn. For pieces dx and dy hold this
        // velocity, not a unit direction as for sparks.
        const double speed = 1.2 + 0.35 * (piece % 3);
        // The pool of 96 holds the pieces of 12 falls; a 13th within pieceTime overwrites the
        // oldest ones.
        Spot& spot = pieces.add();
        spot = Spot{event.x, event.y, std::cos(turn) * speed, std::sin(turn) * speed, 0, colour};
    }
}

ALLEGRO_COLOR Effects::piecesColour(PlacedEvent::Actor actor) {
    switch (actor) {
    case PlacedEvent::Zombie:
        return al_map_rgb(70, 150, 60);
    case PlacedEvent::Skeleton:
        return al_map_rgb(225, 222, 205);
    case PlacedEvent::Player:
        return al_map_rgb(200, 60, 50);
    default:
        return al_map_rgb(160, 160, 160);
    }
}

void Effects::drawMarks(const Camera& camera, double size, int rows) const {
    if (mode_ == EffectsMode::Off) {
        return;
    }
    const float radius = (float)(size * 0.34);
    for (const Spot& mark : marks.spots) {
        // Slots that were not used yet start at an age of 1e9, so this test skips them as well as
        // the ended ones.
        if (mark.age >= markTime) {
            continue;
        }
        float px, py;
        onView(mark.x, mark.y, camera, size, rows, px, py);
        const double strength = 1 - mark.age / markTime;
        // A dark stain with a darker core, flattened on the ground.
        al_draw_filled_ellipse(px, py + radius * 0.3f, radius, radius * 0.6f,
                               faded(0.16f, 0.05f, 0.04f, 0.75 * strength));
        al_draw_filled_ellipse(px, py + radius * 0.3f, radius * 0.55f, radius * 0.33f,
                               faded(0.08f, 0.02f, 0.02f, 0.8 * strength));
    }
}

void Effects::drawOnActor(const Entity* ent, bool isHero, double sx, double sy) const {
    if (mode_ == EffectsMode::Off) {
        return;
    }
    const float w = (float)ent->boxWidth();
    const float h = (float)ent->boxLength();
    const double strength = flashOf(ent);
    if (strength > 0) {
        // The sprite added onto itself, brighter toward white; the bar whitened.
        int op, src, dst;
        // The blender is drawing state that outlives this call, so it is saved here and put back
        // after the one additive draw; otherwise later sprites would be added onto the picture
        // too.
        al_get_blender(&op, &src, &dst);
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ONE);
        ALLEGRO_BITMAP* texture = ent->getTexture();
        const float k = (float)strength;
        al_draw_tinted_scaled_bitmap(
            texture, al_map_rgba_f(k, k, k, k), 0, 0, (float)al_get_bitmap_width(texture),
            (float)al_get_bitmap_height(texture), (float)sx, (float)sy, w, h, 0);
        al_set_blender(op, src, dst);
        if (!isHero) {
            // A mob's health bar stands under its sprite.
            al_draw_filled_rectangle((float)sx, (float)sy + h + 5, (float)sx + w,
                                     (float)sy + h + 10, faded(1, 1, 1, 0.7 * strength));
        }
    }
    if (isHero && (facingX != 0 || facingY != 0)) {
        // A small wedge on the side the player last fired, pointing that way.
        const float cx = (float)sx + w / 2, cy = (float)sy + h / 2;
        // From here on the direction is in screen terms, so a shot going up in the world has a
        // negative fy.
        const float fx = (float)facingX, fy = (float)-facingY;
        const float tipX = cx + fx * (w / 2 + 7), tipY = cy + fy * (h / 2 + 7);
        // The base lies 1 pixel outside the box and the tip 7. For a 32-pixel-wide box and a shot
        // to the right, these are 17 and 23 pixels from the centre.
        const float baseX = cx + fx * (w / 2 + 1), baseY = cy + fy * (h / 2 + 1);
        const float side = 4;
        // (-fy, fx) is the direction turned by a right angle, which sets the base's two corners 4
        // pixels to either side.
        al_draw_filled_triangle(tipX, tipY, baseX - fy * side, baseY + fx * side, baseX + fy * side,
                                baseY - fx * side, al_map_rgb(255, 236, 120));
    }
}

void Effects::drawOnBars(const Entity* hero, double sx, double sy) const {
    if (mode_ == EffectsMode::Off) {
        return;
    }
    const double strength = flashOf(hero);
    if (strength > 0) {
        const float h = (float)hero->boxLength();
        al_draw_filled_rectangle((float)sx, (float)sy + h + 4, (float)(sx + hero->boxWidth()),
                                 (float)sy + h + 16, faded(1, 1, 1, 0.7 * strength));
    }
}

void Effects::drawOverActors(const Camera& camera, double size, int rows) const {
    if (mode_ == EffectsMode::Off) {
        return;
    }
    for (const Spot& piece : pieces.spots) {
        if (piece.age >= pieceTime) {
            continue;
        }
        // Thrown out and slowing: the distance flown eases toward its end.
        const double t = piece.age / pieceTime;
        // The integral of a speed that falls evenly to zero over pieceTime. At t = 1 it is 0.6 *
        // 0.5 = 0.3, so the slowest piece ends 1.2 * 0.3 = 0.36 tiles out and the fastest 0.57.
        const double flown = pieceTime * (t - t * t / 2);
        float px, py;
        onView(piece.x + piece.dx * flown, piece.y + piece.dy * flown, camera, size, rows, px, py);
        const float half = (float)(size * 0.06 * (1 - 0.5 * t));
        // Squaring t keeps pieces solid for longer: halfway through they still have 0.75 of their
        // strength.
        const double a = 1 - t * t;
        ALLEGRO_COLOR c = piece.colour;
        al_draw_filled_rectangle(px - half, py - half, px + half, py + half,
                                 faded(c.r, c.g, c.b, a));
    }
    for (const Spot& spark : sparks.spots) {
        if (spark.age >= sparkTime) {
            continue;
        }
        const double t = spark.age / sparkTime;
        float px, py;
        onView(spark.x, spark.y, camera, size, rows, px, py);
        // The spot itself stays put; the line's two ends move outward, from 0.03 and 0.10 tiles to
        // 0.15 and 0.26, so the spark flies and lengthens.
        const float inner = (float)(size * (0.03 + 0.12 * t));
        const float outer = (float)(size * (0.10 + 0.16 * t));
        const float dx = (float)spark.dx, dy = (float)-spark.dy;
        al_draw_line(px + dx * inner, py + dy * inner, px + dx * outer, py + dy * outer,
                     faded(1, 0.95f, 0.6f, 1 - t), 2);
    }
    for (const Spot& muzzle : muzzles.spots) {
        if (muzzle.age >= muzzleTime) {
            continue;
        }
        const double t = muzzle.age / muzzleTime;
        float px, py;
        onView(muzzle.x, muzzle.y, camera, size, rows, px, py);
        const float radius = (float)(size * (0.09 - 0.04 * t));
        al_draw_filled_circle(px, py, radius, faded(1, 0.9f, 0.5f, 0.9 * (1 - t)));
        al_draw_filled_circle(px, py, radius * 0.5f, faded(1, 0.96f, 0.75f, 1 - t));
    }
    if (heroFall.running && heroFall.texture) {
        // The sprite sinks to the ground, widening a little, and fades.
        const double t = std::min(1.0, heroFall.age / heroFallTime);
        const double height = heroFall.length * (1 - t);
        const double width = heroFall.width * (1 + 0.4 * t);
        const double left = heroFall.left - (width - heroFall.width) / 2;
        // Keeps the sprite's bottom edge fixed while its height shrinks. With a length of 40 at t
        // = 0.5 the height is 20 and the top has moved down by 20.
        const double top = heroFall.top + heroFall.length - height;
        const float k = (float)(1 - t);
        ALLEGRO_BITMAP* texture = heroFall.texture;
        al_draw_tinted_scaled_bitmap(texture, al_map_rgba_f(k, k, k, k), 0, 0,
                                     (float)al_get_bitmap_width(texture),
                                     (float)al_get_bitmap_height(texture), (float)left, (float)top,
                                     (float)width, (float)std::max(1.0, height), 0);
    }
}

void Effects::shakeOffset(double viewHeight, float& dx, float& dy) const {
    dx = dy = 0;
    if (mode_ != EffectsMode::Full || shakeAge >= shakeTime) {
        return;
    }
    // The reach is 4 pixels at a height of 1080 and about 2.7 at 720. The floor of 1 pixel applies
    // before the fade, so the shake still dies out to 0.
    const double reach = std::max(1.0, shakeReach * viewHeight / 1080) * (1 - shakeAge / shakeTime);
    dx = (float)std::round(reach * std::sin(clock * 97));
    dy = (float)std::round(reach * std::cos(clock * 71));
}

void Effects::drawEdges(double screenWidth, double screenHeight) const {
    if (mode_ != EffectsMode::Full) {
        return;
    }
    // Stronger as health falls; below a quarter a gentle pulse while it lasts.
    double strength = hurtGlow * (0.35 + 0.45 * (1 - healthShare));
    // The pulse swings between 0.14 and 0.42 every 1.2 seconds. Taking the larger value lets a
    // fresh hurt show over it, and heroStanding stops it after the fall, when the share is 0.
    if (heroStanding && healthShare < 0.25) {
        strength = std::max(strength, 0.28 + 0.14 * std::sin(clock * 2 * pi / 1.2));
    }
    if (strength <= 0.01) {
        return;
    }
    const float w = (float)screenWidth, h = (float)screenHeight;
    const float band = (float)(0.09 * std::min(screenWidth, screenHeight));
    const ALLEGRO_COLOR red = faded(0.85f, 0.02f, 0.02f, std::min(1.0, strength));
    const ALLEGRO_COLOR none = al_map_rgba_f(0, 0, 0, 0);
    // Outer corners, then inner ones, clockwise from the top left: four trapezoids.
    const float outer[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const float inner[4][2] = {
        {band, band}, {w - band, band}, {w - band, h - band}, {band, h - band}};
    // Four sides of two triangles with three corners each make 24.
    ALLEGRO_VERTEX vertices[24];
    int n = 0;
    auto vertex = [&](const float(&p)[2], ALLEGRO_COLOR colour) {
        vertices[n++] = ALLEGRO_VERTEX{p[0], p[1], 0, 0, 0, colour};
    };
    // Neighbouring trapezoids meet along the line from an outer corner to its inner one, so the
    // corners are not blended twice. The colour runs from red outside to fully transparent inside.
    for (int side = 0; side < 4; side++) {
        const int next = (side + 1) % 4;
        vertex(outer[side], red);
        vertex(outer[next], red);
        vertex(inner[next], none);
        vertex(outer[side], red);
        vertex(inner[next], none);
        vertex(inner[side], none);
    }
    al_draw_prim(vertices, nullptr, nullptr, 0, n, ALLEGRO_PRIM_TRIANGLE_LIST);
}
