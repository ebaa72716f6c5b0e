#include "PixSplash.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixGame.h"

const PixClass* PixSplash::nextState = nullptr;

const PixClass& PixSplash::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixSplash>("pix.system.PixSplash").extends<PixState>().build();
    return cls;
}
PIX_REGISTER_CLASS(PixSplash)

void PixSplash::update(double elapsed) {
    PixState::update(elapsed);
    if (!_handedOver) {
        _handedOver = true;
        onComplete();
    }
}

void PixSplash::onComplete() {
    if (!nextState || !PixG::game) return;
    auto next = std::dynamic_pointer_cast<PixState>(nextState->create());
    if (next && PixG::game->_state && PixG::game->_state->switchTo(next)) PixG::game->_requestedState = next;
    PixG::game->_gameJustStarted = true;
}
