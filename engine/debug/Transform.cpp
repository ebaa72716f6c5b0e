/*
 * Lets the user rotate and scale a selected sprite by dragging four markers around it. activate
 * picks the target; each update then converts pointer and target to screen coordinates, places the
 * markers, looks for a press on one of them and carries on the running drag until the pointer is
 * released. A drag is measured from the state saved by startAction, so its steps do not add up
 * errors. draw paints the outline and markers from the positions update left behind.
 */
#include "Transform.h"

#include <cmath>

#include "DebuggerFrontEnd.h"
#include "GraphicTransformCursorDefault.h"
#include "GraphicTransformCursorRotate.h"
#include "GraphicTransformCursorScaleX.h"
#include "GraphicTransformCursorScaleXY.h"
#include "GraphicTransformCursorScaleY.h"
#include "GraphicTransformTool.h"
#include "Interaction.h"
#include "PixAngle.h"
#include "PixCallback.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixMath.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixSpriteUtil.h"
#include "SignalFrontEnd.h"
#include "Tooltip.h"
#include "TooltipOverlay.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/text/TextField.h"

namespace {
constexpr double PI = 3.141592653589793;
// Without a camera the scroll counts as 0, so world and screen positions coincide.
double scrollX() { return PixG::camera ? PixG::camera->scroll->x : 0; }
double scrollY() { return PixG::camera ? PixG::camera->scroll->y : 0; }
}  // namespace

Transform::Transform()
    : _actionTargetStartScale(PixPoint::get()),
      _actionStartPoint(PixPoint::get()),
      _actionScaleDirection(PixPoint::get()),
      _targetArea(PixRect::get()),
      _mouseCursor(PixPoint::get()) {}

Transform::~Transform() {
    // The callback is bound to this tool, so it must be taken off the signal before the tool is
    // gone. It has to be bound the same way as in init to match.
    if (PixG::signals)
        PixG::signals->preStateSwitch.remove(PixCallback<void()>::bind(this, &Transform::dropTarget));
}

Tool* Transform::init(Interaction* brain) {
    Tool::init(brain);
    // Must precede setButton and setCursor, which use the name for the tooltip text and for
    // registering the cursor.
    _name = "Transform";
    setButton(GraphicTransformTool::bitmapClass());
    setCursor(std::make_shared<GraphicTransformCursorDefault>(0, 0));
    brain->registerCustomCursor(CURSOR_ROTATE, std::make_shared<GraphicTransformCursorRotate>(0, 0));
    brain->registerCustomCursor(CURSOR_SCALE_X, std::make_shared<GraphicTransformCursorScaleX>(0, 0));
    brain->registerCustomCursor(CURSOR_SCALE_Y, std::make_shared<GraphicTransformCursorScaleY>(0, 0));
    brain->registerCustomCursor(CURSOR_SCALE_XY, std::make_shared<GraphicTransformCursorScaleXY>(0, 0));
    // This overlay has no owner and so ignores the mouse; showTooltip and stopAction control it.
    // Tooltip::init must have run, or add throws.
    _tooltip = Tooltip::add(nullptr, "");
    // With wrapping off, lines break only at the newlines in the text.
    _tooltip->textField->set_wordWrap(false);
    for (int i = 0; i < 4; i++) _markers.push_back(PixPoint::get(0, 0));
    stopAction();
    if (PixG::signals)
        PixG::signals->preStateSwitch.add(PixCallback<void()>::bind(this, &Transform::dropTarget));
    return this;
}

void Transform::activate() {
    // The old target is dropped first, so an empty selection leaves the tool idle and the layer's
    // own selection drawing switched on.
    _target = nullptr;
    auto& selection = _brain->selectedItems;
    if (selection->length == 0) return;
    for (auto& member : selection->members) {
        if (!member || !member->scrollFactor || !member->isOnScreen()) continue;
        // The first member that is on screen decides the target. If it is not a PixSprite the cast
        // gives null, and update and draw do nothing.
        _target = std::dynamic_pointer_cast<PixSprite>(member);
        break;
    }
    _brain->shouldDrawItemsSelection = false;
}

void Transform::deactivate() { _brain->shouldDrawItemsSelection = true; }

void Transform::update() {
    if (!isActive() || !_target) return;
    // The order matters from here on: hit testing needs the pointer and the markers in the same
    // screen coordinates. A pointer at world x 500 with a scroll of 200 is at 300.
    _mouseCursor->set(_brain->pixPointer->x - scrollX(), _brain->pixPointer->y - scrollY());
    updateTargetArea();
    updateMarkersPosition();
    handleInteractionsWithMarkersUI();
    if (_actionHappening) {
        updateAction();
        // Stopping after updateAction lets the movement of the release frame still count.
        if (_brain->pointerJustReleased) stopAction();
    }
}

void Transform::updateTargetArea() {
    if (!_target) {
        _targetArea->set(0, 0, 0, 0);
        return;
    }
    _targetArea->set(_target->x - scrollX(), _target->y - scrollY(), _target->get_width(),
                     _target->get_height());
}

void Transform::updateMarkersPosition() {
    double x0 = _targetArea->x - OUTLINE_PADDING;
    double y0 = _targetArea->y - OUTLINE_PADDING;
    double w = _targetArea->width + OUTLINE_PADDING * 2;
    double h = _targetArea->height + OUTLINE_PADDING * 2;
    // The corners run clockwise from the upper left. Other methods take _markers[0] as that corner
    // and draw the outline in index order, so the marker constants must keep this order.
    _markers[MARKER_ROTATE]->set(x0, y0);
    _markers[MARKER_SCALE_X]->set(x0 + w, y0);
    _markers[MARKER_SCALE_XY]->set(x0 + w, y0 + h);
    _markers[MARKER_SCALE_Y]->set(x0, y0 + h);
    if (_target && _target->angle != 0) updateMarkersRotation(w, h);
}

void Transform::updateMarkersRotation(double width, double height) {
    // The centre is worked out before the loop, which moves marker 0 as well. Width and height
    // include the padding on both sides, so this is also the centre of the target area.
    double centreX = _markers[0]->x + width * 0.5;
    double centreY = _markers[0]->y + height * 0.5;
    double r = _target->angle * PI / 180;
    double cos = PixMath::fastCos(r);
    double sin = PixMath::fastSin(r);
    for (auto& marker : _markers) {
        double dx = marker->x - centreX;
        double dy = marker->y - centreY;
        // A standard rotation about the centre; with y pointing down, positive angles turn
        // clockwise. At 90 degrees the offset (-20, -10) becomes about (10, -20).
        marker->set(centreX + dx * cos - dy * sin, centreY + dx * sin + dy * cos);
    }
}

std::string Transform::getCursorNameByMarker(int marker) {
    switch (marker) {
        case MARKER_ROTATE:
            return CURSOR_ROTATE;
        case MARKER_SCALE_X:
            return CURSOR_SCALE_X;
        case MARKER_SCALE_XY:
            return CURSOR_SCALE_XY;
        case MARKER_SCALE_Y:
            return CURSOR_SCALE_Y;
        default:
            // An empty name makes the caller fall back to the default cursor.
            return "";
    }
}

void Transform::handleInteractionsWithMarkersUI() {
    // During a drag the cursor keeps the image it had at the press, even when the pointer leaves
    // the marker.
    if (_actionHappening) return;
    std::string name;
    for (int i = 0; i < 4; i++) {
        if (_mouseCursor->distanceTo(_markers[i]) <= MARKER_INTERACTION_DISTANCE) {
            name = getCursorNameByMarker(i);
            if (_brain->pointerJustPressed) {
                startAction(i);
                break;
            }
        }
    }
    if (name.empty())
        useDefaultCursor();
    else
        setCursorInUse(name);
}

void Transform::startAction(int marker) {
    if (_actionHappening) return;
    _actionMarker = marker;
    _actionHappening = true;
    _actionStartPoint->set(_brain->pixPointer->x - scrollX(), _brain->pixPointer->y - scrollY());
    _actionTargetStartAngle = PixAngle::angleBetweenPoint(_target, _markers[MARKER_ROTATE], true);
    // Copies the numbers, because updateScaleAction overwrites the target's scale while the drag
    // still needs the old values.
    _actionTargetStartScale->set(_target->scale->x, _target->scale->y);
}

void Transform::stopAction() {
    _actionHappening = false;
    _actionMarker = -1;
    // init calls this too, which puts the drag state at its idle values and hides the tooltip.
    if (_tooltip) _tooltip->setVisible(false);
}

void Transform::updateAction() {
    if (!_actionHappening || _actionMarker < 0) return;
    if (_actionMarker == MARKER_ROTATE)
        updateRotateAction();
    else
        updateScaleAction();
}

void Transform::updateRotateAction() {
    // Both angles are in degrees, so the difference can go straight to set_angle; the tooltip also
    // shows it in radians, 90 as 1.571 at three decimals.
    double angle = PixAngle::angleBetweenPoint(_target, _brain->pixPointer, true) - _actionTargetStartAngle;
    _target->set_angle(angle);
    showTooltip("deg: " + formatFloat(angle) + "\nrad: " + formatFloat(PI / 180 * angle));
}

void Transform::updateScaleActionDirection() {
    double dx = _mouseCursor->x - _actionStartPoint->x;
    double dy = _mouseCursor->y - _actionStartPoint->y;
    _actionScaleDirection->set(dx >= 0 ? 1 : -1, dy >= 0 ? 1 : -1);
}

void Transform::updateScaleAction() {
    updateScaleActionDirection();
    double dx = _mouseCursor->x - _actionStartPoint->x;
    double dy = _mouseCursor->y - _actionStartPoint->y;
    // Distance times direction gives back the signed movement: 30 pixels to the left is 30 * -1 =
    // -30. One RESIZE_STEP of movement changes the scale by 1, so dragging far enough left or up
    // makes it negative.
    double sx = std::abs(dx) * _actionScaleDirection->x / RESIZE_STEP;
    double sy = std::abs(dy) * _actionScaleDirection->y / RESIZE_STEP;
    if (_actionMarker == MARKER_SCALE_X || _actionMarker == MARKER_SCALE_XY)
        _target->scale->x = _actionTargetStartScale->x + sx;
    if (_actionMarker == MARKER_SCALE_XY || _actionMarker == MARKER_SCALE_Y)
        _target->scale->y = _actionTargetStartScale->y + sy;
    // The scale was written directly, so the hitbox is refreshed before the tooltip reads width
    // and height.
    _target->updateHitbox();
    // Puts the origin at the middle of the unscaled frame, after the hitbox update.
    _target->origin->set(_target->frameWidth * 0.5, _target->frameHeight * 0.5);
    showTooltip("w: " + formatFloat(_target->get_width()) + "\nh: " + formatFloat(_target->get_height()));
}

void Transform::showTooltip(const std::string& text) {
    // Shown only when hidden, since setVisible(true) adds the overlay to its parent again on each
    // call.
    if (!_tooltip->get_visible()) _tooltip->setVisible(true);
    _tooltip->set_x(_target->x - scrollX());
    _tooltip->set_y(_target->y - scrollY());
    // Comes last because setText resizes the box and then pulls the new position back onto the
    // stage.
    _tooltip->setText(text);
}

std::string Transform::formatFloat(double value) {
    // Uses the debugger's precision, or 3 decimals without a debugger: 1.23456 becomes 1.235.
    int precision = PixG::debugger ? PixG::debugger->precision : 3;
    return PixNumber::toString(PixMath::roundDecimal(value, precision));
}

void Transform::draw() {
    auto* gfx = _brain ? _brain->getDebugGraphics() : nullptr;
    if (!gfx || !_target || !isActive()) return;
    drawTargetAreaOutline(*gfx);
    drawMarkers(*gfx);
    // Runs after both shape calls, and only when the camera has a buffer to draw into.
    if (PixG::camera && PixG::camera->buffer && PixSpriteUtil::flashGfxSprite)
        PixG::camera->buffer->draw(*PixSpriteUtil::flashGfxSprite);
}

void Transform::drawTargetAreaOutline(displaykit::Graphics& gfx) {
    gfx.lineStyle(0.9, 0xFFFF00FF, 1, false, "normal", "square");
    gfx.moveTo(_markers[0]->x, _markers[0]->y);
    for (int i = 0; i < 4; i++) gfx.lineTo(_markers[i]->x, _markers[i]->y);
    // The loop ends at the fourth corner, so this line closes the outline.
    gfx.lineTo(_markers[0]->x, _markers[0]->y);
}

void Transform::drawMarkers(displaykit::Graphics& gfx) {
    gfx.lineStyle(0.9, 0xFFFF00FF, 1, false, "normal", "square");
    gfx.beginFill(0xFFFF00FF);
    // The rotate marker is a circle, which sets it apart from the three square scale markers.
    gfx.drawCircle(_markers[0]->x, _markers[0]->y, MARKER_SIZE * 0.9);
    for (int i = 1; i < 4; i++)
        gfx.drawRect(_markers[i]->x - MARKER_SIZE / 2, _markers[i]->y - MARKER_SIZE / 2, MARKER_SIZE,
                     MARKER_SIZE);
    gfx.endFill();
}
