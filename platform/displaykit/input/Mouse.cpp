/*
 * Remembers the wanted cursor state in a flag and passes it to SDL only while video is running.
 */
#include "displaykit/input/Mouse.h"

#include <SDL.h>

namespace displaykit {

namespace {
bool gVisible = true;
}

void Mouse::show() {
    gVisible = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

void Mouse::hide() {
    gVisible = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

bool Mouse::visible() { return gVisible; }

}  // namespace displaykit
