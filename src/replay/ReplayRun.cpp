/*
 * Rebuilds the world from the replay's seed and plays its frames until the player reports a
 * difference or the frames run out. The comparing is the player's; this loop only feeds it.
 */
#include "replay/ReplayRun.h"

#include <list>
#include <memory>
#include <utility>

#include "actors/Entity.h"
#include "replay/ReplayPlayer.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

ReplayRun::Verdict ReplayRun::verify(Replay kept, const WorldTextures& textures) {
    // The game's tiles are this many pixels wide, whatever the screen.
    const double tileSize = 64;
    ReplayPlayer player(std::move(kept));
    // Read from the player from here on, since kept has been moved from.
    const Replay& replay = player.replay();
    std::list<Entity*> actors;
    const std::unique_ptr<Map> world(textures.newWorld(replay.seed, actors, replay.viewWidth,
                                                       replay.viewHeight, tileSize, replay.mobs));
    // The first actor's position goes into play each frame, so newWorld must have put at least one
    // actor in the list.
    const Entity* hero = actors.front();
    while (!player.finished()) {
        const Replay::Frame& frame = player.take(actors);
        world->frame().play(frame.controls(), actors, hero->getXPos(), hero->getYPos(),
                            frame.viewWidth / tileSize, frame.viewHeight / tileSize,
                            Replay::seconds(frame.dtUnits), frame.viewWidth, frame.viewHeight);
        player.afterFrame(*world, actors);
        if (!player.matched()) {
            break;
        }
    }
    if (player.matched()) {
        player.checkEnd(*world, actors);
    }
    return {player.matched(), player.verdict()};
}
