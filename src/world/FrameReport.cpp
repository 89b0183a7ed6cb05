#include "world/FrameReport.h"

#include <algorithm>

#include "actors/Player.h"
#include "actors/Skeleton.h"
#include "actors/Zombie.h"
#include "tiles/Block.h"

FrameReport::FrameReport(Block*** map, int columns, int rows, double size, ALLEGRO_BITMAP* lava)
    : map(map), columns(columns), rows(rows), size(size), lava(lava) {}

void FrameReport::startFrame(double sWidth, double sHeight, double dt) {
    counts = FrameEvents{};
    viewWidth = sWidth;
    viewHeight = sHeight;
    sinceSkeletonShot = std::min(sinceSkeletonShot + dt, skeletonShotGap);
    sinceHurt = std::min(sinceHurt + dt, hurtEvery);
}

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
    const int fired = ent->getShotsFired() - shotsBefore;
    if (fired <= 0 || !heard(ent, camera)) {
        return;
    }
    const ActorKind kind = kindOf(ent);
    if (kind == ActorKind::Player) {
        counts.playerShots += fired;
    } else if (kind == ActorKind::Skeleton && sinceSkeletonShot >= skeletonShotGap) {
        // A skeleton fires five times a second: heard every time, that would be a drone.
        counts.skeletonShots = 1;
        sinceSkeletonShot = 0;
    }
}

void FrameReport::noteHit(const Entity* ent, const Camera& camera) {
    if (kindOf(ent) == ActorKind::Player) {
        counts.playerHits++;
    } else if (heard(ent, camera)) {
        counts.mobHits++;
    }
}

void FrameReport::noteDeath(const Entity* ent, const Camera& camera) {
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
    const bool onLava = tile != nullptr && tile->getTexture() == lava;
    if (onLava && !playerOnLava) {
        counts.lavaHisses++;
        lavaClock = 0;
    } else if (onLava) {
        lavaClock += dt;
        if (lavaClock >= lavaHissEvery) {
            counts.lavaHisses++;
            lavaClock = 0;
        }
    }
    playerOnLava = onLava;
}

void FrameReport::noteSight(const Entity* ent) {
    const ActorKind kind = kindOf(ent);
    const bool sees =
        (kind == ActorKind::Zombie && static_cast<const Zombie*>(ent)->getSeePlayer()) ||
        (kind == ActorKind::Skeleton && static_cast<const Skeleton*>(ent)->getSeePlayer());
    counts.mobsSeeingPlayer += sees ? 1 : 0;
}

void FrameReport::noteTouch(const Entity* ent) {
    if (kindOf(ent) != ActorKind::Player || !static_cast<const Player*>(ent)->wasTouched()) {
        return;
    }
    if (sinceHurt >= hurtEvery) {
        counts.playerHurts++;
        sinceHurt = 0;
    }
}
