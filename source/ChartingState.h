// The chart editor's state as the play state reaches it: it holds the chart of
// the play state's SONG and, on ENTER, stores it back there, stops the music
// and switches to a new play state.
#pragma once
#include "BeatState.h"
#include "Dynamic.h"

class ChartingState : public BeatState {
    PIX_CLASS(ChartingState)
public:
    // The chart being edited: the play state's SONG when the editor opened.
    Dynamic _song;

    ChartingState() = default;
    void create() override;
    void update(double elapsed) override;
};
