// The interaction tool that drags the selected objects with the pointer, while
// it is the active tool or while Shift is held.
#pragma once
#include <memory>

#include "Tool.h"

class PixPoint;

class Mover : public Tool {
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.interaction.tools.Mover";

    bool _dragging = false;
    std::shared_ptr<PixPoint> _lastCursorPosition;

    Mover() = default;
    Tool* init(Interaction* brain) override;
    void update() override;

    void startDragging();
    void stopDragging() { _dragging = false; }
    void doDragging();
};
