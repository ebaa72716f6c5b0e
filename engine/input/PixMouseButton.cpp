/*
 * Passes stage presses and releases to the base input's state and, once per step, turns a new
 * press into a stored place and tick and a new release into a swipe. The mouse calls update after
 * moving its pointer, so both places belong to the current step.
 */
#include "PixMouseButton.h"

#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMouse.h"
#include "PixSwipe.h"

const PixClass& PixMouseButton::staticClass() {
    static const PixClass& cls = PixClass::define<PixMouseButton>("pix.input.mouse.PixMouseButton")
                                     .extends<PixInput>()
                                     .implements<IPixDestroyable>()
                                     .field("justPressedPosition", &PixMouseButton::justPressedPosition)
                                     .field("justPressedTimeInTicks", &PixMouseButton::justPressedTimeInTicks)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixMouseButton)

void PixMouseButton::init(int id) {
    // A tick of -1 means no press has been seen yet.
    justPressedTimeInTicks = -1;
    justPressedPosition = PixPoint::get();
    PixInput::init(id);
}

void PixMouseButton::onDown(displaykit::MouseEvent*) {
    if (PixG::mouse && PixG::mouse->enabled) press();
}

void PixMouseButton::onUp(displaykit::MouseEvent*) {
    if (PixG::mouse && PixG::mouse->enabled) release();
}

void PixMouseButton::update() {
    // The base update runs first because it advances the state that the two checks below read.
    PixInput::update();
    if (get_justPressed()) {
        if (justPressedPosition && PixG::mouse)
            justPressedPosition->set(PixG::mouse->screenX, PixG::mouse->screenY);
        justPressedTimeInTicks = PixG::game->ticks;
    } else if (get_justReleased()) {
        auto end = PixG::mouse ? PixG::mouse->getScreenPosition(PixG::camera) : PixPoint::get();
        // The swipe joins the stored press point and tick to the pointer's present place, which is
        // why a press must have been handled in an earlier update.
        PixG::swipes.push_back(make<PixSwipe>(ID, justPressedPosition, end, justPressedTimeInTicks));
    }
}

void PixMouseButton::destroy() { justPressedPosition = PixDestroyUtil::put(justPressedPosition); }

// Gives null for an unknown id or while there is no mouse, so callers have to check.
std::shared_ptr<PixMouseButton> PixMouseButton::getByID(int id) {
    if (!PixG::mouse) return nullptr;
    switch (id) {
        case LEFT:
            return PixG::mouse->_leftButton;
        case MIDDLE:
            return PixG::mouse->_middleButton;
        case RIGHT:
            return PixG::mouse->_rightButton;
        default:
            return nullptr;
    }
}
