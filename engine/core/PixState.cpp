/*
 * Runs a screen together with the chain of sub-states open over it. Opening and closing only
 * record a request; tryUpdate walks down the chain, updates each state that is due and then lets
 * resetSubState carry out its request. A sub-state is thus never swapped or destroyed by the
 * request itself, in the middle of its own update. Drawing goes down the same chain, each state
 * below its sub-state.
 */
#include "PixState.h"

#include "CameraFrontEnd.h"
#include "InputFrontEnd.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixSubState.h"

const PixClass& PixState::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixState>("pix.PixState")
            .extends<PixTypedGroup<PixBasic>>()
            .field("persistentUpdate", &PixState::persistentUpdate)
            .field("persistentDraw", &PixState::persistentDraw)
            .field("destroySubStates", &PixState::destroySubStates)
            .custom(
                "bgColor",
                [](const PixState& st) { return Dynamic(const_cast<PixState&>(st).get_bgColor().toInt()); },
                [](PixState& st, const Dynamic& v) { st.set_bgColor(PixColor::fromInt(v.asInt())); })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixState)

void PixState::init(int MaxSize) {
    _requestSubStateReset = false;
    persistentDraw = true;
    destroySubStates = true;
    persistentUpdate = false;
    PixTypedGroup<PixBasic>::init(MaxSize);
}

void PixState::create() {}

void PixState::openSubState(std::shared_ptr<PixSubState> requested) {
    // A second request before the next turn replaces the first; the earlier sub-state is then
    // never opened.
    _requestSubStateReset = true;
    _requestedSubState = std::move(requested);
}

// A close is a reset with nothing requested: resetSubState leaves _requestedSubState null, so the
// next reset installs null.
void PixState::closeSubState() { _requestSubStateReset = true; }

bool PixState::switchTo(std::shared_ptr<PixState>) { return true; }

void PixState::onResize(int, int) {}

PixColor PixState::get_bgColor() { return PixG::cameras ? PixG::cameras->get_bgColor() : PixColor::BLACK; }

PixColor PixState::set_bgColor(PixColor value) {
    return PixG::cameras ? PixG::cameras->set_bgColor(value) : value;
}

void PixState::destroy() {
    // The open sub-state is destroyed whatever destroySubStates says, as that flag governs closing
    // only.
    if (subState) {
        subState->destroy();
        subState = nullptr;
    }
    PixTypedGroup<PixBasic>::destroy();
}

void PixState::draw() {
    if (persistentDraw || !subState) PixTypedGroup<PixBasic>::draw();
    if (subState) subState->draw();
}

void PixState::tryUpdate(double elapsed) {
    // Held while walking: a reset in the chain may drop the last reference.
    std::shared_ptr<PixState> s = sharedAs<PixState>();
    PixState* current = s ? s.get() : this;
    while (current) {
        // A state covered by a sub-state stands still unless persistentUpdate is set.
        if (current->persistentUpdate || !current->subState) current->update(elapsed);
        if (current->_requestSubStateReset) {
            current->_requestSubStateReset = false;
            current->resetSubState();
        }
        // Read after the reset, so a sub-state opened in this turn gets its first update in the
        // same step and a closed one gets none.
        std::shared_ptr<PixState> next = current->subState;
        s = next;
        current = next.get();
    }
}

void PixState::resetSubState() {
    // Reopening the open sub-state would reuse it after its destroy: it simply stays open.
    if (subState && destroySubStates && _requestedSubState == subState) {
        _requestedSubState = nullptr;
        return;
    }
    if (subState) {
        std::shared_ptr<PixSubState> closing = subState;
        // The callback runs before destroy, which clears closeCallback.
        if (closing->closeCallback) closing->closeCallback();
        if (destroySubStates) closing->destroy();
    }
    subState = _requestedSubState;
    _requestedSubState = nullptr;
    if (subState) {
        if (!persistentUpdate) PixG::inputs->onStateSwitch();
        // Set before create and openCallback, so that either can already call close, which needs
        // the parent.
        subState->_parentState = sharedAs<PixState>();
        // create runs once per object: a sub-state kept because destroySubStates is false can be
        // opened again without being built twice.
        if (!subState->_created) {
            subState->_created = true;
            subState->create();
        }
        if (subState->openCallback) subState->openCallback();
    }
}

void PixState::onFocus() {}

void PixState::onFocusLost() {}
