// The story-week menu: a week of songs played in a row on one difficulty.
// The play state returns here from story mode when it has no chart to play.
#pragma once
#include "BeatState.h"

#include <vector>

class StoryMenuState : public BeatState {
    PIX_CLASS(StoryMenuState)
public:
    StoryMenuState() = default;
    // One flag per week, all true at start-up; entry 8 is the hidden week the main menu starts.
    // Entries beyond the end count as locked.
    static std::vector<bool> weekUnlocked;
    void init();
};
