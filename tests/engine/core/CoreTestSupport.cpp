/*
 * Builds the recording state's class record once, as extending PixState, and registers it.
 */
#include "CoreTestSupport.h"

const PixClass& coretest::RecordingState::staticClass() {
    static const PixClass& cls =
        PixClass::define<RecordingState>("coretest.RecordingState").extends<PixState>().build();
    return cls;
}
PIX_REGISTER_CLASS(coretest::RecordingState)
