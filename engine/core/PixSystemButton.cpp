/*
 * Turns a press and a release over the button into a click, and shows hover and toggle state
 * through opacity. init registers four mouse listeners: the press arms _mouseDown, the release
 * uses it up, flips toggled and runs upHandler. destroy must take the listeners off again, as they
 * point back at the button.
 */
#include "PixSystemButton.h"

#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/events/MouseEvent.h"

PixSystemButton::~PixSystemButton() = default;

void PixSystemButton::init(std::shared_ptr<displaykit::BitmapData> icon, std::function<void()> UpHandler,
                           bool ToggleMode) {
    _mouseDown = false;
    toggleMode = false;
    toggled = false;
    enabled = true;
    if (icon) changeIcon(icon);
    upHandler = std::move(UpHandler);
    toggleMode = ToggleMode;
    using displaykit::MouseEvent;
    // A raw pointer, because a shared one held by the button's own listeners would keep the button
    // alive for good.
    auto* self = this;
    _upToken =
        addEventListenerAs<MouseEvent>(MouseEvent::MOUSE_UP, [self](MouseEvent& e) { self->onMouseUp(e); });
    _downToken = addEventListenerAs<MouseEvent>(MouseEvent::MOUSE_DOWN,
                                                [self](MouseEvent& e) { self->onMouseDown(e); });
    _outToken =
        addEventListenerAs<MouseEvent>(MouseEvent::MOUSE_OUT, [self](MouseEvent& e) { self->onMouseOut(e); });
    _overToken = addEventListenerAs<MouseEvent>(MouseEvent::MOUSE_OVER,
                                                [self](MouseEvent& e) { self->onMouseOver(e); });
}

void PixSystemButton::changeIcon(std::shared_ptr<displaykit::BitmapData> icon) {
    // The old icon may have been moved to another parent, so it is removed only while it is still
    // this button's child.
    if (_icon && _icon->get_parent() == this) removeChild(_icon);
    _icon = std::make_shared<displaykit::Bitmap>(icon, displaykit::PixelSnapping::AUTO, false);
    addChild(_icon);
}

bool PixSystemButton::set_toggled(bool value) {
    // The flag changes in either mode, but only toggle mode shows it.
    if (toggleMode) set_alpha(value ? 0.3 : 1);
    return toggled = value;
}

void PixSystemButton::destroy() {
    using displaykit::MouseEvent;
    if (_upToken) removeEventListener(MouseEvent::MOUSE_UP, _upToken);
    if (_downToken) removeEventListener(MouseEvent::MOUSE_DOWN, _downToken);
    if (_outToken) removeEventListener(MouseEvent::MOUSE_OUT, _outToken);
    if (_overToken) removeEventListener(MouseEvent::MOUSE_OVER, _overToken);
    // Zero means no listener, so a second destroy removes nothing.
    _upToken = _downToken = _outToken = _overToken = 0;
    _icon = nullptr;
    upHandler = nullptr;
}

void PixSystemButton::onMouseDown(displaykit::MouseEvent&) { _mouseDown = true; }

void PixSystemButton::onMouseUp(displaykit::MouseEvent&) {
    // A release whose press began elsewhere is ignored. Leaving the button does not disarm it:
    // press, leave, return and release still clicks.
    if (enabled && _mouseDown) {
        // Flipped before the handler runs, so the handler reads the new state.
        set_toggled(!toggled);
        _mouseDown = false;
        // A copy runs: the handler may destroy this button, which clears upHandler.
        if (auto handler = upHandler) handler();
    }
}

void PixSystemButton::onMouseOver(displaykit::MouseEvent&) {
    // A relative step, so it works from either toggle level: 1 goes to 0.8 and 0.3 to 0.1, and
    // onMouseOut adds the same amount back.
    if (enabled) set_alpha(get_alpha() - 0.2);
}

void PixSystemButton::onMouseOut(displaykit::MouseEvent&) {
    if (enabled) set_alpha(get_alpha() + 0.2);
}
