// The base of the transition effects (fade, tiles): a sprite group with the
// status protocol (setStatus shows a status at once, start runs the effect
// towards its end status), the completion flag and the one-shot finish
// callback, which runs on a timer after the motion has ended.
#pragma once
#include <memory>

#include "EffectStatus.h"
#include "PixCallback.h"
#include "PixTypedSpriteGroup.h"

class PixTimer;
class TransitionData;

class TransitionEffect : public PixSpriteGroup {
    PIX_CLASS(TransitionEffect)
public:
    using FinishCallback = PixCallback<void()>;

    // Called once when the effect has finished, then cleared.
    FinishCallback finishCallback;
    bool finished = false;
    bool _started = false;
    // FULL after start(IN), EMPTY after any other start.
    int _endStatus = EffectStatus::EMPTY;
    // Pause between the end of the motion and the finish, in seconds.
    double _finalDelayTime = 0.0;
    // The record the effect was built from (shared).
    std::shared_ptr<TransitionData> _data;

    TransitionEffect() = default;
    void init(std::shared_ptr<TransitionData> data);

    virtual void start(int newStatus);
    // Shows the status at once; nothing in the base.
    virtual void setStatus(int status);

    // Finishes after _finalDelayTime, through the global timer manager.
    void delayThenFinish();
    void onFinish(std::shared_ptr<PixTimer> timer);

    void destroy() override;
};
