/*
 * Chooses an effect from the record's type, hosts it in a sub-state and forwards the status calls
 * to it. init must run before the other calls; when it yields no effect, setStatus and start do
 * nothing and a finish callback is not kept, so no finish is reported. PixTransitionableState
 * therefore checks playable before it makes a Transition.
 */
#include "Transition.h"

#include "PixClass.h"
#include "PixPoint.h"
#include "TransitionData.h"
#include "TransitionFade.h"
#include "TransitionTiles.h"

const PixClass& Transition::staticClass() {
    static const PixClass& cls =
        PixClass::define<Transition>("pix.addons.transition.Transition").extends<PixSubState>().build();
    return cls;
}
PIX_REGISTER_CLASS(Transition)

void Transition::init(std::shared_ptr<TransitionData> data) {
    PixSubState::init(0x00000000);
    _effect = createEffect(data);
    if (!_effect) return;
    // Passed down to every sprite of the effect: it stays fixed on screen whatever the camera does.
    _effect->scrollFactor->set(0, 0);
    add(_effect);
}

std::shared_ptr<TransitionEffect> Transition::createEffect(const std::shared_ptr<TransitionData>& data) {
    if (!data || !data->type) return nullptr;
    if (*data->type == "fade") return make<TransitionFade>(data);
    if (*data->type == "tiles") return make<TransitionTiles>(data);
    return nullptr;
}

void Transition::setStatus(int status) {
    if (_effect) _effect->setStatus(status);
}

void Transition::start(int newStatus) {
    if (_effect) _effect->start(newStatus);
}

TransitionEffect::FinishCallback Transition::get_finishCallback() const {
    return _effect ? _effect->finishCallback : nullptr;
}

TransitionEffect::FinishCallback Transition::set_finishCallback(TransitionEffect::FinishCallback value) {
    if (!_effect) return nullptr;
    _effect->finishCallback = std::move(value);
    return _effect->finishCallback;
}

void Transition::update(double elapsed) {
    PixSubState::update(elapsed);
    // Held: the effect's update may end the transition and drop it.
    if (std::shared_ptr<TransitionEffect> effect = _effect) effect->update(elapsed);
}

void Transition::destroy() {
    PixSubState::destroy();
    if (_effect) {
        // Dropped before the effect is destroyed: the effect's timer may still be pending, and
        // onFinish then finds no callback to run, so a closed transition reports nothing to the
        // state.
        _effect->finishCallback = nullptr;
        _effect->destroy();
        _effect = nullptr;
    }
}
