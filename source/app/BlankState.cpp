/*
 * Runs the UI base's create first, then sets black, so the base cannot overwrite the colour.
 */
#include "BlankState.h"

#include "PixClass.h"

const PixClass& BlankState::staticClass() {
    static const PixClass& cls = PixClass::define<BlankState>("BlankState").extends<PixUIState>().build();
    return cls;
}
PIX_REGISTER_CLASS(BlankState)

void BlankState::create() {
    PixUIState::create();
    set_bgColor(PixColor::BLACK);
}
