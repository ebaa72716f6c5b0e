// The front of the outside game-controller platform. That platform is not
// part of this system, so every query answers as if no controller were
// connected: handles are -1, counts 0, lists empty and readings inactive.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DigitalActionData.h"
#include "Dynamic.h"

class PixSteamControllerMetadata;

class PixSteamController {
public:
    PixSteamController() = delete;

    static double CONTROLLER_CONNECT_POLL_TIME;
    static double ORIGIN_DATA_POLL_TIME;
    // The known platform controllers; stays empty.
    static std::vector<std::shared_ptr<PixSteamControllerMetadata>> controllers;
    // Set by the action manager; never called here.
    static std::function<void()> onControllerConnect;
    static std::function<void()> onOriginUpdate;

    static int get_MAX_CONTROLLERS() { return 0; }
    static int get_MAX_ORIGINS() { return 0; }

    static void clear() {}
    static void init();
    static int getActionSetHandle(const std::string& name);
    static int getCurrentActionSet(int controllerHandle);
    static void activateActionSet(int controllerHandle, int actionSetHandle);
    static int getFirstActiveHandle();
    static std::vector<int> getConnectedControllers();
    // No analog reading exists: null.
    static Dynamic getAnalogActionData(int controllerHandle, int analogActionHandle, int analogActionMode);
    static DigitalActionData getDigitalActionData(int controllerHandle, int digitalActionHandle);
    static int getAnalogActionHandle(const std::string& name);
    static int getDigitalActionHandle(const std::string& name);
};
