/*
 * Builds the class record once, on first use, and starts with nine weeks unlocked, indexes 0 to 8.
 */
#include "StoryMenuState.h"

#include "PixClass.h"

const PixClass& StoryMenuState::staticClass() {
    static const PixClass& cls =
        PixClass::define<StoryMenuState>("StoryMenuState").extends<BeatState>().build();
    return cls;
}
PIX_REGISTER_CLASS(StoryMenuState)

std::vector<bool> StoryMenuState::weekUnlocked(9, true);

void StoryMenuState::init() { BeatState::init(); }
