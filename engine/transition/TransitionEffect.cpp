/*
 * Carries the finish protocol the effects share: a subclass calls delayThenFinish when its motion
 * ends, a timer waits for _finalDelayTime, and onFinish sets finished and runs the callback. start
 * records the goal in _endStatus; the motion itself belongs to the subclass.
 */
#include "TransitionEffect.h"

#include "PixClass.h"
#include "PixTimer.h"
#include "TransitionData.h"

const PixClass& TransitionEffect::staticClass() {
    static const PixClass& cls = PixClass::define<TransitionEffect>("pix.addons.transition.TransitionEffect")
                                     .extends<PixSpriteGroup>()
                                     .field("finished", &TransitionEffect::finished)
                                     .field("_started", &TransitionEffect::_started)
                                     .field("_endStatus", &TransitionEffect::_endStatus)
                                     .field("_finalDelayTime", &TransitionEffect::_finalDelayTime)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(TransitionEffect)

void TransitionEffect::init(std::shared_ptr<TransitionData> data) {
    _finalDelayTime = 0.0;
    finished = false;
    _started = false;
    _data = std::move(data);
    PixSpriteGroup::init(0, 0);
}

void TransitionEffect::start(int newStatus) {
    _started = true;
    _endStatus = newStatus == EffectStatus::IN ? EffectStatus::FULL : EffectStatus::EMPTY;
}

void TransitionEffect::setStatus(int) {}

void TransitionEffect::delayThenFinish() {
    // The timer outlives this call, so it holds the effect weakly: a pending timer neither keeps a
    // dropped effect alive nor calls into it.
    std::weak_ptr<TransitionEffect> weak = sharedAs<TransitionEffect>();
    make<PixTimer>()->start(
        _finalDelayTime,
        [weak](std::shared_ptr<PixTimer> timer) {
            if (auto effect = weak.lock()) effect->onFinish(std::move(timer));
        },
        1);
}

void TransitionEffect::onFinish(std::shared_ptr<PixTimer>) {
    // Set before the callback, so that code run from it sees the effect as finished.
    finished = true;
    if (finishCallback) {
        // Cleared before the call: the callback may destroy or restart the effect.
        FinishCallback callback = std::move(finishCallback);
        finishCallback = nullptr;
        callback();
    }
}

void TransitionEffect::destroy() {
    PixSpriteGroup::destroy();
    finishCallback = nullptr;
}
