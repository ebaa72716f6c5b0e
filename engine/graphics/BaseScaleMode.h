// How the game's logical screen (PixG::width × PixG::height) is fitted into
// the window: the game size in window pixels, the scale per axis and the
// offset that places the game, to which the game object is moved. Used by
// itself it stretches the game over the whole window.
#pragma once
#include <memory>

#include "PixHorizontalAlign.h"
#include "PixReflectable.h"
#include "PixVerticalAlign.h"

class PixPoint;

class BaseScaleMode : public PixReflectable {
    PIX_CLASS(BaseScaleMode)
public:
    // Window size as last measured.
    std::shared_ptr<PixPoint> deviceSize;
    // Size of the game's picture in window pixels.
    std::shared_ptr<PixPoint> gameSize;
    // Window pixels per logical game pixel.
    std::shared_ptr<PixPoint> scale;
    // Position of the game's picture in the window.
    std::shared_ptr<PixPoint> offset;
    PixHorizontalAlign horizontalAlign = PixHorizontalAlign::CENTER;
    PixVerticalAlign verticalAlign = PixVerticalAlign::CENTER;

    BaseScaleMode() = default;
    ~BaseScaleMode() override;
    void init();

    void onMeasure(int width, int height);
    virtual void updateGameSize(int width, int height);
    void updateDeviceSize(int width, int height);
    void updateScaleOffset();
    void updateOffsetX();
    void updateOffsetY();
    void updateGamePosition();
    PixHorizontalAlign set_horizontalAlign(PixHorizontalAlign value);
    PixVerticalAlign set_verticalAlign(PixVerticalAlign value);
};
