/*
 * Answers from SDL's list of touch devices, giving 0 until the video subsystem has been started.
 */
#include "displaykit/input/Multitouch.h"

#include <SDL.h>

namespace displaykit {

MultitouchInputMode Multitouch::inputMode = MultitouchInputMode::TOUCH_POINT;

int Multitouch::get_maxTouchPoints() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    return SDL_GetNumTouchDevices() > 0 ? 10 : 0;
}

}  // namespace displaykit
