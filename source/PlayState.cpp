#include "PlayState.h"

#include "PixStartup.h"

Dynamic PlayState::SONG;
double PlayState::daPixelZoom = 6;

void PlayState::initStatics() {
    SONG = Dynamic();
    daPixelZoom = 6;
}
PIX_STARTUP(PixStartup::GAME, 40, "PlayState", PlayState::initStatics, nullptr)
