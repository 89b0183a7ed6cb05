#include "world/EdgeMarker.h"

#include <algorithm>
#include <cmath>

#include <allegro5/allegro_primitives.h>

#include "actors/Entity.h"

namespace {

// The arrowhead: from its base to its tip, and across its base.
const float arrowLength = 26;
const float arrowWidth = 14;

} // namespace

bool EdgeMarker::toward(double xPos, double yPos, const Camera& camera, double size, int rows,
                        double sWidth, double sHeight, EdgeMarker& marker) {
    const double box = size / 2;
    const double left = xPos * size + camera.xMove;
    const double top = (rows - yPos) * size + camera.yMove;
    if (left < sWidth && left + box > 0 && top < sHeight && top + box > 0) {
        return false;
    }
    // From the screen's centre toward the mob's, to where that line meets the edge drawn
    // inset pixels inside the screen's.
    const double centreX = sWidth / 2;
    const double centreY = sHeight / 2;
    const double towardX = left + box / 2 - centreX;
    const double towardY = top + box / 2 - centreY;
    const double reachX = std::max(0.0, centreX - inset);
    const double reachY = std::max(0.0, centreY - inset);
    // An actor off the screen is never at its centre, so one of the two is not zero.
    double scale = HUGE_VAL;
    if (towardX != 0) {
        scale = reachX / std::fabs(towardX);
    }
    if (towardY != 0) {
        scale = std::min(scale, reachY / std::fabs(towardY));
    }
    const double length = std::hypot(towardX, towardY);
    marker.x = (float)(centreX + towardX * scale);
    marker.y = (float)(centreY + towardY * scale);
    marker.dx = (float)(towardX / length);
    marker.dy = (float)(towardY / length);
    return true;
}

int EdgeMarker::forMobs(const std::list<Entity*>& entity, const Entity* hero, const Camera& camera,
                        double size, int rows, double sWidth, double sHeight,
                        EdgeMarker (&markers)[fewMobs]) {
    const long mobs = (long)entity.size() - std::count(entity.begin(), entity.end(), hero);
    int count = 0;
    if (mobs > fewMobs) {
        return count;
    }
    for (const Entity* mob : entity) {
        if (mob != hero && toward(mob->getXPos(), mob->getYPos(), camera, size, rows, sWidth,
                                  sHeight, markers[count])) {
            count++;
        }
    }
    return count;
}

void EdgeMarker::draw() const {
    const float tipX = x + dx * arrowLength / 2;
    const float tipY = y + dy * arrowLength / 2;
    const float baseX = x - dx * arrowLength / 2;
    const float baseY = y - dy * arrowLength / 2;
    // Across the arrow: the direction turned a quarter.
    const float acrossX = -dy * arrowWidth / 2;
    const float acrossY = dx * arrowWidth / 2;
    al_draw_filled_triangle(tipX, tipY, baseX + acrossX, baseY + acrossY, baseX - acrossX,
                            baseY - acrossY, al_map_rgb(red, green, blue));
}
