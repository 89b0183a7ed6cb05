/*
 * Files actors and their bullets into doubly linked chains, one per cell, whose links are indices
 * into vectors rather than pointers. Adding an actor gives it the next order number; updating or
 * removing it finds that number again and relinks or unlinks its entries. A query walks the chains
 * of the cells its box covers, collects order numbers in a shared scratch vector, then sorts them
 * and drops repeats to restore list order.
 */
#include "actors/ActorGrid.h"

#include <algorithm>
#include <cmath>

// At least one column and row, so that clamping to columns - 1 never gives a negative cell. The
// heads are sized through this->, because the bare names are the unclamped parameters.
ActorGrid::ActorGrid(int columns, int rows, double size)
    : columns(std::max(1, columns)), rows(std::max(1, rows)), size(size),
      actorHeads((size_t)this->columns * this->rows, none),
      bulletHeads((size_t)this->columns * this->rows, none) {
    // Room for the neighbours of any ordinary frame, so that a query allocates nothing.
    found.reserve(64);
    nearActors.reserve(64);
    nearShooters.reserve(64);
}

void ActorGrid::clear() {
    std::fill(actorHeads.begin(), actorHeads.end(), none);
    std::fill(bulletHeads.begin(), bulletHeads.end(), none);
    actorEntries.clear();
    bulletEntries.clear();
    freeBullet = none;
    filed.clear();
    orderOf.clear();
    filedCount = 0;
}

int ActorGrid::columnOf(double x) const {
    // NaN and points beyond the world go to a cell at its edge; clamped before the conversion.
    if (!(x >= 0)) {
        return 0;
    }
    // With 20 columns, x = 25.7 gives min(19, 25), the last column.
    return (int)std::min<double>(columns - 1, std::floor(x));
}

int ActorGrid::rowOf(double y) const {
    if (!(y >= 0)) {
        return 0;
    }
    return (int)std::min<double>(rows - 1, std::floor(y));
}

int ActorGrid::cellOf(double x, double y) const {
    return rowOf(y) * columns + columnOf(x);
}

// Puts the entry at the front of the cell's chain in constant time. Chains therefore run newest
// first, which is harmless because inOrder sorts what a query finds.
void ActorGrid::link(std::vector<Entry>& entries, std::vector<int>& heads, int entry, int cell) {
    Entry& e = entries[entry];
    e.cell = cell;
    e.previous = none;
    e.next = heads[cell];
    if (e.next != none) {
        entries[e.next].previous = entry;
    }
    heads[cell] = entry;
}

// The entry must be linked: without a previous entry, its cell tells which head to move on.
void ActorGrid::unlink(std::vector<Entry>& entries, std::vector<int>& heads, int entry) {
    Entry& e = entries[entry];
    if (e.previous != none) {
        entries[e.previous].next = e.next;
    } else {
        heads[e.cell] = e.next;
    }
    if (e.next != none) {
        entries[e.next].previous = e.previous;
    }
    e.cell = none;
    e.previous = none;
    e.next = none;
}

void ActorGrid::add(Entity* actor, double x, double y, const std::list<Bullet*>& bullets) {
    const int order = (int)filed.size();
    // The actor's index is the same in filed and actorEntries, so both must grow together, and
    // filed must hold the actor before its bullets are chained to it.
    filed.push_back(Filed{actor, none, false});
    orderOf[actor] = order;
    Entry entry;
    entry.order = order;
    actorEntries.push_back(entry);
    link(actorEntries, actorHeads, order, cellOf(x, y));
    fileBullets(order, bullets);
    filedCount++;
}

void ActorGrid::update(const Entity* actor, double x, double y, const std::list<Bullet*>& bullets) {
    const auto it = orderOf.find(actor);
    if (it == orderOf.end() || filed[it->second].gone) {
        return;
    }
    const int order = it->second;
    const int cell = cellOf(x, y);
    // The bullets are refiled even when the actor stays in its cell, since they move on their own.
    if (actorEntries[order].cell != cell) {
        unlink(actorEntries, actorHeads, order);
        link(actorEntries, actorHeads, order, cell);
    }
    dropBullets(order);
    fileBullets(order, bullets);
}

void ActorGrid::remove(const Entity* actor) {
    const auto it = orderOf.find(actor);
    if (it == orderOf.end() || filed[it->second].gone) {
        return;
    }
    const int order = it->second;
    unlink(actorEntries, actorHeads, order);
    dropBullets(order);
    // The slot stays, so the order numbers of later actors remain valid. Queries need no test for
    // gone, as no chain leads here any more.
    filed[order].gone = true;
    filedCount--;
}

bool ActorGrid::holds(const std::list<Entity*>& actors) const {
    if ((int)actors.size() != filedCount) {
        return false;
    }
    // Removed slots are skipped: A, B (gone), C matches the list A, C. The equal counts checked
    // above mean nothing can be left over after the loop.
    auto next = filed.begin();
    for (const Entity* actor : actors) {
        while (next != filed.end() && next->gone) {
            ++next;
        }
        if (next == filed.end() || next->actor != actor) {
            return false;
        }
        ++next;
    }
    return true;
}

void ActorGrid::fileBullets(int order, const std::list<Bullet*>& bullets) {
    for (const Bullet* bullet : bullets) {
        int entry = freeBullet;
        if (entry != none) {
            // Taken off the free chain before link overwrites next.
            freeBullet = bulletEntries[entry].next;
        } else {
            entry = (int)bulletEntries.size();
            bulletEntries.emplace_back();
        }
        bulletEntries[entry].order = order;
        bulletEntries[entry].nextOfOwner = filed[order].firstBullet;
        filed[order].firstBullet = entry;
        link(bulletEntries, bulletHeads, entry, cellOf(bullet->getXPos(), bullet->getYPos()));
        bulletWidth = std::max(bulletWidth, bullet->boxWidth() / size);
        bulletLength = std::max(bulletLength, bullet->boxLength() / size);
    }
}

void ActorGrid::dropBullets(int order) {
    int entry = filed[order].firstBullet;
    while (entry != none) {
        // Read first, because the entry's links are reset below.
        const int nextOfOwner = bulletEntries[entry].nextOfOwner;
        unlink(bulletEntries, bulletHeads, entry);
        bulletEntries[entry].order = none;
        bulletEntries[entry].nextOfOwner = none;
        bulletEntries[entry].next = freeBullet;
        freeBullet = entry;
        entry = nextOfOwner;
    }
    filed[order].firstBullet = none;
}

// An actor with several bullets nearby is found once for each: 4, 1, 4 becomes 1, 4. The returned
// vector is overwritten by the next query of the same kind.
const std::vector<Entity*>& ActorGrid::inOrder(std::vector<Entity*>& result) {
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    result.clear();
    for (int order : found) {
        result.push_back(filed[order].actor);
    }
    return result;
}

const std::vector<Entity*>& ActorGrid::actorsNear(double left, double right, double bottom,
                                                  double top) {
    found.clear();
    const int lastColumn = columnOf(right);
    const int lastRow = rowOf(top);
    for (int row = rowOf(bottom); row <= lastRow; row++) {
        for (int column = columnOf(left); column <= lastColumn; column++) {
            for (int entry = actorHeads[row * columns + column]; entry != none;
                 entry = actorEntries[entry].next) {
                found.push_back(actorEntries[entry].order);
            }
        }
    }
    return inOrder(nearActors);
}

const std::vector<Entity*>& ActorGrid::shootersNear(double left, double right, double bottom,
                                                    double top, const Entity* except) {
    // A bullet's corner lies up to its box's size left of and above what the box covers.
    found.clear();
    const int lastColumn = columnOf(right);
    // With bulletLength 0.3 and top 5.8, row 6 is searched too: a bullet with its corner at 6.05
    // reaches down to 5.75.
    const int lastRow = rowOf(top + bulletLength);
    for (int row = rowOf(bottom); row <= lastRow; row++) {
        for (int column = columnOf(left - bulletWidth); column <= lastColumn; column++) {
            for (int entry = bulletHeads[row * columns + column]; entry != none;
                 entry = bulletEntries[entry].next) {
                const int order = bulletEntries[entry].order;
                if (filed[order].actor != except) {
                    found.push_back(order);
                }
            }
        }
    }
    return inOrder(nearShooters);
}
