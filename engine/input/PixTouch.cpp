/*
 * Turns stage positions into pointer coordinates, and changes of the input record into press data
 * and swipes. After init, setXY follows the finger, the manager presses and releases the input
 * record, and update, run once per step, acts on the state it finds. A retired touch comes back
 * through recycle with its objects kept, until destroy gives them up.
 */
#include "PixTouch.h"

#include "BaseScaleMode.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixNumber.h"
#include "PixSwipe.h"

const PixClass& PixTouch::staticClass() {
    static const PixClass& cls = PixClass::define<PixTouch>("pix.input.touch.PixTouch")
                                     .extends<PixPointer>()
                                     .implements<IPixInput>()
                                     .implements<IPixDestroyable>()
                                     .field("input", &PixTouch::input)
                                     .field("justPressedPosition", &PixTouch::justPressedPosition)
                                     .field("justPressedTimeInTicks", &PixTouch::justPressedTimeInTicks)
                                     .property("touchPointID", &PixTouch::get_touchPointID)
                                     .property("justReleased", &PixTouch::get_justReleased)
                                     .property("released", &PixTouch::get_released)
                                     .property("pressed", &PixTouch::get_pressed)
                                     .property("justPressed", &PixTouch::get_justPressed)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixTouch)

void PixTouch::init(int x, int y, int pointID) {
    justPressedTimeInTicks = -1;
    // Held until destroy returns it to the pool; the swipes made from this touch share it.
    justPressedPosition = PixPoint::get();
    flashPoint = displaykit::Point(0, 0);
    input = make<PixInput>(pointID);
    setXY(x, y);
}

void PixTouch::setXY(int stageX, int stageY) {
    flashPoint = PixG::game->globalToLocal(displaykit::Point(stageX, stageY));
    // A local x of 300 at scale 1.5 is stored as 200, the same conversion as in
    // setGlobalScreenPositionUnsafe.
    _globalScreenX = PixNumber::toInt(flashPoint->x / PixG::scaleMode->scale->x);
    _globalScreenY = PixNumber::toInt(flashPoint->y / PixG::scaleMode->scale->y);
    updatePositions();
}

void PixTouch::recycle(int stageX, int stageY, int pointID) {
    setXY(stageX, stageY);
    input->ID = pointID;
    // Clears the state left from the earlier use, ready for the manager's press. The old press
    // position and time stay until update sees that new press.
    input->reset();
}

void PixTouch::update() {
    // The record advances first, so the tests below read its state for this step.
    input->update();
    if (input->get_justPressed()) {
        justPressedPosition->set(screenX, screenY);
        justPressedTimeInTicks = PixG::game->ticks;
    } else if (input->get_justReleased()) {
        // Called without a point, getScreenPosition supplies a fresh pooled one, so the swipe's
        // end does not move with later updates. The start is the integer press position, while the
        // end is unrounded.
        PixG::swipes.push_back(make<PixSwipe>(get_touchPointID(), justPressedPosition,
                                              getScreenPosition(PixG::camera), justPressedTimeInTicks));
    }
}

void PixTouch::destroy() {
    // Without input the getters below answer 0 or false, but update, setXY's partner in recycle
    // and the manager's calls through input need it, so a destroyed touch must leave the manager's
    // lists.
    input = nullptr;
    justPressedPosition = PixDestroyUtil::put(justPressedPosition);
    flashPoint.reset();
}

// An id of 0 does not prove the touch is destroyed, since init also accepts 0 as a point id.
int PixTouch::get_touchPointID() const { return input ? input->ID : 0; }
bool PixTouch::get_justReleased() const { return input && input->get_justReleased(); }
bool PixTouch::get_released() const { return input && input->get_released(); }
bool PixTouch::get_pressed() const { return input && input->get_pressed(); }
bool PixTouch::get_justPressed() const { return input && input->get_justPressed(); }
