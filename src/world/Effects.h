#pragma once

#include <allegro5/allegro.h>

#include "world/Camera.h"
#include "world/EffectsMode.h"
#include "world/FrameEvents.h"

class Entity;

// What a game's events look like: an actor hit flashes and its hit spot sparks, a fallen actor
// bursts and leaves a fading mark, the player's fall collapses its sprite before the loss is
// said, a shot flashes at the muzzle and the player's sprite shows which way it last fired,
// and the player's hurt reddens the screen's edges and shakes the picture. Drawing only: it
// reads the frame's events after the rules have run and never touches the world. Every effect
// lives in a fixed pool, so a running game allocates nothing for them.
class Effects {
  public:
    void setMode(EffectsMode sMode) { mode_ = sMode; }
    EffectsMode mode() const { return mode_; }

    // After a frame's rules: ages every effect by dt seconds (none while paused), then starts
    // those the frame's events call for. hero is the player's actor, whose hurt and fall
    // reach the whole screen.
    void take(const FrameEvents& events, double dt, const Entity* hero);

    // ---- the drawing, in the view's pixels unless said ----
    // The marks of the fallen, on the ground under every actor.
    void drawMarks(const Camera& camera, double size, int rows) const;
    // Over an actor's sprite just drawn at (sx, sy): its flash (its health bar too, for a mob)
    // and, for the player, the mark on the side it last fired.
    void drawOnActor(const Entity* ent, bool isHero, double sx, double sy) const;
    // Over the player's bars under its sprite at (sx, sy): their flash.
    void drawOnBars(const Entity* hero, double sx, double sy) const;
    // Over every actor: sparks, pieces of the fallen, muzzle flashes and the player's fall.
    void drawOverActors(const Camera& camera, double size, int rows) const;
    // The picture's shake now, in view pixels, for a view viewHeight pixels tall: none when
    // calm or off.
    void shakeOffset(double viewHeight, float& dx, float& dy) const;
    // The screen's edges reddened by the player's hurt, at the screen's size: none when calm
    // or off.
    void drawEdges(double screenWidth, double screenHeight) const;
    // While the player's fall is shown, the words of the loss wait.
    bool holdsLossWords() const { return mode_ != EffectsMode::Off && heroFall.running; }
    // Where the player's sprite stood when last drawn, for its fall.
    void noteHeroSprite(double sx, double sy) {
        heroLeft = sx;
        heroTop = sy;
    }

    static constexpr double flashTime = 0.1;
    static constexpr double sparkTime = 0.15;
    static constexpr double pieceTime = 0.6;
    static constexpr double markTime = 5.0;
    static constexpr double muzzleTime = 0.08;
    static constexpr double heroFallTime = 0.7;
    static constexpr double shakeTime = 0.25;
    // Shakes start at most this often while hurts go on (a touch hurts every frame).
    static constexpr double shakeGap = 0.5;
    // The shake's reach in pixels of a 1080-pixel-tall view.
    static constexpr double shakeReach = 4;
    static constexpr int flashCapacity = 32;
    static constexpr int sparkCapacity = 48;
    static constexpr int pieceCapacity = 96;
    static constexpr int piecesPerFall = 8;
    static constexpr int markCapacity = 64;
    static constexpr int muzzleCapacity = 32;

  private:
    struct Flash {
        const Entity* actor = nullptr;
        double age = flashTime;
    };
    // A point effect in world tiles: a spark, a muzzle flash, a piece or a mark.
    struct Spot {
        double x = 0;
        double y = 0;
        double dx = 0;
        double dy = 0;
        double age = 1e9;
        ALLEGRO_COLOR colour{};
    };
    // A ring of slots: a new effect takes the oldest slot.
    template <int N> struct Pool {
        Spot spots[N];
        int next = 0;
        Spot& add() {
            Spot& spot = spots[next];
            next = (next + 1) % N;
            return spot;
        }
        void age(double dt) {
            for (Spot& spot : spots) {
                spot.age += dt;
            }
        }
    };
    struct HeroFall {
        bool running = false;
        double age = 0;
        ALLEGRO_BITMAP* texture = nullptr;
        double left = 0;
        double top = 0;
        double width = 0;
        double length = 0;
    };

    void start(const PlacedEvent& event, const Entity* hero);
    void flash(const Entity* actor);
    double flashOf(const Entity* actor) const;
    void burst(const PlacedEvent& event);
    static ALLEGRO_COLOR piecesColour(PlacedEvent::Actor actor);

    EffectsMode mode_ = EffectsMode::Full;
    Flash flashes[flashCapacity];
    Pool<sparkCapacity> sparks;
    Pool<pieceCapacity> pieces;
    Pool<markCapacity> marks;
    Pool<muzzleCapacity> muzzles;
    HeroFall heroFall;
    double heroLeft = 0;
    double heroTop = 0;
    // The way the player last fired, a unit vector; none before its first shot.
    double facingX = 0;
    double facingY = 0;
    // The hurt's glow on the edges, 1 at a hurt and fading; the player's health as a share.
    double hurtGlow = 0;
    double healthShare = 1;
    bool heroStanding = true;
    double shakeAge = shakeTime;
    double sinceShake = shakeGap;
    // The effects' own clock, for the pulse and the shake's wobble: never the game's.
    double clock = 0;
};
