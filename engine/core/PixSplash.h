// The engine's start-up splash screen, the first state when the game object is
// not told to skip it: the engine logo is built from five coloured pieces over
// black, the engine's name beneath it takes each piece's colour, a short
// jingle plays, then logo and name fade out and the game's first state
// (nextState) takes over. Logo and name are a kit sprite and text field on
// the stage itself, above the game, so cameras play no part in showing them.
// While it runs the splash turns the fixed time step, automatic pausing and
// the keyboard off and the cameras' background black, and puts them back at
// the end.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "PixCallback.h"
#include "PixColor.h"
#include "PixState.h"

class PixClass;
class PixTimer;
class PixTween;
namespace displaykit {
class Graphics;
class Sprite;
class TextField;
}  // namespace displaykit

class PixSplash : public PixState {
    PIX_CLASS(PixSplash)
public:
    // The state class the splash switches to when it ends; once set, the game
    // object never shows the splash again.
    static const PixClass* nextState;
    // No jingle when set.
    static bool muted;

    // Holder of the logo drawing, a child of the stage.
    std::shared_ptr<displaykit::Sprite> _sprite;
    // The graphics of _sprite (shares its ownership); every piece is drawn into it.
    std::shared_ptr<displaykit::Graphics> _gfx;
    // Shows the engine's name.
    std::shared_ptr<displaykit::TextField> _text;
    // Seconds after create at which each piece is shown.
    std::optional<std::vector<double>> _times;
    // 0xRRGGBB of each piece, also the name's colour once the piece is shown.
    std::optional<std::vector<int>> _colors;
    // The drawing of each piece.
    std::optional<std::vector<PixCallback<void()>>> _functions;
    // The next piece to show.
    int _curPart = 0;
    // The settings put back at the end.
    PixColor _cachedBgColor;
    bool _cachedTimestep = false;
    bool _cachedAutoPause = false;

    PixSplash() = default;
    void init(int maxSize = 0);

    // Saves and changes the engine's settings, starts one timer per piece,
    // puts the logo and the name on the stage and plays the jingle.
    void create() override;
    // Centres the logo 20 scaled pixels above the middle of the stage and the
    // name's line 80 scaled pixels below it, across the whole width.
    void onResize(int width, int height) override;
    void destroy() override;

    // Shows the next piece and colours the name with it; after the last one
    // logo and name fade out over 3 s.
    void timerCallback(std::shared_ptr<PixTimer> timer);
    // The end of the fade: settings back, logo and name off the stage, and
    // the switch to a new nextState requested.
    void onComplete(std::shared_ptr<PixTween> tween);

    void drawGreen();
    void drawYellow();
    void drawRed();
    void drawBlue();
    void drawLightBlue();
};
