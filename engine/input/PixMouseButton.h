// A mouse button's input record, which also keeps where and when it was last
// pressed and leaves a swipe in PixG::swipes when released.
#pragma once

#include <memory>

#include "IPixDestroyable.h"
#include "PixInput.h"
#include "PixPoint.h"

namespace displaykit {
class MouseEvent;
}

class PixMouseButton : public PixInput, public IPixDestroyable {
    PIX_CLASS(PixMouseButton)
public:
    static constexpr int LEFT = -1;
    static constexpr int MIDDLE = -2;
    static constexpr int RIGHT = -3;

    // The main camera's integer screen position of PixG::mouse at the last press.
    std::shared_ptr<PixPoint> justPressedPosition;
    // PixG::game's ticks at the last press; -1 before any.
    int justPressedTimeInTicks = -1;

    PixMouseButton() = default;
    void init(int id);

    // Stage handlers: press and release while PixG::mouse is enabled.
    void onDown(displaykit::MouseEvent* event);
    void onUp(displaykit::MouseEvent* event = nullptr);
    void update() override;
    void destroy() override;

    // The left, middle or right button of PixG::mouse for -1, -2, -3; else null.
    static std::shared_ptr<PixMouseButton> getByID(int id);
};
