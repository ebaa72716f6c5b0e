#include "StoryMenuState.h"

#include "PixClass.h"

const PixClass& StoryMenuState::staticClass() {
    static const PixClass& cls =
        PixClass::define<StoryMenuState>("StoryMenuState").extends<BeatState>().build();
    return cls;
}
PIX_REGISTER_CLASS(StoryMenuState)

void StoryMenuState::init() { BeatState::init(); }
