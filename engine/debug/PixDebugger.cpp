/*
 * Registers the debugger overlay's class under its name, adding no members.
 */
#include "PixDebugger.h"

#include "PixClass.h"

const PixClass& PixDebugger::staticClass() {
    static const PixClass& cls = PixClass::define<PixDebugger>(CLASS_NAME).build();
    return cls;
}
PIX_REGISTER_CLASS(PixDebugger)
