/*
 * Builds the class record once, on first use, with BeatState as its parent.
 */
#include "AltPauseState.h"

#include "PixClass.h"

const PixClass& AltPauseState::staticClass() {
    static const PixClass& cls = PixClass::define<AltPauseState>("AltPauseState").extends<BeatState>().build();
    return cls;
}
PIX_REGISTER_CLASS(AltPauseState)
