/*
 * Builds the class record once, on first use; init runs the base's and adds nothing.
 */
#include "FreeplayState.h"

#include "PixClass.h"

const PixClass& FreeplayState::staticClass() {
    static const PixClass& cls =
        PixClass::define<FreeplayState>("FreeplayState").extends<BeatState>().build();
    return cls;
}
PIX_REGISTER_CLASS(FreeplayState)

void FreeplayState::init() { BeatState::init(); }
