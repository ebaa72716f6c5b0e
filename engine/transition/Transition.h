// A transition shown over a state that is arriving or leaving: a sub-state
// with a transparent background holding one effect (fade or tiles) built from
// a transition record. It hands the state's status, start and finish-callback
// requests to the effect, and updates the effect twice per step.
#pragma once
#include <memory>

#include "PixSubState.h"
#include "TransitionEffect.h"

class TransitionData;

class Transition : public PixSubState {
    PIX_CLASS(Transition)
public:
    // The effect shown; also a member of the sub-state.
    std::shared_ptr<TransitionEffect> _effect;

    Transition() = default;
    void init(std::shared_ptr<TransitionData> data);

    // A fade for "fade", tiles for "tiles", none for any other type.
    std::shared_ptr<TransitionEffect> createEffect(const std::shared_ptr<TransitionData>& data);

    void setStatus(int status);
    void start(int newStatus);

    // The effect's finish callback; none and not stored without an effect.
    TransitionEffect::FinishCallback get_finishCallback() const;
    TransitionEffect::FinishCallback set_finishCallback(TransitionEffect::FinishCallback value);

    // The members (the effect among them), then the effect once more.
    void update(double elapsed) override;
    void destroy() override;
};
