/*
 * Holds values shared without a play state object; initStatics repeats the initialisers, so change
 * a default in both places.
 */
#include "PlayState.h"

#include "PixStartup.h"

Dynamic PlayState::SONG;
std::string PlayState::curStage;
double PlayState::daPixelZoom = 6;
int PlayState::storyDifficulty = 1;

void PlayState::initStatics() {
    SONG = Dynamic();
    curStage = "";
    daPixelZoom = 6;
    storyDifficulty = 1;
}
PIX_STARTUP(PixStartup::GAME, 40, "PlayState", PlayState::initStatics, nullptr)
