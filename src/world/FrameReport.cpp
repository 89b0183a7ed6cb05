/*
 * Gathers what the actors did in one frame, as counters and as placed events that carry a
 * position, a direction and values for the sound. startFrame() must run before the note methods:
 * it clears the counts and stores the screen size that heard() and placedAt() measure against.
 * Each note method sorts its actor by dynamic type. Placed events are added wherever they happen,
 * while the counters for mobs' shots, hits and deaths first pass heard(). The gap clocks and the
 * lava state carry over from frame to frame.
 */
#include "world/FrameReport.h"

#include <algorithm>
#include <cmath>

#include "actors/Bullet.h"
#include "actors/Player.h"
#include "actors/Skeleton.h"
#include "actors/Zombie.h"
#include "tiles/Block.h"

// The grid and the lava bitmap are kept as pointers and not freed by this class, so both must
// outlive it.
FrameReport::FrameReport(Block*** map, int columns, int rows, double size, ALLEGRO_BITMAP* lava)
    : map(map), columns(columns), rows(rows), size(size), lava(lava) {}

void FrameReport::startFrame(double sWidth, double sHeight, double dt) {
    counts = FrameEvents{};
    viewWidth = sWidth;
    viewHeight = sHeight;
    sinceSkeletonShot = std::min(sinceSkeletonShot + dt, skeletonShotGap);
    sinceHurt = std::min(sinceHurt + dt, hurtEvery);
}

// A null actor fails every cast and comes out as Other.
FrameReport::ActorKind FrameReport::kindOf(const Entity* actor) {
    if (dynamic_cast<const Player*>(actor)) {
        return ActorKind::Player;
    }
    if (dynamic_cast<const Zombie*>(actor)) {
        return ActorKind::Zombie;
    }
    if (dynamic_cast<const Skeleton*>(actor)) {
        return ActorKind::Skeleton;
    }
    return ActorKind::Other;
}

PlacedEvent::Actor FrameReport::placedKind(const Entity* actor) {
    switch (kindOf(actor)) {
    case ActorKind::Player:
        return PlacedEvent::Player;
    case ActorKind::Zombie:
        return PlacedEvent::Zombie;
    case ActorKind::Skeleton:
        return PlacedEvent::Skeleton;
    default:
        return PlacedEvent::Other;
    }
}

void FrameReport::middleOf(const Entity* ent, double& x, double& y) const {
    // An actor's position is its box's top-left corner and the box is in pixels, hence the
    // division by size; y is subtracted because it grows upward. With 64-pixel tiles, a 32-pixel
    // box at (3, 5) has its middle at (3.25, 4.75).
    x = ent->getXPos() + ent->boxWidth() / size / 2;
    y = ent->getYPos() - ent->boxLength() / size / 2;
}

PlacedEvent FrameReport::placedAt(PlacedEvent::Kind kind, const Entity* who, double x, double y,
                                  const Camera& camera) const {
    PlacedEvent event;
    event.kind = kind;
    event.who = who;
    event.actor = placedKind(who);
    event.x = x;
    event.y = y;
    // Leaves the defaults, pan 0 and nearness 1. It also keeps the divisions below from a zero
    // screen size before the first startFrame().
    if (event.actor == PlacedEvent::Player || viewWidth <= 0 || viewHeight <= 0) {
        return event;
    }
    // Panned by the place across the screen; beyond its edges fainter with every screen away.
    const double left = x * size + camera.xMove;
    const double top = (rows - y) * size + camera.yMove;
    // -1 at the left edge, 0 in the middle and 1 at the right: on a screen 1000 pixels wide, 750
    // gives 0.5.
    const double across = (left - viewWidth / 2) / (viewWidth / 2);
    event.pan = (float)std::max(-1.0, std::min(1.0, across));
    // The distance past the nearer edge, in screens, and 0 while the point is between the edges.
    const double outX = std::max(0.0, std::max(-left, left - viewWidth)) / viewWidth;
    const double outY = std::max(0.0, std::max(-top, top - viewHeight)) / viewHeight;
    // 1 on the screen, 0.4 half a screen away and 0.25 a whole screen away.
    event.nearness = (float)(1 / (1 + 3 * std::sqrt(outX * outX + outY * outY)));
    return event;
}

bool FrameReport::nearScreen(double x, double y, const Camera& camera, double sWidth,
                             double sHeight) const {
    const double margin = 2 * size;
    const double left = x * size + camera.xMove;
    const double top = (rows - y) * size + camera.yMove;
    return left >= -margin && left <= sWidth + margin && top >= -margin && top <= sHeight + margin;
}

// The player is always heard; a mob only on or near the screen.
bool FrameReport::heard(const Entity* ent, const Camera& camera) const {
    return kindOf(ent) == ActorKind::Player ||
           nearScreen(ent->getXPos(), ent->getYPos(), camera, viewWidth, viewHeight);
}

void FrameReport::noteShots(const Entity* ent, int shotsBefore, const Camera& camera) {
    // shotsBefore has to be read before the actor's turn, or its new shots do not show in the
    // difference.
    const int fired = ent->getShotsFired() - shotsBefore;
    if (fired <= 0) {
        return;
    }
    // The newest bullets stand at the back of the list.
    int placed = 0;
    const std::list<Bullet*>& bullets = ent->getBullets();
    // Stops at the list's end too, since fewer bullets may be left in it than were fired.
    for (auto shot = bullets.rbegin(); shot != bullets.rend() && placed < fired; ++shot, ++placed) {
        const Bullet* bullet = *shot;
        PlacedEvent event =
            placedAt(PlacedEvent::Shot, ent, bullet->getXPos() + bullet->boxWidth() / size / 2,
                     bullet->getYPos() - bullet->boxLength() / size / 2, camera);
        // Scales the velocity to length 1: (3, 4) has speed 5 and becomes (0.6, 0.8). A bullet at
        // rest keeps (0, 0) instead of dividing by zero.
        const double speed = std::hypot(bullet->getXVelocity(), bullet->getYVelocity());
        if (speed > 0) {
            event.dx = bullet->getXVelocity() / speed;
            event.dy = bullet->getYVelocity() / speed;
        }
        counts.add(event);
    }
    // Tested only after the shots were placed, so that a shot far off the screen still reaches the
    // effects.
    if (!heard(ent, camera)) {
        return;
    }
    const ActorKind kind = kindOf(ent);
    if (kind == ActorKind::Player) {
        counts.playerShots += fired;
    } else if (kind == ActorKind::Skeleton && sinceSkeletonShot >= skeletonShotGap) {
        // A skeleton fires five times a second: heard every time, that would be a drone.
        counts.skeletonShots = 1;
        // The clock is shared by all skeletons, and a shot inside the gap is not counted later.
        sinceSkeletonShot = 0;
    }
}

// Reads the bullet's place and velocity, so it must be called while the bullet still exists.
void FrameReport::noteHit(const Entity* ent, const Entity* shooter, const Bullet* bullet,
                          double lost, const Camera& camera) {
    PlacedEvent event =
        placedAt(PlacedEvent::Hit, ent, bullet->getXPos() + bullet->boxWidth() / size / 2,
                 bullet->getYPos() - bullet->boxLength() / size / 2, camera);
    event.by = placedKind(shooter);
    event.cause = PlacedEvent::Bullet;
    event.amount = lost;
    const double speed = std::hypot(bullet->getXVelocity(), bullet->getYVelocity());
    if (speed > 0) {
        event.dx = bullet->getXVelocity() / speed;
        event.dy = bullet->getYVelocity() / speed;
    }
    counts.add(event);
    // The same event goes in twice, first as Hit and then as Hurt, with the bullet's spot, loss
    // and cause unchanged. The effects take the flash and sparks from the first and the glow and
    // shake from the second.
    if (event.actor == PlacedEvent::Player) {
        // The player hurt by a bullet, as by any other cause.
        event.kind = PlacedEvent::Hurt;
        counts.add(event);
    }
    if (kindOf(ent) == ActorKind::Player) {
        counts.playerHits++;
    } else if (heard(ent, camera)) {
        counts.mobHits++;
    }
}

// Needs the actor alive in memory, because its box and type are read here.
void FrameReport::noteDeath(const Entity* ent, const Camera& camera) {
    double x, y;
    middleOf(ent, x, y);
    counts.add(placedAt(PlacedEvent::Fall, ent, x, y, camera));
    const ActorKind kind = kindOf(ent);
    if (kind == ActorKind::Player) {
        counts.playerDeaths++;
    } else if (!heard(ent, camera)) {
        return;
    } else if (kind == ActorKind::Zombie) {
        counts.zombieDeaths++;
    } else if (kind == ActorKind::Skeleton) {
        counts.skeletonDeaths++;
    }
}

// A hiss when the player steps onto lava, and again every lavaHissEvery seconds it stays.
void FrameReport::noteFooting(const Entity* ent, double dt) {
    if (kindOf(ent) != ActorKind::Player) {
        return;
    }
    const Block* tile = ent->tileUnderCentre(map, size, rows, columns);
    // With no tile under the centre the player counts as off the lava, so stepping back on hisses
    // at once.
    const bool onLava = tile != nullptr && tile->getTexture() == lava;
    if (onLava && !playerOnLava) {
        counts.lavaHisses++;
        lavaClock = 0;
    } else if (onLava) {
        lavaClock += dt;
        // With steps of 0.25 seconds, the hiss on entering is followed by another on the fourth
        // step after it.
        if (lavaClock >= lavaHissEvery) {
            counts.lavaHisses++;
            lavaClock = 0;
        }
    }
    // Stored last, because the tests above compare this frame with the one before.
    playerOnLava = onLava;
}

void FrameReport::noteSight(const Entity* ent) {
    const ActorKind kind = kindOf(ent);
    // The static casts are sound only because kindOf() has just confirmed the type.
    const bool sees =
        (kind == ActorKind::Zombie && static_cast<const Zombie*>(ent)->getSeePlayer()) ||
        (kind == ActorKind::Skeleton && static_cast<const Skeleton*>(ent)->getSeePlayer());
    counts.mobsSeeingPlayer += sees ? 1 : 0;
}

void FrameReport::noteTouch(const Entity* ent) {
    if (kindOf(ent) != ActorKind::Player || !static_cast<const Player*>(ent)->wasTouched()) {
        return;
    }
    // Only the counter is held back by the gap; the placed Hurt event comes from noteHurt() for
    // each loss.
    if (sinceHurt >= hurtEvery) {
        counts.playerHurts++;
        sinceHurt = 0;
    }
}

void FrameReport::noteHurt(const Entity* ent, double lost, const Camera& camera) {
    if (lost <= 0 || kindOf(ent) != ActorKind::Player) {
        return;
    }
    double x, y;
    middleOf(ent, x, y);
    PlacedEvent event = placedAt(PlacedEvent::Hurt, ent, x, y, camera);
    event.amount = lost;
    // The cause is inferred: a loss without a touch is put down to the ground, and when both
    // happen in one move the touch wins.
    event.cause =
        static_cast<const Player*>(ent)->wasTouched() ? PlacedEvent::Touch : PlacedEvent::Ground;
    counts.add(event);
}
