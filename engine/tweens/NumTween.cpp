/*
 * Animates a plain number and reports it through a callback. tween stores the range and starts the
 * run, and each update recomputes the value from the scale and then calls the function. The
 * callback may destroy or release the tween, and update is written to survive that.
 */
#include "NumTween.h"

#include "PixClass.h"

const PixClass& NumTween::staticClass() {
    static const PixClass& cls = PixClass::define<NumTween>("pix.tweens.misc.NumTween")
                                     .extends<PixTween>()
                                     .field("value", &NumTween::value)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(NumTween)

std::shared_ptr<NumTween> NumTween::tween(double fromValue, double toValue, double duration,
                                          NumFunction tweenFunction) {
    value = _start = fromValue;
    _range = toValue - fromValue;
    this->duration = duration;
    _tweenFunction = std::move(tweenFunction);
    start();
    return sharedAs<NumTween>();
}

void NumTween::update(double elapsed) {
    // Holds a reference until update returns, so the tween outlives code that drops the last other
    // one.
    auto keep = sharedAs<NumTween>();
    PixTween::update(elapsed);
    value = _start + _range * scale;
    if (_tweenFunction) {
        // A local copy is called because destroy, if reached from inside the callback, clears the
        // member while it is still running.
        NumFunction fn = _tweenFunction;
        fn(value);
    }
}

void NumTween::destroy() {
    PixTween::destroy();
    _tweenFunction = nullptr;
}
