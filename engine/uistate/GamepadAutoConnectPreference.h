// The rule by which the UI cursor picks the gamepad its gamepad bindings
// listen to: none, the first gamepad used, the last one active, or the one
// with a given id.
#pragma once
#include "PixEnum.h"

struct GamepadAutoConnectPreference {
    enum class Kind { Never, FirstActive, LastActive, GamepadID };

    Kind kind = Kind::FirstActive;
    // The gamepad id of GamepadID.
    int id = 0;

    static GamepadAutoConnectPreference Never() { return {Kind::Never, 0}; }
    static GamepadAutoConnectPreference FirstActive() { return {Kind::FirstActive, 0}; }
    static GamepadAutoConnectPreference LastActive() { return {Kind::LastActive, 0}; }
    static GamepadAutoConnectPreference GamepadID(int id) { return {Kind::GamepadID, id}; }

    bool operator==(const GamepadAutoConnectPreference&) const = default;
};
PIX_ENUM_INFO(GamepadAutoConnectPreference::Kind, "pix.addons.ui.GamepadAutoConnectPreference", "Never",
              "FirstActive", "LastActive", "GamepadID")
