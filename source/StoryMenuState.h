// The story-week menu: a week of songs played in a row on one difficulty.
// The play state returns here from story mode when it has no chart to play.
#pragma once
#include "BeatState.h"

class StoryMenuState : public BeatState {
    PIX_CLASS(StoryMenuState)
public:
    StoryMenuState() = default;
    void init();
};
