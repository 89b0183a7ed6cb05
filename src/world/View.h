#pragma once

// What a game shows of a screen: a view of width x height pixels, drawn scale times its size
// with whole pixels. The camera, the actors and every rule that counts pixels work in the view,
// never in the screen, so a 3840 x 2160 screen at scale 2 plays exactly as 1920 x 1080 does.
class View {
  public:
    // A chosen scale: automaticScale, or 1 to largestScale.
    static constexpr int automaticScale = 0;
    static constexpr int largestScale = 4;
    // The automatic scale keeps the view at least this large.
    static constexpr int smallestAutomaticWidth = 1600;
    static constexpr int smallestAutomaticHeight = 900;

    // The largest whole scale whose view is still at least 1600 x 900; 1 on a smaller screen.
    static int automaticFor(int screenWidth, int screenHeight);
    // A scale offered for choice keeps the view at least this large: a smaller one shows too
    // little of the world to play.
    static constexpr int smallestOfferedWidth = 960;
    static constexpr int smallestOfferedHeight = 540;
    // The largest scale offered on a screen of this size (at most largestScale); 1 at least.
    static int largestOffered(int screenWidth, int screenHeight);
    static bool validChoice(int chosen) {
        return chosen >= automaticScale && chosen <= largestScale;
    }

    // A 1 x 1 screen at scale 1, until a real one is fitted.
    View() = default;
    // The view of a screen at the chosen scale (automaticScale: the screen's own); a scale
    // that would leave the view without a pixel is cut to what the screen can hold.
    View(int screenWidth, int screenHeight, int chosen);

    int scale() const { return scale_; }
    // The view's size in pixels: the screen's divided by the scale, what the logic gets.
    int width() const { return screenWidth_ / scale_; }
    int height() const { return screenHeight_ / scale_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // Whether the scaled view leaves a strip of the screen uncovered at the right or the foot.
    bool leavesStrip() const {
        return width() * scale_ != screenWidth_ || height() * scale_ != screenHeight_;
    }
    bool operator==(const View& other) const {
        return scale_ == other.scale_ && screenWidth_ == other.screenWidth_ &&
               screenHeight_ == other.screenHeight_;
    }
    bool operator!=(const View& other) const { return !(*this == other); }

  private:
    int screenWidth_ = 1;
    int screenHeight_ = 1;
    int scale_ = 1;
};
