#include "world/WorldFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/Entity.h"
#include "actors/Player.h"
#include "tiles/Block.h"
#include "world/EdgeMarker.h"
#include "world/GameTime.h"
#include "world/HudPanel.h"
#include "world/Overlay.h"
#include "world/ScaledPicture.h"

WorldFrame::WorldFrame(Block*** map, int columns, int rows, double size, ALLEGRO_BITMAP* lava,
                       Entity* hero, int all, GameRandom& random)
    : map(map), width_size(columns), height_size(rows), size(size), lava(lava), hero(hero),
      all(all), tiles(map, columns, rows, size), report(map, columns, rows, size, lava),
      random(random), neighbours(columns, rows, size) {}

// The offsets shift the world on the screen, so they turn negative as the camera travels right or
// down. Each axis has a case for a world smaller than the screen, one that follows the player, and
// one for each edge, where the offset stays fixed and a border flag is set. When horizontal and
// vertical equal W and H, the cases meet without a jump.
Camera WorldFrame::placeCamera(double xPlayerPos, double yPlayerPos, double horizontal,
                               double vertical, double sWidth, double sHeight) const {
    Camera camera;
    const double W = sWidth / size;
    const double h = horizontal;
    if (sWidth > width_size * size) {
        // A screen wider than the world shows all of it across, still and centred: the camera
        // is held at both edges.
        camera.xMove = (int)((sWidth - width_size * size) / 2);
        camera.xLBorder = true;
        camera.xRBorder = true;
    } else if (xPlayerPos >= W / 2 - 0.25 && xPlayerPos <= width_size - W / 2 - 0.25) {
        // With size 40, a 1600 pixel screen, horizontal 40 and 100 columns, a player at 50 gives
        // -40 * 30.5 + 10 = -1210. At the left limit, 19.75, the result is 0, as in the next case.
        camera.xMove = (int)(-size * (xPlayerPos - h / 2 + 0.5) + size / 4);
    } else if (xPlayerPos < W / 2 - 0.25) {
        camera.xMove = (int)(-size * (W / 2 - h / 2 + 0.5) + size / 2);
        camera.xLBorder = true;
    } else {
        // In the same world this is -40 * 59.5 - 20 = -2400, which the following case also reaches
        // at its right limit of 79.75; the last column then ends at the screen's edge.
        camera.xMove = (int)(-size * (width_size - W - 0.5) - size / 2);
        camera.xRBorder = true;
    }

    const double H = sHeight / size;
    const double v = vertical;
    if (sHeight > height_size * size) {
        camera.yMove = (int)((sHeight - height_size * size) / 2);
        camera.yUBorder = true;
        camera.yDBorder = true;
    } else if (yPlayerPos >= H / 2 + 0.25 && yPlayerPos <= height_size - H / 2) {
        // yPlayerPos grows upward from the foot of the world while rows count down from the top,
        // so height_size - yPlayerPos converts one to the other, and a large yPlayerPos meets the
        // upper border.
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

WorldFrame::TileRange WorldFrame::visibleTiles(double xPlayerPos, double yPlayerPos,
                                               double horizontal, double vertical) const {
    // Rows and columns reach one screen beyond the player on each side.
    TileRange range;
    // With 50 rows, a player at 10.5 and vertical 22.5, the rows start at 17 and their end, 62, is
    // capped at 50.
    range.firstRow = std::max(0, (int)(height_size - yPlayerPos - vertical));
    range.endRow = endBelow(height_size, height_size - yPlayerPos + vertical);
    range.firstColumn = std::max(0, (int)(xPlayerPos - horizontal));
    range.endColumn = endBelow(width_size, xPlayerPos + horizontal);
    return range;
}

// One past the last whole number i with i < bound, capped at limit.
int WorldFrame::endBelow(int limit, double bound) {
    // A bound of 12.3 gives 13 and 12.0 gives 12. The cap is applied while the value is still a
    // double, so a huge bound is cut before the conversion to int.
    return (int)std::min<double>(limit, std::ceil(bound));
}

void WorldFrame::drawActor(Entity* ent, const Camera& camera, double vertical) {
    if (!drawing) {
        return;
    }
    ent->display(height_size, width_size, (int)size, camera.xMove, camera.yMove, camera.xLBorder,
                 camera.xRBorder, camera.yUBorder, camera.yDBorder);
    double sx, sy;
    ent->spriteCorner(height_size, width_size, (int)size, camera.xMove, camera.yMove,
                      camera.xLBorder, camera.xRBorder, camera.yUBorder, camera.yDBorder, sx, sy);
    if (ent == hero) {
        heroLeft = sx;
        heroTop = sy;
        effects.noteHeroSprite(sx, sy);
    }
    effects.drawOnActor(ent, ent == hero, sx, sy);
    for (Bullet* shot : ent->getBullets()) {
        shot->display(camera.xMove, camera.yMove, (int)(size * vertical), (int)size, height_size);
    }
}

void WorldFrame::drawBars(const std::list<Entity*>& entity, const Camera& camera) {
    // After every actor, so that no mob covers them; the one that fell in this frame's pass was
    // drawn in it too.
    auto bars = [&](Entity* ent) {
        ent->displayBars(height_size, width_size, (int)size, camera.xMove, camera.yMove,
                         camera.xLBorder, camera.xRBorder, camera.yUBorder, camera.yDBorder);
        if (ent == hero) {
            effects.drawOnBars(ent, heroLeft, heroTop);
        }
    };
    for (Entity* ent : entity) {
        bars(ent);
    }
    if (fallen) {
        bars(fallen);
    }
}

bool WorldFrame::actorTurn(Entity* ent, std::list<Entity*>& entity, const Controls& controls,
                           const Camera& camera, double dt, double vertical) {
    const int shotsBefore = ent->getShotsFired();
    const double healthBefore = ent->getHealth();
    ent->move(controls, lava, entity, map, dt, size, height_size, width_size, random);
    report.noteShots(ent, shotsBefore, camera);
    report.noteFooting(ent, dt);
    report.noteTouch(ent);
    report.noteSight(ent);
    report.noteHurt(ent, healthBefore - ent->getHealth(), camera);
    drawActor(ent, camera, vertical);
    neighbours.update(ent, ent->getXPos(), ent->getYPos(), ent->getBullets());
    // The other actors are tested in list order, and the death test follows each of them: the
    // first actor of the list that has a bullet overlapping this one's box may still hit it
    // when it is already down; later ones come only after a test that left it standing. Only
    // actors with a bullet near the box can hit it, and the grid names them in list order.
    const double x = ent->getXPos();
    const double y = ent->getYPos();
    const double margin = ActorGrid::margin;
    const std::vector<Entity*>& shooters =
        neighbours.shootersNear(x - margin, x + ent->boxWidth() / size + margin,
                                y - ent->boxLength() / size - margin, y + margin, ent);
    if (ent->getHealth() <= 0 && (shooters.empty() || shooters.front() != entity.front())) {
        return fall(ent, entity, camera, false);
    }
    // Set when a bullet of the player's takes the actor from standing to fallen.
    bool felledByPlayer = false;
    for (Entity* ent2 : shooters) {
        if (Bullet* temp = ent->hited(ent2->getBullets(), size)) {
            const double before = ent->getHealth();
            const bool standing = before > 0;
            ent->getDamage(temp);
            report.noteHit(ent, ent2, temp, before - ent->getHealth(), camera);
            if (ent2 == hero) {
                playerHits++;
                felledByPlayer = standing && ent->getHealth() <= 0;
            }
        }
        if (ent->getHealth() <= 0) {
            return fall(ent, entity, camera, felledByPlayer);
        }
    }
    return false;
}

bool WorldFrame::fall(Entity* ent, std::list<Entity*>& entity, const Camera& camera,
                      bool felledByPlayer) {
    noteFall(ent, felledByPlayer);
    report.noteDeath(ent, camera);
    entity.remove(ent);
    neighbours.remove(ent);
    fallen = ent;
    return true;
}

// The player's fall never raises killed, and the outcome leaves Playing only once. If the last of
// 5 mobs falls after the player, the line is rewritten to 5/5 but the game stays lost.
void WorldFrame::noteFall(const Entity* ent, bool byPlayer) {
    // Once the player has fallen, a mob leads the list: compare with the player itself.
    if (ent == hero) {
        if (ending == Outcome::Playing) {
            ending = Outcome::Lost;
            writeEndingText();
        }
        return;
    }
    killed++;
    if (byPlayer) {
        playerKills++;
    }
    if (ending == Outcome::Lost) {
        // Mobs still fall after the player: the line keeps the corner counter's count.
        writeEndingText();
    }
    if (killed >= all && ending == Outcome::Playing) {
        // The world stands still from now on, and with it the player's record.
        ending = Outcome::Won;
        writeEndingText();
    }
}

void WorldFrame::drawGround(const Camera& camera, double xPlayerPos, double yPlayerPos,
                            double horizontal, double vertical, double sWidth, double sHeight) {
    // The range around the player is narrowed for this camera first, and the clearing and the
    // drawing then share the same result.
    const TileRange shown = tiles.onScreen(
        visibleTiles(xPlayerPos, yPlayerPos, horizontal, vertical), camera, sWidth, sHeight);
    tiles.clearAround(shown, camera, al_map_rgb(0, 0, 0));
    tiles.draw(shown, camera);
}

double WorldFrame::drawCounter(ALLEGRO_FONT* font, const Camera& camera) const {
    // The counter stays on the world where a screen larger than the world leaves black around it.
    // It stands where the view puts it, on the screen.
    const int scale = picture ? picture->view().scale() : 1;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", killed, all);
    // Where the black margin around a world smaller than the screen holds the counter, it
    // stands in the screen's corner, light on the black; elsewhere on the world's corner.
    const int margin = 20 * scale;
    const bool inCorner = scale * camera.xMove >= 2 * margin + al_get_text_width(font, text) ||
                          scale * camera.yMove >= 2 * margin + al_get_font_line_height(font);
    const int left = inCorner ? margin : scale * (20 + std::max(0, camera.xMove));
    const int top = inCorner ? margin : scale * (20 + std::max(0, camera.yMove));
    al_draw_text(font, inCorner ? al_map_rgb(255, 255, 255) : al_map_rgb(0, 0, 0), left, top, 0,
                 text);
    return top + al_get_font_line_height(font);
}

void WorldFrame::drawWords(ALLEGRO_FONT* font, const Camera& camera,
                           const std::vector<std::string>& lines, double middle, double sWidth,
                           double sHeight) {
    if (picture) {
        picture->show();
        sWidth = picture->view().screenWidth();
        sHeight = picture->view().screenHeight();
    }
    // Over every actor, and the words keep below it.
    const double counterBottom = drawCounter(font, camera);
    if (moving) {
        // The hurt's glow fades with the frames: a world standing still shows none.
        effects.drawEdges(sWidth, sHeight);
    }
    drawHud(sWidth, sHeight);
    if (!lines.empty()) {
        // The pause's words and the ending's stand in one place, on the half of the screen
        // that the player (its sprite and its bars under it) leaves free.
        (void)middle;
        const int scale = picture ? picture->view().scale() : 1;
        double sx, sy;
        hero->spriteCorner(height_size, width_size, (int)size, camera.xMove, camera.yMove,
                           camera.xLBorder, camera.xRBorder, camera.yUBorder, camera.yDBorder, sx,
                           sy);
        // From the reload bar above the sprite to the three bars under it.
        const double playerTop = scale * (sy - hero->boxLength() / 4);
        const double playerBottom = scale * (sy + hero->boxLength() + 16);
        // A window too small for every line beside the player (320 x 240) says what happened
        // and what the keys do.
        std::vector<std::string> brief(lines.begin(),
                                       lines.begin() + std::min<std::size_t>(2, lines.size()));
        brief.insert(brief.end(), next.begin(), next.end());
        Overlay::drawClearOf(font, lines, brief, sWidth, sHeight, counterBottom, playerTop,
                             playerBottom);
    }
}

void WorldFrame::drawHud(double screenWidth, double screenHeight) const {
    const Player* player = dynamic_cast<const Player*>(hero);
    if (!hudFont || !player) {
        return;
    }
    const int scale = picture ? picture->view().scale() : 1;
    HudPanel::Box sprite;
    sprite.left = (float)(heroLeft * scale);
    sprite.top = (float)(heroTop * scale);
    sprite.right = (float)((heroLeft + hero->boxWidth()) * scale);
    // The bars under the sprite as well.
    sprite.bottom = (float)((heroTop + hero->boxLength() + 16) * scale);
    HudPanel::draw(hudFont, *player, ending == Outcome::Lost, screenWidth, screenHeight, sprite);
}

void WorldFrame::drawMarkers(const std::list<Entity*>& entity, const Camera& camera, double sWidth,
                             double sHeight) const {
    // The array has room for fewMobs markers, so forMobs must not return more than that; only the
    // first count entries are drawn.
    EdgeMarker markers[EdgeMarker::fewMobs];
    const int count =
        EdgeMarker::forMobs(entity, hero, camera, size, height_size, sWidth, sHeight, markers);
    for (int marker = 0; marker < count; marker++) {
        markers[marker].draw();
    }
}

void WorldFrame::drawStill(const std::list<Entity*>& entity, const Camera& camera,
                           double vertical) {
    for (Entity* ent : entity) {
        drawActor(ent, camera, vertical);
    }
}

void WorldFrame::display(const Controls& controls, ALLEGRO_FONT* font, std::list<Entity*>& entity,
                         double xPlayerPos, double yPlayerPos, double horizontal, double vertical,
                         double dt, double sWidth, double sHeight) {
    const Camera camera =
        placeCamera(xPlayerPos, yPlayerPos, horizontal, vertical, sWidth, sHeight);
    report.startFrame(sWidth, sHeight, dt);
    shownCamera = camera;
    if (picture) {
        picture->begin();
    }
    // The picture shaken while the player's hurt shakes it: the whole screen cleared first, so
    // that the strip the shake uncovers is black.
    ALLEGRO_TRANSFORM steady;
    al_copy_transform(&steady, al_get_current_transform());
    float shakeX, shakeY;
    effects.shakeOffset(sHeight, shakeX, shakeY);
    if (shakeX != 0 || shakeY != 0) {
        al_clear_to_color(al_map_rgb(0, 0, 0));
        ALLEGRO_TRANSFORM shaken;
        al_identity_transform(&shaken);
        al_translate_transform(&shaken, shakeX, shakeY);
        al_compose_transform(&shaken, &steady);
        al_use_transform(&shaken);
    }
    drawGround(camera, xPlayerPos, yPlayerPos, horizontal, vertical, sWidth, sHeight);
    effects.drawMarks(camera, size, height_size);

    advance(controls, entity, camera, dt, vertical);
    effects.drawOverActors(camera, size, height_size);
    drawBars(entity, camera);
    drawMarkers(entity, camera, sWidth, sHeight);
    al_use_transform(&steady);
    // The frame's events start their effects, which show from the next frame on.
    effects.take(report.events(), dt, hero);
    static const std::vector<std::string> noLines;
    moving = true;
    drawWords(font, camera, effects.holdsLossWords() ? noLines : endingText, 0.5, sWidth, sHeight);
}

void WorldFrame::advance(const Controls& controls, std::list<Entity*>& entity, const Camera& camera,
                         double dt, double vertical) {
    fallen = nullptr;
    if (ending == Outcome::Won) {
        // The game is over and won: the world stands still under the player's record.
        drawStill(entity, camera, vertical);
    } else {
        if (ending == Outcome::Playing) {
            gameTime += dt;
        }
        actorPass(controls, entity, camera, dt, vertical);
    }
}

void WorldFrame::play(const Controls& controls, std::list<Entity*>& entity, double xPlayerPos,
                      double yPlayerPos, double horizontal, double vertical, double dt,
                      double sWidth, double sHeight) {
    const Camera camera =
        placeCamera(xPlayerPos, yPlayerPos, horizontal, vertical, sWidth, sHeight);
    report.startFrame(sWidth, sHeight, dt);
    drawing = false;
    advance(controls, entity, camera, dt, vertical);
    drawing = true;
}

void WorldFrame::drawStanding(ALLEGRO_FONT* font, const std::list<Entity*>& entity,
                              double xPlayerPos, double yPlayerPos, double horizontal,
                              double vertical, double sWidth, double sHeight,
                              const std::vector<std::string>& lines, double bandMiddle) {
    const Camera camera =
        placeCamera(xPlayerPos, yPlayerPos, horizontal, vertical, sWidth, sHeight);
    // No game time passes.
    report.startFrame(sWidth, sHeight, 0);
    shownCamera = camera;
    if (picture) {
        picture->begin();
    }
    drawGround(camera, xPlayerPos, yPlayerPos, horizontal, vertical, sWidth, sHeight);
    effects.drawMarks(camera, size, height_size);
    fallen = nullptr;
    drawStill(entity, camera, vertical);
    effects.drawOverActors(camera, size, height_size);
    drawBars(entity, camera);
    drawMarkers(entity, camera, sWidth, sHeight);
    moving = false;
    drawWords(font, camera, lines, bandMiddle, sWidth, sHeight);
}

void WorldFrame::displayPaused(ALLEGRO_FONT* font, const std::list<Entity*>& entity,
                               double xPlayerPos, double yPlayerPos, double horizontal,
                               double vertical, double sWidth, double sHeight) {
    drawStanding(font, entity, xPlayerPos, yPlayerPos, horizontal, vertical, sWidth, sHeight,
                 pausedText, pausedBandMiddle);
}

void WorldFrame::displayStill(ALLEGRO_FONT* font, const std::list<Entity*>& entity,
                              double xPlayerPos, double yPlayerPos, double horizontal,
                              double vertical, double sWidth, double sHeight) {
    drawStanding(font, entity, xPlayerPos, yPlayerPos, horizontal, vertical, sWidth, sHeight,
                 endingText, 0.5);
}

void WorldFrame::rehearse(ALLEGRO_FONT* font, const std::list<Entity*>& entity, double horizontal,
                          double vertical, double sWidth, double sHeight) {
    int frames = 0;
    // An empty list draws nothing and a list of one actor draws a single frame.
    for (auto centre = entity.begin(); centre != entity.end() && frames < 2; ++centre, ++frames) {
        displayPaused(font, entity, (*centre)->getXPos(), (*centre)->getYPos(), horizontal,
                      vertical, sWidth, sHeight);
    }
}

void WorldFrame::actorPass(const Controls& controls, std::list<Entity*>& entity,
                           const Camera& camera, double dt, double vertical) {
    // At most one actor leaves per frame; the pass ends with that removal, and the actors after
    // it are only drawn, so that none of them vanishes for a frame.
    if (!neighbours.holds(entity)) {
        fileActors(entity);
    }
    for (auto it = entity.begin(); it != entity.end();) {
        Entity* ent = *it++;
        if (actorTurn(ent, entity, controls, camera, dt, vertical)) {
            for (; it != entity.end(); ++it) {
                drawActor(*it, camera, vertical);
            }
            return;
        }
    }
}

void WorldFrame::playerMiddleOnView(double& x, double& y) const {
    x = hero->getXPos() * size + shownCamera.xMove + hero->boxWidth() / 2;
    y = (height_size - hero->getYPos()) * size + shownCamera.yMove + hero->boxLength() / 2;
}

void WorldFrame::fileActors(const std::list<Entity*>& entity) {
    neighbours.clear();
    for (Entity* ent : entity) {
        neighbours.add(ent, ent->getXPos(), ent->getYPos(), ent->getBullets());
        ent->findNeighboursIn(&neighbours);
    }
}

bool WorldFrame::playerFell(const std::list<Entity*>& entity) const {
    // Without a hero the answer is false, so a world with no player never counts as a fall.
    return hero != nullptr && std::find(entity.begin(), entity.end(), hero) == entity.end();
}

std::string WorldFrame::lostLine(int killed, int all, int playerKills) {
    // UTF-8, with an em dash after "fell".
    char line[96];
    std::snprintf(line, sizeof line, "You fell \u2014 %d/%d fallen, %d by you", killed, all,
                  playerKills);
    return line;
}

namespace {

// What the player can do once a game has ended, or while it is paused.
const char* const playAgainLine = "Enter to play again";
const char* const menuLine = "Escape for the menu";

} // namespace

std::vector<std::string> WorldFrame::lostLines(int killed, int all, double seconds, int playerKills,
                                               int shots, int hits) {
    // As a win says it: the time survived, the player's kills, shots and hits.
    const std::string time =
        "Time " + GameTime::text(seconds) + " \u00b7 your kills " + std::to_string(playerKills);
    char aim[64];
    std::snprintf(aim, sizeof aim, "Shots %d \u00b7 hits %d", shots, hits);
    return {lostLine(killed, all, playerKills), time, aim, playAgainLine, menuLine};
}

std::vector<std::string> WorldFrame::victoryLines(int killed, int all, double seconds,
                                                  int playerKills, int shots, int hits) {
    char counter[64];
    std::snprintf(counter, sizeof counter, "You won \u2014 %d/%d defeated", killed, all);
    // Short lines, so that a small window shrinks them little. UTF-8 middle dots. The time
    // reads as the records read it, to the tenth.
    const std::string time =
        "Time " + GameTime::text(seconds) + " \u00b7 your kills " + std::to_string(playerKills);
    char aim[64];
    std::snprintf(aim, sizeof aim, "Shots %d \u00b7 hits %d", shots, hits);
    return {counter, time, aim, playAgainLine, menuLine};
}

std::vector<std::string> WorldFrame::playNext() {
    return {playAgainLine, menuLine};
}

std::vector<std::string> WorldFrame::watchNext() {
    // In a replay Enter watches it again from its start, and Escape ends the program.
    return {"Enter to watch again", "Escape to quit"};
}

void WorldFrame::setNextLines(std::vector<std::string> lines) {
    next = std::move(lines);
    writeEndingText();
}

std::vector<std::string> WorldFrame::pausedLines(const std::string& pauseKey,
                                                 const std::string& worldName,
                                                 const std::vector<std::string>& next) {
    std::vector<std::string> lines = {"Paused", pauseKey + " to play on"};
    lines.insert(lines.end(), next.begin(), next.end());
    if (!worldName.empty()) {
        lines.push_back(worldName);
    }
    return lines;
}

void WorldFrame::setEndNotes(std::vector<std::string> notes) {
    // New notes replace the old ones. If the game has already ended the text is built anew, which
    // after a win reads hero again.
    endNotes = std::move(notes);
    if (ending != Outcome::Playing) {
        writeEndingText();
    }
}

void WorldFrame::writeEndingText() {
    if (ending == Outcome::Lost) {
        endingText =
            lostLines(killed, all, gameTime, playerKills, hero->getShotsFired(), playerHits);
    } else if (ending == Outcome::Won) {
        endingText =
            victoryLines(killed, all, gameTime, playerKills, hero->getShotsFired(), playerHits);
    } else {
        return;
    }
    endingText.resize(endingText.size() - nextLineCount);
    endingText.insert(endingText.end(), endNotes.begin(), endNotes.end());
    endingText.insert(endingText.end(), next.begin(), next.end());
}
