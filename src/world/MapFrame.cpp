// The frame of a game's world: the camera, the tiles from the picture of the whole grid, the
// kill counter, the actors' pass with its hits and deaths, the events for sound and the line
// saying a game is lost.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <allegro5/allegro_primitives.h>

#include "actors/Entity.h"
#include "tiles/Block.h"
#include "world/Map.h"
#include "world/Population.h"

Map::Camera Map::placeCamera(double xPlayerPos, double yPlayerPos, double horizontal,
                             double vertical, double sWidth, double sHeight) const {
    Camera camera;
    const double W = sWidth / size;
    const double h = horizontal;
    if (xPlayerPos >= W / 2 - 0.25 && xPlayerPos <= width_size - W / 2 - 0.25) {
        camera.xMove = (int)(-size * (xPlayerPos - h / 2 + 0.5) + size / 4);
    } else if (xPlayerPos < W / 2 - 0.25) {
        camera.xMove = (int)(-size * (W / 2 - h / 2 + 0.5) + size / 2);
        camera.xLBorder = true;
    } else {
        camera.xMove = (int)(-size * (width_size - W - 0.5) - size / 2);
        camera.xRBorder = true;
    }

    const double H = sHeight / size;
    const double v = vertical;
    if (yPlayerPos >= H / 2 + 0.25 && yPlayerPos <= height_size - H / 2) {
        camera.yMove = (int)(-size * (height_size - yPlayerPos - v / 2 + 0.5) + size / 4);
    } else if (yPlayerPos > height_size - H / 2) {
        camera.yMove = (int)(-size * (H / 2 - v / 2 + 0.5) + size / 4);
        camera.yUBorder = true;
    } else {
        camera.yMove = (int)(-size * (height_size - v + 0.5) + size / 2);
        camera.yDBorder = true;
    }
    return camera;
}

Map::TileRange Map::visibleTiles(double xPlayerPos, double yPlayerPos, double horizontal,
                                 double vertical) const {
    // Rows and columns reach one screen beyond the player on each side.
    TileRange range;
    range.firstRow = std::max(0, (int)(height_size - yPlayerPos - vertical));
    range.endRow = endBelow(height_size, height_size - yPlayerPos + vertical);
    range.firstColumn = std::max(0, (int)(xPlayerPos - horizontal));
    range.endColumn = endBelow(width_size, xPlayerPos + horizontal);
    return range;
}

// One past the last whole number i with i < bound, capped at limit.
int Map::endBelow(int limit, double bound) {
    return (int)std::min<double>(limit, std::ceil(bound));
}

void Map::drawTilesOneByOne(const TileRange& range, const Camera& camera) {
    for (int i = range.firstRow; i < range.endRow; i++) {
        for (int j = range.firstColumn; j < range.endColumn; j++) {
            map[j][i]->display(j + camera.xMove / size, i + camera.yMove / size, size);
        }
    }
}

bool Map::buildTileCache() {
    const int pixels = (int)size;
    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    // On a display the picture must live on the graphics card: a memory bitmap would be
    // copied to the screen in software, slower than drawing the tiles one by one.
    const int newFlags = al_get_new_bitmap_flags();
    if (!(al_get_bitmap_flags(target) & ALLEGRO_MEMORY_BITMAP)) {
        al_set_new_bitmap_flags((newFlags & ~ALLEGRO_MEMORY_BITMAP) | ALLEGRO_VIDEO_BITMAP);
    }
    tileCache = al_create_bitmap(width_size * pixels, height_size * pixels);
    al_set_new_bitmap_flags(newFlags);
    if (!tileCache) {
        return false;
    }
    al_set_target_bitmap(tileCache);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    al_hold_bitmap_drawing(true);
    for (int i = 0; i < height_size; i++) {
        for (int j = 0; j < width_size; j++) {
            map[j][i]->display(j, i, size);
        }
    }
    al_hold_bitmap_drawing(false);
    al_set_target_bitmap(target);
    return true;
}

void Map::prepareTiles() {
    if (useCache && !tileCache && !tileCacheFailed) {
        tileCacheFailed = !buildTileCache();
    }
}

void Map::drawTiles(const TileRange& range, const Camera& camera) {
    // The grid never changes after generation, so it is drawn once into a bitmap of the whole
    // world; each frame then copies the same tiles in one draw, pixel for pixel.
    prepareTiles();
    if (!useCache || !tileCache) {
        drawTilesOneByOne(range, camera);
        return;
    }
    if (range.endRow <= range.firstRow || range.endColumn <= range.firstColumn) {
        return;
    }
    const float left = float(range.firstColumn * size);
    const float top = float(range.firstRow * size);
    al_draw_bitmap_region(tileCache, left, top, float((range.endColumn - range.firstColumn) * size),
                          float((range.endRow - range.firstRow) * size), left + camera.xMove,
                          top + camera.yMove, 0);
}

void Map::setTileCache(bool enabled) {
    useCache = enabled;
}

void Map::drawActor(Entity* ent, const Camera& camera, double vertical) {
    ent->display(height_size, width_size, (int)size, camera.xMove, camera.yMove, camera.xLBorder,
                 camera.xRBorder, camera.yUBorder, camera.yDBorder);
    for (Bullet* shot : ent->getBullets()) {
        shot->display(camera.xMove, camera.yMove, (int)(size * vertical), (int)size, height_size);
    }
}

bool Map::actorTurn(Entity* ent, std::list<Entity*>& entity, ALLEGRO_KEYBOARD_STATE& Keyboard,
                    const Camera& camera, double dt, double vertical) {
    const int shotsBefore = ent->getShotsFired();
    ent->move(Keyboard, lava, entity, map, dt, size, height_size, width_size);
    noteShots(ent, shotsBefore, camera);
    noteFooting(ent, dt);
    drawActor(ent, camera, vertical);
    for (Entity* ent2 : entity) {
        if (ent2 != ent && !ent2->getBullets().empty()) {
            if (Bullet* temp = ent->hited(ent2->getBullets(), size)) {
                ent->getDamage(temp);
                noteHit(ent, camera);
            }
        }
        if (ent->getHealth() <= 0) {
            // Once the player has fallen, a mob leads the list: compare with the player itself.
            if (ent != hero) {
                killed++;
            }
            noteDeath(ent, camera);
            entity.remove(ent);
            return true;
        }
    }
    return false;
}

void Map::displayMap(ALLEGRO_KEYBOARD_STATE Keyboard, ALLEGRO_FONT* font,
                     std::list<Entity*>& entity, double xPlayerPos, double yPlayerPos,
                     double horizontal, double vertical, double dt, double sWidth, double sHeight) {
    const Camera camera =
        placeCamera(xPlayerPos, yPlayerPos, horizontal, vertical, sWidth, sHeight);
    events = FrameEvents{};
    viewWidth = sWidth;
    viewHeight = sHeight;
    al_clear_to_color(al_map_rgb(0, 0, 0));
    drawTiles(visibleTiles(xPlayerPos, yPlayerPos, horizontal, vertical), camera);
    al_draw_textf(font, al_map_rgb(0, 0, 0), 20, 20, 0, "%d/%d", killed, all);

    actorPass(Keyboard, entity, camera, dt, vertical);
    if (playerFell(entity)) {
        drawLostMessage(font, sWidth, sHeight);
    }
}

void Map::actorPass(ALLEGRO_KEYBOARD_STATE& Keyboard, std::list<Entity*>& entity,
                    const Camera& camera, double dt, double vertical) {
    // At most one actor leaves per frame; the pass ends with that removal, and the actors after
    // it are only drawn, so that none of them vanishes for a frame.
    for (auto it = entity.begin(); it != entity.end();) {
        Entity* ent = *it++;
        if (actorTurn(ent, entity, Keyboard, camera, dt, vertical)) {
            for (; it != entity.end(); ++it) {
                drawActor(*it, camera, vertical);
            }
            return;
        }
    }
}

// What the player hears and sees of the frame.

bool Map::nearScreen(double x, double y, const Camera& camera, double sWidth,
                     double sHeight) const {
    const double margin = 2 * size;
    const double left = x * size + camera.xMove;
    const double top = (height_size - y) * size + camera.yMove;
    return left >= -margin && left <= sWidth + margin && top >= -margin && top <= sHeight + margin;
}

// The player is always heard; a mob only on or near the screen.
bool Map::heard(const Entity* ent, const Camera& camera) const {
    return Population::isPlayer(ent) ||
           nearScreen(ent->getXPos(), ent->getYPos(), camera, viewWidth, viewHeight);
}

void Map::noteShots(const Entity* ent, int shotsBefore, const Camera& camera) {
    const int fired = ent->getShotsFired() - shotsBefore;
    if (fired <= 0 || !heard(ent, camera)) {
        return;
    }
    const Population::ActorKind kind = Population::kindOf(ent);
    if (kind == Population::ActorKind::Player) {
        events.playerShots += fired;
    } else if (kind == Population::ActorKind::Skeleton) {
        events.skeletonShots += fired;
    }
}

void Map::noteHit(const Entity* ent, const Camera& camera) {
    if (Population::isPlayer(ent)) {
        events.playerHits++;
    } else if (heard(ent, camera)) {
        events.mobHits++;
    }
}

void Map::noteDeath(const Entity* ent, const Camera& camera) {
    const Population::ActorKind kind = Population::kindOf(ent);
    if (kind == Population::ActorKind::Player) {
        events.playerDeaths++;
    } else if (!heard(ent, camera)) {
        return;
    } else if (kind == Population::ActorKind::Zombie) {
        events.zombieDeaths++;
    } else if (kind == Population::ActorKind::Skeleton) {
        events.skeletonDeaths++;
    }
}

// A hiss when the player steps onto lava, and again every lavaHissEvery seconds it stays.
void Map::noteFooting(const Entity* ent, double dt) {
    if (!Population::isPlayer(ent)) {
        return;
    }
    const Block* tile = ent->tileUnderCentre(map, size, height_size, width_size);
    const bool onLava = tile != nullptr && tile->getTexture() == lava;
    if (onLava && !playerOnLava) {
        events.lavaHisses++;
        lavaClock = 0;
    } else if (onLava) {
        lavaClock += dt;
        if (lavaClock >= lavaHissEvery) {
            events.lavaHisses++;
            lavaClock = 0;
        }
    }
    playerOnLava = onLava;
}

bool Map::playerFell(const std::list<Entity*>& entity) const {
    return hero != nullptr && std::find(entity.begin(), entity.end(), hero) == entity.end();
}

void Map::formatLostMessage(char* buffer, std::size_t bufferSize, int killed, int all) {
    // UTF-8, with an em dash after "fell".
    std::snprintf(buffer, bufferSize, "You fell \u2014 %d/%d defeated. Press Escape", killed, all);
}

void Map::drawLostMessage(ALLEGRO_FONT* font, double sWidth, double sHeight) const {
    char message[96];
    formatLostMessage(message, sizeof message, killed, all);
    const float textWidth = (float)al_get_text_width(font, message);
    const float textHeight = (float)al_get_font_line_height(font);
    const float x = (float)(sWidth / 2);
    const float top = (float)(sHeight / 2) - textHeight / 2;
    const float padding = textHeight / 2;
    // A dark band keeps the words readable over any ground.
    al_draw_filled_rounded_rectangle(x - textWidth / 2 - padding, top - padding,
                                     x + textWidth / 2 + padding, top + textHeight + padding, 8, 8,
                                     al_map_rgba(0, 0, 0, 170));
    al_draw_text(font, al_map_rgb(255, 255, 255), x, top, ALLEGRO_ALIGN_CENTRE, message);
}
