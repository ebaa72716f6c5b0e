// The rare pause screen: a full state in place of the pause menu, with its own
// background, a dancing figure and two buttons, replay and cancel. Left and
// right move the highlight; accept starts the song again or leaves for the
// main menu.
#pragma once
#include <memory>

#include "BeatState.h"

class PixSprite;

class AltPauseState : public BeatState {
    PIX_CLASS(AltPauseState)
public:
    std::shared_ptr<PixSprite> replayButton;
    std::shared_ptr<PixSprite> cancelButton;
    // True while replay is highlighted; create turns it on.
    bool replaySelect = false;

    AltPauseState() = default;
    void init();

    void create() override;
    void update(double elapsed) override;
    // Toggles the highlighted button: frame 1 of a button's "selected" is its
    // highlighted look, frame 0 its plain one.
    void changeThing();
};
