// The rhythm play state's statics that the stage pieces read while the play
// state builds them: the chart being played and the pixel-art scale of the
// academy stages. The state itself is built on these.
#pragma once
#include "Dynamic.h"

class PlayState {
public:
    // The chart to play: the song object of Song::loadFromJson (null until a
    // menu sets one).
    static Dynamic SONG;
    // The scale of the pixel-art stages and their characters.
    static double daPixelZoom;

    // Puts the statics at their start-up values.
    static void initStatics();
};
