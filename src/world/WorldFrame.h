#pragma once

#include <list>
#include <string>
#include <vector>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "actors/ActorGrid.h"
#include "actors/GameRandom.h"
#include "input/Controls.h"
#include "world/Camera.h"
#include "world/Effects.h"
#include "world/FrameEvents.h"
#include "world/FrameReport.h"
#include "world/TileLayer.h"

class Block;
class Entity;
class ScaledPicture;

// One frame of a game's world after another: places the camera on the player, draws the tiles
// it shows and the kill counter, runs the actors' pass with its hits and deaths, points at the
// last few mobs off screen, reports what the player hears, and decides the game's end: lost
// when the player falls, won when the last mob falls while the player stands. Either end is
// said over the world until the player leaves; after a win the world stands still.
class WorldFrame {
  public:
    enum class Outcome { Playing, Won, Lost };

    // Tiles of size pixels on a grid of columns x rows (map[column][row], row 0 at the top);
    // hero is the player's actor and all the number of mobs placed; the mobs draw from random,
    // the game's stream.
    WorldFrame(Block*** map, int columns, int rows, double size, ALLEGRO_BITMAP* lava, Entity* hero,
               int all, GameRandom& random);
    void display(const Controls& controls, ALLEGRO_FONT* font, std::list<Entity*>& entity,
                 double xPlayerPos, double yPlayerPos, double horizontal, double vertical,
                 double dt, double sWidth, double sHeight);

    // The game logic of a frame and nothing drawn: what display does to the world, for a game
    // played again without a window. The camera, and with it what the frame reports to hear,
    // follows the player in a screen of sWidth x sHeight pixels.
    void play(const Controls& controls, std::list<Entity*>& entity, double xPlayerPos,
              double yPlayerPos, double horizontal, double vertical, double dt, double sWidth,
              double sHeight);
    // The world drawn as it stands with the ending's lines, if any, over it: a game played
    // again that has no more frames.
    void displayStill(ALLEGRO_FONT* font, const std::list<Entity*>& entity, double xPlayerPos,
                      double yPlayerPos, double horizontal, double vertical, double sWidth,
                      double sHeight);
    // From now on the frames draw the world through this picture, lent (null: straight onto
    // the target, as at scale 1): sWidth and sHeight are then the view's size, and the font is
    // the one for the screen, at the picture's scale times the size the view would use.
    void drawThrough(ScaledPicture* sPicture) { picture = sPicture; }
    // How much of the game's feedback is drawn (drawing only: the rules never read it).
    void setEffectsMode(EffectsMode mode) { effects.setMode(mode); }
    EffectsMode effectsMode() const { return effects.mode(); }
    // The font of the player's panel in the corner, at the screen's size, lent; none: no panel.
    void setHudFont(ALLEGRO_FONT* font) { hudFont = font; }

    // A frame while the game is paused: the world drawn as it stands, nothing moves, no time
    // passes, and a line says how to go on.
    void displayPaused(ALLEGRO_FONT* font, const std::list<Entity*>& entity, double xPlayerPos,
                       double yPlayerPos, double horizontal, double vertical, double sWidth,
                       double sHeight);
    // Paused frames centred on the first actor of the list (the player) and on the next (a
    // mob), drawn into the current target for the renderer to compile every kind of drawing a
    // game frame does before a game needs it: a world may have no mob near its player.
    void rehearse(ALLEGRO_FONT* font, const std::list<Entity*>& entity, double horizontal,
                  double vertical, double sWidth, double sHeight);

    // The corner counter: every mob fallen, by any hand, of all placed.
    int getAll() const { return all; }
    int getKilled() const { return killed; }
    Outcome outcome() const { return ending; }
    // The player's own record: mobs felled by the player's bullets, those bullets' hits on
    // mobs, and the game time (pauses and the time after the end left out).
    int getPlayerKills() const { return playerKills; }
    int getPlayerHits() const { return playerHits; }
    double getGameTime() const { return gameTime; }

    // Rows [firstRow, endRow) and columns [firstColumn, endColumn) of the grid drawn in a frame.
    using TileRange = TileLayer::TileRange;
    Camera placeCamera(double xPlayerPos, double yPlayerPos, double horizontal, double vertical,
                       double sWidth, double sHeight) const;
    TileRange visibleTiles(double xPlayerPos, double yPlayerPos, double horizontal,
                           double vertical) const;
    // The actors' part of a frame: each actor in list order moves, draws itself and its
    // bullets, takes the other actors' hits and may die; the first death ends the pass.
    void actorPass(const Controls& controls, std::list<Entity*>& entity, const Camera& camera,
                   double dt, double vertical);
    // Tiles are drawn from the atlas of their textures (the default), or each by its own tile.
    void setTilesOneByOne(bool enabled) { tiles.setOneByOne(enabled); }
    // Makes the tiles' atlas for the current drawing target's kind of bitmap, if it is not made
    // yet; the first frame makes it otherwise.
    void prepareTiles() { tiles.prepare(); }
    bool tilesDrawOpaque() const { return tiles.drawsOpaque(); }

    // ---- what the player hears and sees of the frame ----
    // This frame's events, for the application to play once the frame is drawn.
    const FrameEvents& getEvents() const { return report.events(); }
    // A mob at (x, y) is heard when it stands on the screen or within two tiles of its edge.
    bool nearScreen(double x, double y, const Camera& camera, double sWidth, double sHeight) const {
        return report.nearScreen(x, y, camera, sWidth, sHeight);
    }
    // Where the middle of the player's box stood in the last frame drawn, in the view's pixels
    // (y downwards): where an aim by the pointer starts.
    void playerMiddleOnView(double& x, double& y) const;
    // Whether the player's actor has left the list.
    bool playerFell(const std::list<Entity*>& entity) const;
    // The lines said over the world once a game has ended, none while it goes on. Written once,
    // when the game ends, so that drawing them costs a frame no allocation.
    const std::vector<std::string>& endingLines() const { return endingText; }
    // Lines the ending also says (the world's name, the records): after the lines of how the
    // game went, before the two that say what comes next. Given before or after the end.
    void setEndNotes(std::vector<std::string> notes);
    const std::vector<std::string>& getEndNotes() const { return endNotes; }
    // The line of a lost game: every mob fallen of all, as the corner counter says, and how
    // many of them the player felled.
    static std::string lostLine(int killed, int all, int playerKills);
    // The lines of a lost game, of a won one and of a paused one; the first two end with the
    // keys that play the same world again and that go to the menu.
    static std::vector<std::string> lostLines(int killed, int all, double seconds, int playerKills,
                                              int shots, int hits);
    static std::vector<std::string> victoryLines(int killed, int all, double seconds,
                                                 int playerKills, int shots, int hits);
    // The pause's lines name the key that resumes, what Enter and Escape do (next) and, when
    // given, the world's name.
    static std::vector<std::string> pausedLines(const std::string& pauseKey = "P",
                                                const std::string& worldName = "",
                                                const std::vector<std::string>& next = playNext());
    // The ending's last lines: what the player can do next.
    static constexpr int nextLineCount = 2;
    // What Enter and Escape do after a game played, and after a replay watched.
    static std::vector<std::string> playNext();
    static std::vector<std::string> watchNext();
    // The ending says these nextLineCount lines as its last (playNext unless changed).
    void setNextLines(std::vector<std::string> lines);
    const std::vector<std::string>& nextLines() const { return next; }
    void setPausedLines(std::vector<std::string> lines) { pausedText = std::move(lines); }
    // The words over a game, paused or ended, stand in the upper part of the screen, clear of
    // the player and its bars, or in the lower part when the player stands in the upper half.
    static constexpr double pausedBandMiddle = 0.25;

  private:
    static int endBelow(int limit, double bound);
    // One actor's turn: move, draw, hits, death. True when an actor left the list.
    bool actorTurn(Entity* ent, std::list<Entity*>& entity, const Controls& controls,
                   const Camera& camera, double dt, double vertical);
    // The actor leaves the list and the grid: a fall, by the player's bullet when felledByPlayer.
    // Returns true.
    bool fall(Entity* ent, std::list<Entity*>& entity, const Camera& camera, bool felledByPlayer);
    // The grid filed afresh with the actors of the list, which look for each other in it.
    void fileActors(const std::list<Entity*>& entity);
    // An actor's sprite and its bullets.
    void drawActor(Entity* ent, const Camera& camera, double vertical);
    // What the actors drawn in this frame show over all of them: the player's bars.
    void drawBars(const std::list<Entity*>& entity, const Camera& camera);
    // The screen cleared and the tiles around the player.
    void drawGround(const Camera& camera, double xPlayerPos, double yPlayerPos, double horizontal,
                    double vertical, double sWidth, double sHeight);
    // The kill counter, over the actors; returns the height on the screen below which it
    // leaves the screen to the words said over the world.
    double drawCounter(ALLEGRO_FONT* font, const Camera& camera) const;
    // The picture shown, then the words over it at the screen's size: the counter and, when
    // there are any, the lines on their band, its middle at that share of the screen's height.
    void drawWords(ALLEGRO_FONT* font, const Camera& camera, const std::vector<std::string>& lines,
                   double middle, double sWidth, double sHeight);
    // The player's panel in the corner, at the screen's size.
    void drawHud(double screenWidth, double screenHeight) const;
    // Over the world, under any overlay: the arrows toward the last few mobs off screen.
    void drawMarkers(const std::list<Entity*>& entity, const Camera& camera, double sWidth,
                     double sHeight) const;
    // The world moves by a frame of dt: the actors' pass, or nothing once the game is won.
    void advance(const Controls& controls, std::list<Entity*>& entity, const Camera& camera,
                 double dt, double vertical);
    // The world as it stands, with lines (none when empty) in a band at bandMiddle.
    void drawStanding(ALLEGRO_FONT* font, const std::list<Entity*>& entity, double xPlayerPos,
                      double yPlayerPos, double horizontal, double vertical, double sWidth,
                      double sHeight, const std::vector<std::string>& lines, double bandMiddle);
    // The ending's lines from the outcome and the notes.
    void writeEndingText();
    // Every actor drawn where it stands, none moved.
    void drawStill(const std::list<Entity*>& entity, const Camera& camera, double vertical);
    // An actor has left the list: a fall of the player, or of a mob (felled by the player's
    // bullet when byPlayer); the first fall that decides the game ends it.
    void noteFall(const Entity* ent, bool byPlayer);

    Block*** map;
    int width_size;
    int height_size;
    double size;
    ALLEGRO_BITMAP* lava;
    // The player's actor, which the application follows; its death is no kill.
    Entity* hero;
    int all;
    int killed = 0;
    int playerKills = 0;
    int playerHits = 0;
    double gameTime = 0;
    Outcome ending = Outcome::Playing;
    std::vector<std::string> endNotes;
    std::vector<std::string> endingText;
    std::vector<std::string> pausedText = pausedLines();
    std::vector<std::string> next = playNext();
    TileLayer tiles;
    // The actor taken out of the list in this frame's pass, if any.
    Entity* fallen = nullptr;
    // Off while play runs a frame's logic without a window.
    bool drawing = true;
    FrameReport report;
    Effects effects;
    ALLEGRO_FONT* hudFont = nullptr;
    // Whether the frame drawn is one in which time passes (not paused, not a replay's last).
    bool moving = false;
    // The player's sprite where it was last drawn, in the view's pixels.
    double heroLeft = 0;
    double heroTop = 0;
    GameRandom& random;
    // The camera of the last frame drawn.
    Camera shownCamera;
    // Where the frames draw the world, when not straight onto the target.
    ScaledPicture* picture = nullptr;
    // The actors of the list and their bullets by where they stand, kept up to date by the pass.
    ActorGrid neighbours;
};
