#pragma once

#include <list>
#include <unordered_map>
#include <vector>

#include "actors/Bullet.h"

class Entity;

// The actors of a game and their bullets, filed by the cell of one tile that holds the top-left
// corner of each box, so that what lies near a box is found in the few cells around it instead
// of in the whole list. The candidates come out in the order the actors were filed in (the
// actor list's), so a test that takes the first match among them answers exactly what the same
// test over the whole list answers: the caller tests each candidate as it would have tested
// every actor. The grid holds no position of its own making: the caller files an actor again
// whenever it has moved, fired or lost a bullet.
class ActorGrid {
  public:
    // How much wider than the exact reach a query is asked, so that rounding never leaves out a
    // candidate; the caller's own test settles it.
    static constexpr double margin = 0.01;

    // A grid over a world of columns x rows tiles of size pixels; a point beyond the world is
    // filed in the cell at the edge nearest to it.
    ActorGrid(int columns, int rows, double size);

    // Forgets every actor; then each add files the next actor of the list, in the list's order.
    void clear();
    void add(Entity* actor, double x, double y, const std::list<Bullet*>& bullets);
    // The actor now stands at (x, y) with these bullets.
    void update(const Entity* actor, double x, double y, const std::list<Bullet*>& bullets);
    // The actor has left the list: it and its bullets are no longer found.
    void remove(const Entity* actor);
    // Whether the grid holds exactly the actors of the list, in its order.
    bool holds(const std::list<Entity*>& actors) const;
    int count() const { return filedCount; }

    // The actors whose top-left corner may lie within [left, right] x [bottom, top] (tiles,
    // y upwards), in list order; some of them lie outside it.
    const std::vector<Entity*>& actorsNear(double left, double right, double bottom, double top);
    // The actors other than `except` with a bullet whose box may overlap the box from (left, top)
    // to (right, bottom), in list order, each once.
    const std::vector<Entity*>& shootersNear(double left, double right, double bottom, double top,
                                             const Entity* except);

  private:
    static constexpr int none = -1;
    // One actor or one bullet in a cell's chain.
    struct Entry {
        int order = none; // the actor's (the bullet's owner's) place in the list
        int cell = none;
        int previous = none;
        int next = none;
        int nextOfOwner = none; // a bullet: the owner's next bullet entry
    };
    struct Filed {
        Entity* actor = nullptr;
        int firstBullet = none; // in bulletEntries
        bool gone = false;
    };

    int cellOf(double x, double y) const;
    int columnOf(double x) const;
    int rowOf(double y) const;
    static void link(std::vector<Entry>& entries, std::vector<int>& heads, int entry, int cell);
    static void unlink(std::vector<Entry>& entries, std::vector<int>& heads, int entry);
    void fileBullets(int order, const std::list<Bullet*>& bullets);
    void dropBullets(int order);
    // The candidates gathered into found, sorted by order, each once, into the result.
    const std::vector<Entity*>& inOrder(std::vector<Entity*>& result);

    int columns;
    int rows;
    double size;
    std::vector<int> actorHeads;     // per cell, the first actor entry
    std::vector<int> bulletHeads;    // per cell, the first bullet entry
    std::vector<Entry> actorEntries; // by order
    std::vector<Entry> bulletEntries;
    int freeBullet = none;    // bullet entries not in use, chained through next
    std::vector<Filed> filed; // by order
    std::unordered_map<const Entity*, int> orderOf;
    int filedCount = 0;
    // The largest bullet box filed so far, in tiles: how far a bullet's corner may lie from what
    // its box covers.
    double bulletWidth = 0;
    double bulletLength = 0;
    std::vector<int> found;
    std::vector<Entity*> nearActors;
    std::vector<Entity*> nearShooters;
};
