// The default scale mode: keeps the game's aspect ratio when the window
// changes size, letterboxed inside the window, or covering it with fillScreen.
#pragma once
#include "BaseScaleMode.h"

class RatioScaleMode : public BaseScaleMode {
    PIX_CLASS(RatioScaleMode)
public:
    // false: the game fits inside the window; true: it covers the window.
    bool fillScreen = false;

    RatioScaleMode() = default;
    void init(bool FillScreen = false);

    void updateGameSize(int width, int height) override;
};
