#include "world/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <allegro5/allegro_primitives.h>

#include "actors/Player.h"
#include "actors/Skeleton.h"
#include "actors/Zombie.h"
#include "tiles/Dirt.h"
#include "tiles/Gravel.h"
#include "tiles/Lava.h"
#include "tiles/Sand.h"
#include "tiles/Stone.h"
#include "tiles/Water.h"

namespace {

// One axis of a walk's direction choice. The previous letter is kept when its own keep test
// passes (a test draws only when its letter matches); otherwise a fresh code from 0 to 9
// gives the forward letter for 0-3, the backward letter for 4-7 and a space for 8-9.
char chooseLetter(char previous, char forward, char backward, int keepForward, int keepBackward,
                  int keepStill) {
    if (previous == forward && rand() % 1000 <= keepForward) {
        return forward;
    }
    if (previous == backward && rand() % 1000 <= keepBackward) {
        return backward;
    }
    if (previous == ' ' && rand() % 1000 <= keepStill) {
        return ' ';
    }
    int code = rand() % 10;
    if (code <= 3) {
        return forward;
    }
    if (code <= 7) {
        return backward;
    }
    return ' ';
}

} // namespace

Map::Map(double sSize, std::list<Entity*>& entity, int screenWidth, int screenHeight,
         ALLEGRO_BITMAP* sDirt, ALLEGRO_BITMAP* sStone, ALLEGRO_BITMAP* sWater,
         ALLEGRO_BITMAP* sSand, ALLEGRO_BITMAP* sGravel, ALLEGRO_BITMAP* sLava,
         ALLEGRO_BITMAP* sPlayer, ALLEGRO_BITMAP* sZombie, ALLEGRO_BITMAP* sSkeleton,
         ALLEGRO_BITMAP* sBullet, ALLEGRO_BITMAP* sBullet2)
    : size(sSize), dirt(sDirt), water(sWater), stone(sStone), sand(sSand), gravel(sGravel),
      lava(sLava), player(sPlayer), zombie(sZombie), skeleton(sSkeleton), bullet(sBullet),
      bullet2(sBullet2) {
    generator();
    mobs(entity, screenWidth, screenHeight);
}

Map::~Map() {
    // The actors of a game live as long as its world: the application reads its player's
    // position even after the player has left the actor list.
    for (Entity* actor : actors) {
        delete actor;
    }
    if (tileCache) {
        al_destroy_bitmap(tileCache);
    }
    for (int i = 0; i < width_size; i++) {
        for (int j = 0; j < height_size; j++) {
            delete map[i][j];
        }
        delete[] map[i];
    }
    delete[] map;
}

void Map::generator() {
    width_size = 50;
    height_size = 50;
    prepareMap();
    terrain();
    mountain();
    lake();
    river();
    path();
    borderRing();
}

void Map::prepareMap() {
    map = new Block**[width_size];
    for (int i = 0; i < width_size; i++) {
        // Empty cells, so that painting can always delete what a cell held.
        map[i] = new Block*[height_size]();
    }
}

void Map::paint(int column, int row, TileKind kind) {
    int side = (int)size;
    Block* tile = nullptr;
    switch (kind) {
    case TileKind::Dirt:
        tile = new Dirt(dirt, 0, side, side);
        break;
    case TileKind::Sand:
        tile = new Sand(sand, 0, side, side);
        break;
    case TileKind::Gravel:
        tile = new Gravel(gravel, 0, side, side);
        break;
    case TileKind::Water:
        tile = new Water(water, 0, side, side);
        break;
    case TileKind::Lava:
        tile = new Lava(lava, 0, side, side);
        break;
    case TileKind::Stone:
        tile = new Stone(stone, 1, side, side);
        break;
    }
    delete map[column][row];
    map[column][row] = tile;
}

void Map::terrain() {
    int bottom = rand() % 4;
    TileKind ground = bottom <= 2 ? TileKind::Dirt : TileKind::Sand;
    for (int i = 0; i < width_size; i++) {
        for (int j = 0; j < height_size; j++) {
            paint(i, j, ground);
        }
    }
}

void Map::mountain() {
    int howMany = rand() % 7 + 5;
    for (int n = 0; n < howMany; n++) {
        int xRadius = rand() % 5 + 4;
        int yRadius = rand() % 5 + 4;
        int x = rand() % width_size;
        int y = rand() % height_size;
        mountainAt(x, y, xRadius, yRadius);
    }
}

void Map::lake() {
    int howMany = rand() % 5 + 3;
    for (int n = 0; n < howMany; n++) {
        int xRadius = rand() % 4 + 4;
        int yRadius = rand() % 4 + 4;
        int x = rand() % width_size;
        int y = rand() % height_size;
        bool what = (rand() & 1) != 0;
        lakeAt(x, y, xRadius, yRadius, what);
    }
}

// A mountain fills where the truncated distance d <= xRadius - 2 or d < yRadius.
void Map::mountainAt(int x, int y, int xRadius, int yRadius) {
    blob(x, y, xRadius, yRadius, std::max(xRadius - 1, yRadius), TileKind::Stone);
}

// A lake fills where the truncated distance d < xRadius or d < yRadius - 1.
void Map::lakeAt(int x, int y, int xRadius, int yRadius, bool what) {
    blob(x, y, xRadius, yRadius, std::max(xRadius, yRadius - 1),
         what ? TileKind::Lava : TileKind::Water);
}

// The truncated distance is below a whole-number reach exactly when the squared distance is
// below reach squared, so whole-number arithmetic gives the same cells as sqrt would.
void Map::blob(int x, int y, int xRadius, int yRadius, int reach, TileKind kind) {
    for (int j = x - xRadius; j <= x + xRadius - 1; j++) {
        for (int k = y - yRadius; k <= y + yRadius - 1; k++) {
            if (j < 0 || j > width_size - 1 || k < 0 || k > height_size - 1) {
                continue;
            }
            if ((x - j) * (x - j) + (y - k) * (y - k) < reach * reach) {
                paint(j, k, kind);
            }
        }
    }
}

void Map::river() {
    walk(riverWalk);
}

void Map::path() {
    walk(pathWalk);
}

int Map::walk(const WalkStyle& style, std::vector<GridPoint>* centres) {
    int x = rand() % (width_size - 3) + 2;
    int y = rand() % (height_size - 3) + 2;
    int length = (rand() % 5 + style.lengthFactor) * width_size;
    char prevVertical = '\0';
    char prevHorizontal = '\0';
    int steps = 0;
    for (; steps < length; steps++) {
        if (centres != nullptr) {
            centres->push_back({x, y});
        }
        paint(x, y, style.kind);
        paint(x + 1, y, style.kind);
        paint(x - 1, y, style.kind);
        paint(x, y + 1, style.kind);
        paint(x, y - 1, style.kind);

        char vertical = chooseLetter(prevVertical, 'w', 's', style.keepVertical, style.keepVertical,
                                     style.keepVertical);
        prevVertical = vertical;
        char horizontal = chooseLetter(prevHorizontal, 'a', 'd', style.keepSideways,
                                       style.keepSideways, style.keepNoSideways);
        prevHorizontal = horizontal;

        if (vertical == 'w') {
            y++;
        } else if (vertical == 's') {
            y--;
        }
        if (horizontal == 'a') {
            x++;
        } else if (horizontal == 'd') {
            x--;
        }

        // Keep the brush inside the grid: the point stays off the outermost ring.
        if (y <= 0) {
            y = 1;
        } else if (y >= height_size - 1) {
            y = height_size - 2;
        }
        if (x <= 0) {
            x = 1;
        } else if (x >= width_size - 1) {
            x = width_size - 2;
        }
    }
    return steps;
}

void Map::borderRing() {
    for (int i = 0; i < width_size; i++) {
        for (int j = 0; j < height_size; j++) {
            if (i == 0 || i == width_size - 1 || j == 0 || j == height_size - 1) {
                paint(i, j, TileKind::Stone);
            }
        }
    }
}

// ---- population ----

namespace {

double Modul(double x) {
    return x >= 0 ? x : -x;
}

} // namespace

bool Map::isOpenGround(double x, double y) const {
    Block* tile = map[(int)x][height_size - (int)y];
    return tile->canWalk() && tile->getTexture() != lava;
}

bool Map::outsidePlayerBands(double x, double y, double sX, double sY) {
    return Modul(x - sX) >= 5 && Modul(y - sY) >= 5;
}

bool Map::isMobCell(double x, double y, double sX, double sY) const {
    return outsidePlayerBands(x, y, sX, sY) && isOpenGround(x, y);
}

bool Map::anyMobCell(double sX, double sY) const {
    for (int x = 2; x < width_size; x++) {
        for (int y = 2; y < height_size; y++) {
            if (isMobCell(x, y, sX, sY)) {
                return true;
            }
        }
    }
    return false;
}

void Map::adopt(std::list<Entity*>& entity, Entity* actor) {
    actors.push_back(actor);
    entity.push_back(actor);
}

void Map::mobs(std::list<Entity*>& entity, int screenWidth, int screenHeight) {
    killed = 0;
    const int box = (int)(size * 0.5);

    // The path's first cell is always gravel inside the ring, so a player's cell exists.
    double x, y;
    do {
        x = rand() % (width_size - 3) + 2;
        y = rand() % (height_size - 3) + 2;
    } while (!isOpenGround(x, y));
    const double sX = x;
    const double sY = y;
    hero = new Player(player, bullet, 100, 3, 5, 10, 6, 10, 10, 20, x + 0.25, y - 0.25, box, box,
                      screenWidth, screenHeight);
    adopt(entity, hero);

    all = (int)std::sqrt(width_size * height_size);
    // A world whose every open cell lies in the player's bands cannot take mobs; rather than
    // drawing candidates for ever, it is given as many as were placed.
    if (!anyMobCell(sX, sY)) {
        all = 0;
        return;
    }
    for (int placed = 0; placed < all; placed++) {
        do {
            x = rand() % (width_size - 2) + 2;
            y = rand() % (height_size - 2) + 2;
        } while (!isMobCell(x, y, sX, sY));
        if (rand() % 5 <= 2) {
            adopt(entity, new Zombie(zombie, nullptr, 20, 3.5, 5, 5, 5, 5, x + 0.25, y - 0.25, box,
                                     box, screenWidth, screenHeight));
        } else {
            adopt(entity, new Skeleton(skeleton, bullet2, 15, 2.5, 2.5, 10, 5, 10, x + 0.25,
                                       y - 0.25, box, box, screenWidth, screenHeight));
        }
    }
}

// ---- the frame ----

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

// ---- what the player hears and sees of the frame ----

bool Map::nearScreen(double x, double y, const Camera& camera, double sWidth,
                     double sHeight) const {
    const double margin = 2 * size;
    const double left = x * size + camera.xMove;
    const double top = (height_size - y) * size + camera.yMove;
    return left >= -margin && left <= sWidth + margin && top >= -margin && top <= sHeight + margin;
}

// The player is always heard; a mob only on or near the screen.
bool Map::heard(const Entity* ent, const Camera& camera) const {
    return dynamic_cast<const Player*>(ent) != nullptr ||
           nearScreen(ent->getXPos(), ent->getYPos(), camera, viewWidth, viewHeight);
}

void Map::noteShots(const Entity* ent, int shotsBefore, const Camera& camera) {
    const int fired = ent->getShotsFired() - shotsBefore;
    if (fired <= 0 || !heard(ent, camera)) {
        return;
    }
    if (dynamic_cast<const Player*>(ent)) {
        events.playerShots += fired;
    } else if (dynamic_cast<const Skeleton*>(ent)) {
        events.skeletonShots += fired;
    }
}

void Map::noteHit(const Entity* ent, const Camera& camera) {
    if (dynamic_cast<const Player*>(ent)) {
        events.playerHits++;
    } else if (heard(ent, camera)) {
        events.mobHits++;
    }
}

void Map::noteDeath(const Entity* ent, const Camera& camera) {
    if (dynamic_cast<const Player*>(ent)) {
        events.playerDeaths++;
    } else if (!heard(ent, camera)) {
        return;
    } else if (dynamic_cast<const Zombie*>(ent)) {
        events.zombieDeaths++;
    } else if (dynamic_cast<const Skeleton*>(ent)) {
        events.skeletonDeaths++;
    }
}

// A hiss when the player steps onto lava, and again every lavaHissEvery seconds it stays.
void Map::noteFooting(const Entity* ent, double dt) {
    if (!dynamic_cast<const Player*>(ent)) {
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
