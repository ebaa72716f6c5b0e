/*
 * Stores the frame index an animation selects and passes it on to the controller, with update and
 * clone as empty defaults for subclasses.
 */
#include "PixBaseAnimation.h"

#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixClass.h"

const PixClass& PixBaseAnimation::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixBaseAnimation>("pix.animation.PixBaseAnimation")
            .implements<IPixDestroyable>()
            .field("name", &PixBaseAnimation::name)
            .field("curIndex", &PixBaseAnimation::curIndex, &PixBaseAnimation::set_curIndex)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixBaseAnimation)

void PixBaseAnimation::init(PixAnimationController* Parent, std::optional<std::string> Name) {
    parent = Parent;
    name = std::move(Name);
    // Written directly rather than through set_curIndex, so init does not change the frame shown.
    curIndex = 0;
}

int PixBaseAnimation::set_curIndex(int value) {
    curIndex = value;
    // An animation that is not the current one, or has lost its parent in destroy, only stores the
    // index.
    if (parent && static_cast<PixBaseAnimation*>(parent->_curAnim.get()) == this)
        parent->set_frameIndex(value);
    return value;
}

void PixBaseAnimation::destroy() {
    parent = nullptr;
    name.reset();
}

void PixBaseAnimation::update(double) {}

std::shared_ptr<PixBaseAnimation> PixBaseAnimation::clone(PixAnimationController*) { return nullptr; }
