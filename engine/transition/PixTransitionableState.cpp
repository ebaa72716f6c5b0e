/*
 * Plays a covering effect when a state arrives and holds back the switch away from it until a
 * second effect has ended. create leads to transitionIn; switchTo leads through transitionToState
 * to transitionOut, whose finish callback, finishTransOut, sets transOutFinished and then repeats
 * the request for the same next state. _exiting marks that a switch has begun and makes the
 * sub-state overrides refuse outside calls. The transition records may be shared with other
 * states, so they are released here, not destroyed.
 */
#include "PixTransitionableState.h"

#include "PixCallback.h"
#include "PixClass.h"
#include "PixG.h"
#include "Transition.h"
#include "TransitionData.h"

PixTransitionableState::DataPtr PixTransitionableState::defaultTransIn;
PixTransitionableState::DataPtr PixTransitionableState::defaultTransOut;
bool PixTransitionableState::skipNextTransIn = false;
bool PixTransitionableState::skipNextTransOut = false;

const PixClass& PixTransitionableState::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixTransitionableState>("pix.addons.transition.PixTransitionableState")
            .extends<PixState>()
            .field("transOutFinished", &PixTransitionableState::transOutFinished)
            .field("_exiting", &PixTransitionableState::_exiting)
            .property("hasTransIn", &PixTransitionableState::get_hasTransIn)
            .property("hasTransOut", &PixTransitionableState::get_hasTransOut)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixTransitionableState)

namespace {
// A record without a type passes here but fails playable, as does a type such as "slide":
// get_hasTransOut then returns true while switchTo still agrees at once.
bool hasTransition(const std::shared_ptr<TransitionData>& data) {
    return data && (!data->type || *data->type != "none");
}
}  // namespace

void PixTransitionableState::init(DataPtr TransIn, DataPtr TransOut) {
    transOutFinished = false;
    _exiting = false;
    transIn = TransIn ? std::move(TransIn) : defaultTransIn;
    transOut = TransOut ? std::move(TransOut) : defaultTransOut;
    PixState::init();
}

bool PixTransitionableState::get_hasTransIn() const { return hasTransition(transIn); }

bool PixTransitionableState::get_hasTransOut() const { return hasTransition(transOut); }

bool PixTransitionableState::playable(const DataPtr& data) {
    return data && data->type && (*data->type == "fade" || *data->type == "tiles");
}

void PixTransitionableState::create() {
    PixState::create();
    transitionIn();
}

void PixTransitionableState::destroy() {
    PixState::destroy();
    transIn = nullptr;
    transOut = nullptr;
    _onExit = nullptr;
}

void PixTransitionableState::openSubState(std::shared_ptr<PixSubState> subState) {
    // _exiting is already set when transitionOut opens its own cover, so that one is let through
    // by comparing it with _openingTransOut. Once it is open the pointer is null again and further
    // sub-states are turned away.
    if (_exiting && subState != _openingTransOut) return;
    PixState::openSubState(std::move(subState));
}

void PixTransitionableState::closeSubState() {
    if (_exiting) return;
    PixState::closeSubState();
}

bool PixTransitionableState::switchTo(std::shared_ptr<PixState> nextState) {
    // A record of another kind (or without a type) plays as "none".
    if (!get_hasTransOut() || !playable(transOut)) return true;
    // Requests made while the cover is running do not restart it, and their nextState is dropped:
    // the exit callback keeps the target of the first request.
    if (!_exiting) transitionToState(std::move(nextState));
    return transOutFinished;
}

void PixTransitionableState::transitionToState(std::shared_ptr<PixState> nextState) {
    _exiting = true;
    transitionOut([nextState] { PixG::switchState(nextState); });
    // The transition is opened and started first and then finished by hand, so the exit callback
    // runs inside this call and transOutFinished is already true when switchTo returns.
    if (skipNextTransOut) {
        skipNextTransOut = false;
        finishTransOut();
    }
}

void PixTransitionableState::transitionOut(std::function<void()> OnExit) {
    _onExit = std::move(OnExit);
    std::shared_ptr<Transition> trans = get_hasTransOut() ? createTransition(transOut) : nullptr;
    if (!trans) {
        if (_onExit) {
            auto onExit = std::move(_onExit);
            _onExit = nullptr;
            onExit();
        }
        return;
    }
    // EMPTY is requested before opening, so the cover grows from nothing and start(IN) heads for
    // FULL. transitionIn runs the other way, from FULL with OUT to EMPTY.
    trans->setStatus(EffectStatus::EMPTY);
    _openingTransOut = trans;
    openSubState(trans);
    _openingTransOut = nullptr;
    trans->set_finishCallback(PixCallback<void()>::bind(sharedAs<PixTransitionableState>(),
                                                        &PixTransitionableState::finishTransOut));
    trans->start(EffectStatus::IN);
}

void PixTransitionableState::transitionIn() {
    if (!get_hasTransIn() || !playable(transIn)) return;
    if (skipNextTransIn) {
        skipNextTransIn = false;
        finishTransIn();
        return;
    }
    std::shared_ptr<Transition> trans = createTransition(transIn);
    trans->setStatus(EffectStatus::FULL);
    openSubState(trans);
    trans->set_finishCallback(PixCallback<void()>::bind(sharedAs<PixTransitionableState>(),
                                                        &PixTransitionableState::finishTransIn));
    trans->start(EffectStatus::OUT);
}

void PixTransitionableState::finishTransIn() { closeSubState(); }

void PixTransitionableState::finishTransOut() {
    // Must precede the callback: the repeated request comes back through switchTo, which returns
    // this flag, and with false the state would decline again with no callback left.
    transOutFinished = true;
    // When transitionOut was called directly, without a switch, the cover is closed here; a
    // leaving state keeps it.
    if (!_exiting) closeSubState();
    if (_onExit) {
        // Run at most once: the callback asks the game for the switch again.
        auto onExit = std::move(_onExit);
        _onExit = nullptr;
        onExit();
    }
}

std::shared_ptr<Transition> PixTransitionableState::createTransition(const DataPtr& data) {
    if (!playable(data)) return nullptr;
    return make<Transition>(data);
}
