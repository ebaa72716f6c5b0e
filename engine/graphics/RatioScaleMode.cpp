/*
 * Sizes the game from two ratios: one axis takes the window's length and the other follows from
 * the game's width to height ratio, rounded down.
 */
#include "RatioScaleMode.h"

#include <cmath>

#include "PixClass.h"
#include "PixG.h"
#include "PixPoint.h"

const PixClass& RatioScaleMode::staticClass() {
    static const PixClass& cls = PixClass::define<RatioScaleMode>("pix.system.scaleModes.RatioScaleMode")
                                     .extends<BaseScaleMode>()
                                     .field("fillScreen", &RatioScaleMode::fillScreen)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(RatioScaleMode)

void RatioScaleMode::init(bool FillScreen) {
    BaseScaleMode::init();
    fillScreen = FillScreen;
}

void RatioScaleMode::updateGameSize(int width, int height) {
    double gameRatio = static_cast<double>(PixG::width) / PixG::height;
    double windowRatio = static_cast<double>(width) / height;
    // A comparison with an undefined ratio (NaN) is false before the inversion.
    bool byWidth = gameRatio > windowRatio;
    if (fillScreen) byWidth = !byWidth;
    // For an 800 by 400 game in a 1000 by 800 window the ratios are 2 and 1.25, so width leads and
    // gives 1000 by 500. With fillScreen height leads and gives 1600 by 800.
    if (byWidth) {
        gameSize->set_x(width);
        gameSize->set_y(std::floor(gameSize->x / gameRatio));
    } else {
        gameSize->set_y(height);
        gameSize->set_x(std::floor(gameSize->y * gameRatio));
    }
}
