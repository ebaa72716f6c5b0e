// The engine mouse with one switch: while updateGlobalScreenPosition is off,
// the per-step update leaves the pointer's global screen position where the
// program put it (the UI cursor parks it on a widget), while x, y and the
// screen position still follow the window's mouse.
#pragma once
#include <memory>

#include "PixMouse.h"

class PixUIMouse : public PixMouse {
    PIX_CLASS(PixUIMouse)
public:
    bool updateGlobalScreenPosition = true;

    PixUIMouse() = default;
    void init(std::shared_ptr<displaykit::Sprite> cursorContainer);

    void update() override;
};
