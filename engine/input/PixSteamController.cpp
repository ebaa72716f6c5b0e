/*
 * Gives the fixed answers of the controller front: names and handles passed in are ignored,
 * activating an action set changes nothing, and init only empties the controller list.
 */
#include "PixSteamController.h"

#include "PixSteamControllerMetadata.h"

double PixSteamController::CONTROLLER_CONNECT_POLL_TIME = 0.25;
double PixSteamController::ORIGIN_DATA_POLL_TIME = 1.0;
std::vector<std::shared_ptr<PixSteamControllerMetadata>> PixSteamController::controllers;
std::function<void()> PixSteamController::onControllerConnect;
std::function<void()> PixSteamController::onOriginUpdate;

void PixSteamController::init() { controllers.clear(); }

// The same -1 is the initial handle in PixSteamControllerMetadata, so a failed lookup and an
// unassigned record look alike.
int PixSteamController::getActionSetHandle(const std::string&) { return -1; }

int PixSteamController::getCurrentActionSet(int) { return -1; }

void PixSteamController::activateActionSet(int, int) {}

int PixSteamController::getFirstActiveHandle() { return -1; }

std::vector<int> PixSteamController::getConnectedControllers() { return {}; }

Dynamic PixSteamController::getAnalogActionData(int, int, int) { return Dynamic(); }

DigitalActionData PixSteamController::getDigitalActionData(int, int) {
    // Callers get a complete value with both flags false, so they need no null test, unlike for
    // analog data.
    return DigitalActionData(false, false);
}

int PixSteamController::getAnalogActionHandle(const std::string&) { return -1; }

int PixSteamController::getDigitalActionHandle(const std::string&) { return -1; }
