/*
 * Builds the class record of CountingState once, on first use, and registers the class.
 */
#include "TransitionTestSupport.h"

const PixClass& transtest::CountingState::staticClass() {
    static const PixClass& cls =
        PixClass::define<CountingState>("transtest.CountingState").extends<PixTransitionableState>().build();
    return cls;
}
PIX_REGISTER_CLASS(transtest::CountingState)
