#pragma once

#include <allegro5/allegro.h>

#include "world/Camera.h"
#include "world/FrameEvents.h"

class Block;
class Bullet;
class Entity;

// What one frame reports for the player to hear: shots, hits and deaths by the actor's kind,
// and lava under the player. A mob's events count only when it is on or near the screen.
class FrameReport {
  public:
    // A grid of columns x rows tiles of size pixels, in which the tiles of the lava texture hiss.
    FrameReport(Block*** map, int columns, int rows, double size, ALLEGRO_BITMAP* lava);

    // Starts a frame of dt seconds on a screen of the given size in pixels, with every count at
    // zero.
    void startFrame(double sWidth, double sHeight, double dt);
    const FrameEvents& events() const { return counts; }

    // From an actor's turn: the shots it fired since shotsBefore, a bullet that hit it, its
    // death, its footing over the frame's time step, and whether another actor touched it.
    // Each shot is placed at the new bullet; a hit at the bullet that hit, fired by shooter and
    // costing lost health; a death at the middle of the fallen actor's box.
    void noteShots(const Entity* ent, int shotsBefore, const Camera& camera);
    void noteHit(const Entity* ent, const Entity* shooter, const Bullet* bullet, double lost,
                 const Camera& camera);
    void noteDeath(const Entity* ent, const Camera& camera);
    // The player lost health in its own move (a touch or the ground under it).
    void noteHurt(const Entity* ent, double lost, const Camera& camera);
    void noteFooting(const Entity* ent, double dt);
    void noteTouch(const Entity* ent);
    // From a mob's turn: whether it has the player within sight.
    void noteSight(const Entity* ent);

    // A mob at (x, y) is heard when it stands on the screen or within two tiles of its edge.
    bool nearScreen(double x, double y, const Camera& camera, double sWidth, double sHeight) const;
    // While the player stands on lava it hisses again after this many seconds.
    static constexpr double lavaHissEvery = 1.0;
    // Skeletons' shots are heard at most once in this many seconds, all skeletons together.
    static constexpr double skeletonShotGap = 1.0 / 3;
    // A touch hurts audibly at most once in this many seconds: a long touch is a pulse.
    static constexpr double hurtEvery = 0.5;

  private:
    enum class ActorKind { Player, Zombie, Skeleton, Other };
    static ActorKind kindOf(const Entity* actor);
    static PlacedEvent::Actor placedKind(const Entity* actor);
    bool heard(const Entity* ent, const Camera& camera) const;
    // An event at world point (x, y), with its pan and nearness on this frame's screen.
    PlacedEvent placedAt(PlacedEvent::Kind kind, const Entity* who, double x, double y,
                         const Camera& camera) const;
    // The middle of an actor's box, in world tiles.
    void middleOf(const Entity* ent, double& x, double& y) const;

    Block*** map;
    int columns;
    int rows;
    double size;
    ALLEGRO_BITMAP* lava;
    FrameEvents counts;
    // The screen of the current frame, in pixels.
    double viewWidth = 0;
    double viewHeight = 0;
    bool playerOnLava = false;
    double lavaClock = 0;
    // Seconds since the last skeleton's shot and the last hurt were heard, up to their gaps.
    double sinceSkeletonShot = skeletonShotGap;
    double sinceHurt = hurtEvery;
};
