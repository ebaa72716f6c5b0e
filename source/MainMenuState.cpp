/*
 * Builds the class record once, on first use, and holds a version text that code can change while
 * running.
 */
#include "MainMenuState.h"

#include "PixClass.h"

std::string MainMenuState::velkEngineVer = "1.3";

const PixClass& MainMenuState::staticClass() {
    static const PixClass& cls =
        PixClass::define<MainMenuState>("MainMenuState").extends<BeatState>().build();
    return cls;
}
PIX_REGISTER_CLASS(MainMenuState)

void MainMenuState::init() { BeatState::init(); }
