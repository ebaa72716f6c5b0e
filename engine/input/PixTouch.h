// One finger on the screen: a pointer with its own input record, press
// position and press time, which leaves a swipe in PixG::swipes when released.
#pragma once

#include <memory>
#include <optional>

#include "IPixDestroyable.h"
#include "IPixInput.h"
#include "PixInput.h"
#include "PixPointer.h"
#include "displaykit/geom/Point.h"

class PixTouch : public PixPointer, public IPixInput, public IPixDestroyable {
    PIX_CLASS(PixTouch)
public:
    // Pressed while the finger is down; its ID is the touch point id.
    std::shared_ptr<PixInput> input;
    // The last stage position in the game sprite's coordinates.
    std::optional<displaykit::Point> flashPoint;
    // The integer screen position at the last press; owned by the touch.
    std::shared_ptr<PixPoint> justPressedPosition;
    // PixG::game's ticks at the last press; -1 before any.
    int justPressedTimeInTicks = -1;

    PixTouch() = default;
    // Stage coordinates and the platform's touch point id.
    void init(int x = 0, int y = 0, int pointID = 0);

    // Places the touch at a stage position.
    void setXY(int x, int y);
    // Gives a retired touch a new position and id.
    void recycle(int x, int y, int pointID);
    void update();
    void destroy() override;

    int get_touchPointID() const;
    bool get_justReleased() const override;
    bool get_released() const override;
    bool get_pressed() const override;
    bool get_justPressed() const override;
};
