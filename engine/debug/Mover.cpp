/*
 * Drags the selected objects with the pointer, either as the active tool or while Shift is held
 * with another tool.
 */
#include "Mover.h"

#include "GraphicMoverTool.h"
#include "Interaction.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "Pointer.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {
constexpr int KEY_SHIFT = 16;
}

Tool* Mover::init(Interaction* brain) {
    Tool::init(brain);
    _lastCursorPosition = PixPoint::get(brain->pixPointer->x, brain->pixPointer->y);
    _name = "Mover";
    _shortcut = "Shift";
    setButton(GraphicMoverTool::bitmapClass());
    setCursor(std::make_shared<GraphicMoverTool>(0, 0));
    return this;
}

void Mover::update() {
    if (!isActive() && !_brain->keyPressed(KEY_SHIFT)) return;
    if (_brain->pointerPressed) {
        // The turn that starts a drag moves nothing; it only records the pointer position from
        // which the next step is measured.
        if (!_dragging)
            startDragging();
        else
            doDragging();
    } else if (_brain->pointerJustReleased) {
        stopDragging();
    }
    _lastCursorPosition->set(_brain->pixPointer->x, _brain->pixPointer->y);
}

void Mover::startDragging() {
    if (_dragging) return;
    _dragging = true;
    // Under the Shift shortcut the Pointer tool may be active and see the same press, so its
    // selection is cancelled.
    if (!isActive())
        if (auto pointer = std::dynamic_pointer_cast<Pointer>(_brain->activeTool)) pointer->cancelSelection();
}

void Mover::doDragging() {
    // Movement is relative: a pointer going from 40 to 43 adds 3 to each object's x, preserving
    // their spacing.
    double dx = _brain->pixPointer->x - _lastCursorPosition->x;
    double dy = _brain->pixPointer->y - _lastCursorPosition->y;
    for (auto& object : _brain->selectedItems->members) {
        if (!object) continue;
        object->set_x(object->x + dx);
        object->set_y(object->y + dy);
    }
}
