// The input manager that would poll the controller platform; with no platform
// present every operation does nothing, and nothing adds it to the engine.
#pragma once
#include "IPixInputManager.h"
#include "PixReflectable.h"

class PixSteamUpdater : public PixReflectable, public IPixInputManager {
    PIX_CLASS(PixSteamUpdater)
public:
    double controllerTime = 0;
    double originTime = 0;

    PixSteamUpdater() = default;

    void destroy() override {}
    void reset() override {}
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
};
