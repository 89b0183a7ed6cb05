// The neighbour grid answers what the whole actor list answers: the same actor touched first,
// the same bullet owners able to hit, in list order, wherever the actors stand.

#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "actors/ActorGrid.h"
#include "actors_support.h"

namespace {

class ActorGridTest : public ActorTest {
  protected:
    // Actors filed in the list's order, as the world frame files them.
    void fileAll(ActorGrid& neighbours, const std::list<Entity*>& actors) {
        neighbours.clear();
        for (Entity* actor : actors) {
            neighbours.add(actor, actor->getXPos(), actor->getYPos(), actor->getBullets());
        }
    }
    // The actors that a bullet of theirs lets hit `target`, by the full list.
    static std::vector<Entity*> hittersByList(ActorProbe& target,
                                              const std::list<Entity*>& actors) {
        std::vector<Entity*> hitters;
        for (Entity* other : actors) {
            if (other != &target && target.hited(other->getBullets(), kSize) != nullptr) {
                hitters.push_back(other);
            }
        }
        return hitters;
    }
};

TEST_F(ActorGridTest, TheFirstActorTouchedIsTheListsInCrowdsAndAtTheEdges) {
    // Actors packed at random over a 12 x 12 world, many touching, some beyond its edges; each
    // side of each actor asked through the list and through the grid.
    std::srand(7);
    for (int crowd = 0; crowd < 40; crowd++) {
        std::vector<std::unique_ptr<ActorProbe>> made;
        std::list<Entity*> actors;
        const int count = 5 + crowd * 3;
        for (int i = 0; i < count; i++) {
            const double x = -1 + 14.0 * std::rand() / RAND_MAX;
            const double y = -1 + 14.0 * std::rand() / RAND_MAX;
            made.push_back(std::make_unique<ActorProbe>(textures, x, y, textures.bullet));
            actors.push_back(made.back().get());
        }
        ActorGrid neighbours(12, 12, kSize);
        fileAll(neighbours, actors);
        for (auto& actor : made) {
            for (char side : {'w', 's', 'd', 'a'}) {
                Entity* byList = actor->collisionWithEntity(actors, nullptr, kSize, side);
                actor->findNeighboursIn(&neighbours);
                Entity* byGrid = actor->collisionWithEntity(actors, nullptr, kSize, side);
                actor->findNeighboursIn(nullptr);
                ASSERT_EQ(byGrid, byList) << "crowd " << crowd << " side " << side;
            }
        }
    }
}

TEST_F(ActorGridTest, CandidatesComeInListOrderEachOnce) {
    // Filed so that the later actors of the list stand in the earlier cells.
    ActorProbe a(textures, 5.9, 5.9, textures.bullet);
    ActorProbe b(textures, 5.1, 5.1, textures.bullet);
    ActorProbe c(textures, 4.5, 4.5, textures.bullet);
    ActorProbe far(textures, 9.5, 9.5, textures.bullet);
    const std::list<Entity*> actors = {&a, &b, &c, &far};
    ActorGrid neighbours(12, 12, kSize);
    fileAll(neighbours, actors);
    EXPECT_EQ(neighbours.actorsNear(4, 6, 4, 6), (std::vector<Entity*>{&a, &b, &c}));
    EXPECT_TRUE(neighbours.holds(actors));

    // Moved, the actor is found where it stands now and no longer where it stood.
    neighbours.update(&a, 9.2, 9.2, a.getBullets());
    EXPECT_EQ(neighbours.actorsNear(4, 6, 4, 6), (std::vector<Entity*>{&b, &c}));
    EXPECT_EQ(neighbours.actorsNear(9, 9.9, 9, 9.9), (std::vector<Entity*>{&a, &far}));

    // Gone from the list, gone from the grid; the grid then holds the shorter list only.
    neighbours.remove(&b);
    EXPECT_EQ(neighbours.count(), 3);
    EXPECT_FALSE(neighbours.holds(actors));
    EXPECT_TRUE(neighbours.holds({&a, &c, &far}));
    EXPECT_FALSE(neighbours.holds({&c, &a, &far}));
    EXPECT_EQ(neighbours.actorsNear(0, 11, 0, 11), (std::vector<Entity*>{&a, &c, &far}));
}

TEST_F(ActorGridTest, PointsBeyondTheWorldOrNotNumbersAreFiledAtItsEdge) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ActorProbe left(textures, -3, 2, textures.bullet);
    ActorProbe right(textures, 40, 2, textures.bullet);
    ActorProbe endless(textures, inf, -inf, textures.bullet);
    ActorProbe lost(textures, nan, nan, textures.bullet);
    const std::list<Entity*> actors = {&left, &right, &endless, &lost};
    ActorGrid neighbours(4, 4, kSize);
    fileAll(neighbours, actors);
    EXPECT_EQ(neighbours.actorsNear(-inf, -2, 1.5, 2.5), (std::vector<Entity*>{&left}));
    EXPECT_EQ(neighbours.actorsNear(30, 50, 1.5, 2.5), (std::vector<Entity*>{&right}));
    EXPECT_EQ(neighbours.actorsNear(nan, nan, nan, nan), (std::vector<Entity*>{&lost}));
    EXPECT_EQ(neighbours.actorsNear(-inf, inf, -inf, inf).size(), 4u);
}

TEST_F(ActorGridTest, EveryOwnerOfAHittingBulletIsAShooterInListOrder) {
    useGrid(std::vector<std::string>(14, std::string(14, '.')));
    std::srand(11);
    for (int round = 0; round < 30; round++) {
        std::vector<std::unique_ptr<ActorProbe>> made;
        std::list<Entity*> actors;
        for (int i = 0; i < 25; i++) {
            const double x = 1 + 11.0 * std::rand() / RAND_MAX;
            const double y = 2 + 11.0 * std::rand() / RAND_MAX;
            made.push_back(std::make_unique<ActorProbe>(textures, x, y, textures.bullet));
            actors.push_back(made.back().get());
        }
        // Each fires along both axes and its bullets fly a few frames.
        for (auto& actor : made) {
            for (int shot = 0; shot < 4; shot++) {
                actor->setRest(actor->getCooldown());
                const int vertical = std::rand() % 2 ? ALLEGRO_KEY_UP : ALLEGRO_KEY_DOWN;
                const int horizontal = std::rand() % 2 ? ALLEGRO_KEY_LEFT : ALLEGRO_KEY_RIGHT;
                actor->shot(keyboardWithAll({vertical, horizontal}), kSize);
            }
        }
        ActorGrid neighbours(14, 14, kSize);
        fileAll(neighbours, actors);
        for (auto& target : made) {
            const double x = target->getXPos();
            const double y = target->getYPos();
            const double m = ActorGrid::margin;
            const std::vector<Entity*>& shooters =
                neighbours.shootersNear(x - m, x + 0.5 + m, y - 0.5 - m, y + m, target.get());
            // In list order, without the target itself.
            std::vector<Entity*> inList;
            for (Entity* actor : actors) {
                if (std::find(shooters.begin(), shooters.end(), actor) != shooters.end()) {
                    inList.push_back(actor);
                }
            }
            EXPECT_EQ(shooters, inList);
            EXPECT_EQ(std::find(shooters.begin(), shooters.end(), target.get()), shooters.end());
            for (Entity* hitter : hittersByList(*target, actors)) {
                EXPECT_NE(std::find(shooters.begin(), shooters.end(), hitter), shooters.end())
                    << "round " << round;
            }
        }
    }
}

TEST_F(ActorGridTest, ABulletRefiledIsFoundWhereItFliesAndNotWhereItWas) {
    ActorProbe shooter(textures, 2, 3, textures.bullet);
    ActorProbe target(textures, 8, 3, textures.bullet);
    const std::list<Entity*> actors = {&shooter, &target};
    ActorGrid neighbours(12, 12, kSize);
    fileAll(neighbours, actors);
    EXPECT_TRUE(neighbours.shootersNear(7.9, 8.6, 2.4, 3.1, &target).empty());

    shooter.shot(keyboardWithAll({ALLEGRO_KEY_RIGHT}), kSize);
    neighbours.update(&shooter, shooter.getXPos(), shooter.getYPos(), shooter.getBullets());
    EXPECT_EQ(neighbours.shootersNear(2, 3, 2.4, 3.1, &target), (std::vector<Entity*>{&shooter}));
    // The shooter's own bullets never count against it.
    EXPECT_TRUE(neighbours.shootersNear(2, 3, 2.4, 3.1, &shooter).empty());

    // Moved beside the target, then refiled: found there, and no more at the start.
    std::list<Bullet*> flown;
    Bullet moved(textures.bullet, 32 / 3.0, 32 / 3.0, 7.7, 3, 5, 10, 0, 10);
    flown.push_back(&moved);
    neighbours.update(&shooter, shooter.getXPos(), shooter.getYPos(), flown);
    EXPECT_TRUE(neighbours.shootersNear(2.4, 3, 2.4, 3.1, &target).empty());
    EXPECT_EQ(neighbours.shootersNear(7.9, 8.6, 2.4, 3.1, &target),
              (std::vector<Entity*>{&shooter}));

    // Gone from the list, its bullets hit nobody.
    neighbours.remove(&shooter);
    EXPECT_TRUE(neighbours.shootersNear(7.9, 8.6, 2.4, 3.1, &target).empty());
}

} // namespace
