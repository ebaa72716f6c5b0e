/*
 * Describes the pair to reflection so that both numbers can be reached by name; the description is
 * built once.
 */
#include "CodeValuePair.h"

#include "PixClass.h"

const PixClass& CodeValuePair::staticClass() {
    static const PixClass& cls = PixClass::define<CodeValuePair>("pix.system.replay.CodeValuePair")
                                     .field("code", &CodeValuePair::code)
                                     .field("value", &CodeValuePair::value)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(CodeValuePair)
