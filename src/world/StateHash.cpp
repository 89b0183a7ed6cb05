/*
 * Folds a game's state into one running 64-bit value, eight bytes per number. Each step depends on
 * the hash so far, so the order of the add calls is part of the result.
 */
#include "world/StateHash.h"

#include <cstring>

#include "actors/Entity.h"
#include "actors/GameRandom.h"
#include "world/WorldFrame.h"

void StateHash::add(uint64_t value) {
    // Shifting takes the lowest byte first whatever the machine's byte order; the product wraps
    // modulo 2^64.
    for (int byte = 0; byte < 8; byte++) {
        hash = (hash ^ (value & 0xff)) * 1099511628211ull;
        value >>= 8;
    }
}

void StateHash::add(double value) {
    uint64_t bits;
    // The bits count, not the numeric value: 0.0 and -0.0 go in differently.
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
}

uint64_t StateHash::ofGame(const WorldFrame& frame, const std::list<Entity*>& actors,
                           const GameRandom& random) {
    StateHash hash;
    hash.add((uint64_t)actors.size());
    for (const Entity* actor : actors) {
        hash.add(actor->getXPos());
        hash.add(actor->getYPos());
        hash.add(actor->getHealth());
        hash.add((uint64_t)actor->getShotsFired());
        // The count marks where this actor's bullets end and the next actor begins.
        hash.add((uint64_t)actor->getBullets().size());
        for (const Bullet* bullet : actor->getBullets()) {
            hash.add(bullet->getXPos());
            hash.add(bullet->getYPos());
            hash.add(bullet->getDistance());
        }
    }
    hash.add((uint64_t)frame.getKilled());
    hash.add((uint64_t)frame.getPlayerKills());
    hash.add((uint64_t)frame.getPlayerHits());
    hash.add((uint64_t)frame.outcome());
    hash.add(frame.getGameTime());
    hash.add(random.stateHash());
    return hash.value();
}
