/*
 * Builds the reflected class records of the recording UI state and sub-state, each once on the
 * first staticClass call and with its engine class as parent, and registers both classes.
 */
#include "UIStateTestSupport.h"

namespace uistatetest {

const PixClass& RecordingUIState::staticClass() {
    static const PixClass& cls =
        PixClass::define<RecordingUIState>("test.uistate.RecordingUIState").extends<PixUIState>().build();
    return cls;
}
PIX_REGISTER_CLASS(RecordingUIState)

const PixClass& RecordingUISubState::staticClass() {
    static const PixClass& cls = PixClass::define<RecordingUISubState>("test.uistate.RecordingUISubState")
                                     .extends<PixUISubState>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(RecordingUISubState)

}  // namespace uistatetest
