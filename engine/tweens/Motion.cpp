/*
 * Links a tween to an object that it positions. A derived motion calls this update, which advances
 * the tween and places the object, and then computes the next x and y itself. setObject and onEnd
 * bracket the run by setting the immovable flag and giving it back.
 */
#include "Motion.h"

#include "PixClass.h"
#include "PixObject.h"

const PixClass& Motion::staticClass() {
    static const PixClass& cls = PixClass::define<Motion>("pix.tweens.motion.Motion")
                                     .extends<PixTween>()
                                     .field("x", &Motion::x)
                                     .field("y", &Motion::y)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(Motion)

void Motion::init(Dynamic options, std::shared_ptr<PixTweenManager> manager) {
    x = y = 0;
    PixTween::init(std::move(options), std::move(manager));
}

std::shared_ptr<Motion> Motion::setObject(std::shared_ptr<PixObject> object) {
    _object = std::move(object);
    if (_object) {
        // The old flag has to be read before set_immovable overwrites it, because onEnd restores
        // from this copy.
        _wasObjectImmovable = _object->immovable;
        _object->set_immovable(true);
    }
    return sharedAs<Motion>();
}

void Motion::postUpdate() {
    // Without an object the motion still keeps x and y current for whoever reads them.
    if (_object) _object->setPosition(x, y);
}

void Motion::destroy() {
    PixTween::destroy();
    _object = nullptr;
}

void Motion::update(double elapsed) {
    PixTween::update(elapsed);
    postUpdate();
}

void Motion::onEnd() {
    // The flag goes back before the base ends the tween, so whatever the base does there finds the
    // object as it was.
    if (_object) _object->set_immovable(_wasObjectImmovable);
    PixTween::onEnd();
}

void Motion::setDurationFrom(double value, bool useDuration, double length) {
    duration = useDuration ? value : length / value;
}
