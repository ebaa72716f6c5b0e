/*
 * Describes the event-recording state to the class registry through one record, built on the first
 * call, that names its base and its interface.
 */
#include "TextFieldTestSupport.h"

namespace textfieldtest {
const PixClass& FieldEventState::staticClass() {
    static const PixClass& cls = PixClass::define<FieldEventState>("test.FieldEventState")
                                     .extends<PixState>()
                                     .implements<IPixUIState>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(FieldEventState)
}  // namespace textfieldtest
