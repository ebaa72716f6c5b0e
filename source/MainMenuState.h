// The main menu. Holds the engine version text shown in the play state's
// watermark.
#pragma once
#include <string>

#include "BeatState.h"

class MainMenuState : public BeatState {
    PIX_CLASS(MainMenuState)
public:
    // The engine version text.
    static std::string velkEngineVer;

    MainMenuState() = default;
    void init();
};
