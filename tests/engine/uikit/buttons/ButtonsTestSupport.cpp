/*
 * Holds the single event log that both recording states append to, and registers those states
 * under test names so that a game can be started from their class description.
 */
#include "ButtonsTestSupport.h"

namespace buttonstest {

std::vector<Got>& got() {
    static std::vector<Got> log;
    return log;
}

const PixClass& EventUIState::staticClass() {
    static const PixClass& cls =
        PixClass::define<EventUIState>("test.buttons.EventUIState").extends<PixUIState>().build();
    return cls;
}
PIX_REGISTER_CLASS(EventUIState)

const PixClass& EventUISubState::staticClass() {
    static const PixClass& cls =
        PixClass::define<EventUISubState>("test.buttons.EventUISubState").extends<PixUISubState>().build();
    return cls;
}
PIX_REGISTER_CLASS(EventUISubState)

}  // namespace buttonstest
