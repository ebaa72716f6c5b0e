// The rhythm play state's statics that the stage pieces read while the play
// state builds them: the chart being played and the pixel-art scale of the
// academy stages. The state itself is built on these.
#pragma once
#include <string>

#include "Dynamic.h"

class PlayState {
public:
    // The chart to play: the song object of Song::loadFromJson (null until a
    // menu sets one).
    static Dynamic SONG;
    // The stage key chosen for the song; notes, receptors and the count-in
    // take their look from it.
    static std::string curStage;
    // The scale of the pixel-art stages and their characters.
    static double daPixelZoom;
    // The difficulty being played: 0 easy, 1 normal, 2 hard.
    static int storyDifficulty;

    // Puts the statics at their start-up values.
    static void initStatics();
};
