/*
 * Turns a pointer drag into a selection of scene objects. A press fixes one corner, later updates
 * move the other, and the release asks the interaction brain for the items inside the rectangle
 * and merges them into its selected items. The corners, the area and the found list persist
 * between frames, so the press has to reset them before the drag is measured. Drawing only reads
 * that state.
 */
#include "Pointer.h"

#include <algorithm>

#include "GraphicCursorCross.h"
#include "Interaction.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSpriteUtil.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/display/Sprite.h"

namespace {
constexpr int KEY_CONTROL = 17;
}

Pointer::Pointer()
    : _selectionStartPoint(PixPoint::get(0, 0)),
      _selectionEndPoint(PixPoint::get(0, 0)),
      _selectionArea(PixRect::get(0, 0, 0, 0)) {}

Tool* Pointer::init(Interaction* brain) {
    Tool::init(brain);
    _name = "Pointer";
    setButton(GraphicCursorCross::bitmapClass());
    setCursor(std::make_shared<GraphicCursorCross>(0, 0));
    return this;
}

// The steps run press, track, release, so a click that begins and ends in one frame still yields
// an area, of zero size.
void Pointer::update() {
    if (!isActive()) return;
    if (_brain->pointerJustPressed && !_selectionHappening) startSelection();
    if (_selectionHappening) {
        _selectionEndPoint->set(_brain->pixPointer->x, _brain->pixPointer->y);
        calculateSelectionArea();
    }
    if (_brain->pointerJustReleased) {
        // Has to come before the test below, because it fills the list that decides between
        // selecting items and clearing the selection.
        if (_selectionHappening) stopSelection(true);
        if (!_itemsInSelectionArea.empty())
            handleItemAddition(_itemsInSelectionArea);
        else if (!_brain->keyPressed(KEY_CONTROL) && !_selectionCancelled)
            _brain->clearSelection();
    }
}

// Emptying the list matters for a cancelled drag: finds left from the previous one would otherwise
// be applied at the next release.
void Pointer::startSelection() {
    _selectionHappening = true;
    _selectionCancelled = false;
    _selectionStartPoint->set(_brain->pixPointer->x, _brain->pixPointer->y);
    _itemsInSelectionArea.clear();
}

void Pointer::calculateSelectionArea() {
    auto& area = *_selectionArea;
    area.x = _selectionStartPoint->x;
    area.y = _selectionStartPoint->y;
    area.width = _selectionEndPoint->x - area.x;
    area.height = _selectionEndPoint->y - area.y;
    // Dragging left or up gives a negative size, so the origin moves to the other corner: start
    // 50, end 20 gives width -30, then width 30 and x 20.
    if (area.width < 0) {
        area.width *= -1;
        area.x -= area.width;
    }
    if (area.height < 0) {
        area.height *= -1;
        area.y -= area.height;
    }
}

void Pointer::stopSelection(bool findItems) {
    if (!_selectionHappening) return;
    _selectionEndPoint->set(_brain->pixPointer->x, _brain->pixPointer->y);
    calculateSelectionArea();
    // The search needs the final rectangle, so the area is zeroed afterwards.
    if (findItems) _brain->findItemsWithinState(_itemsInSelectionArea, PixG::get_state(), *_selectionArea);
    _selectionHappening = false;
    _selectionArea->set(0, 0, 0, 0);
}

// The flag stays set until the next press, so releasing the button after a cancel leaves the
// selection as it was.
void Pointer::cancelSelection() {
    if (!_selectionHappening) return;
    _selectionCancelled = true;
    stopSelection(false);
}

void Pointer::handleItemAddition(const std::vector<std::shared_ptr<PixBasic>>& items) {
    bool additive = _brain->keyPressed(KEY_CONTROL);
    if (items.empty()) return;
    if (!additive) _brain->clearSelection();
    auto& selection = _brain->selectedItems;
    // A copy: handing the pointer's own list back must not see it change.
    auto found = items;
    for (auto& item : found) {
        auto object = std::dynamic_pointer_cast<PixObject>(item);
        if (!object) continue;
        // Membership is looked up anew for each item, since the loop itself changes the group.
        auto& slots = selection->PixGroup::members;
        bool present = std::find(slots.begin(), slots.end(), item) != slots.end();
        if (additive && present)
            selection->remove(object, false);
        else
            selection->add(object);
    }
}

void Pointer::draw() {
    auto* gfx = _brain ? _brain->getDebugGraphics() : nullptr;
    if (!gfx) return;
    if (_selectionHappening) {
        // The area is in world coordinates and the drawing in camera ones: x 120 with scroll 100
        // is drawn at 20.
        double cx = PixG::camera ? PixG::camera->scroll->x : 0;
        double cy = PixG::camera ? PixG::camera->scroll->y : 0;
        gfx->lineStyle(0.9, 0xBB0000, 1);
        gfx->drawRect(_selectionArea->x - cx, _selectionArea->y - cy, _selectionArea->width,
                      _selectionArea->height);
    }
    if (PixG::camera && PixG::camera->buffer && PixSpriteUtil::flashGfxSprite)
        PixG::camera->buffer->draw(*PixSpriteUtil::flashGfxSprite);
}
