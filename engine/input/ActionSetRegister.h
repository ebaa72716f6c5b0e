// The action manager's record of which action set is in force for which
// device: one set for the mouse, one for the keyboard, one for all gamepads or
// one per gamepad, one for all platform controllers or one per controller.
// Records are indices into the manager's list of sets; from them the register
// rewrites every set's active flag (a set is active exactly when some record
// names it) and runs the sets' per-step update.
#pragma once
#include <optional>
#include <vector>

#include "IPixDestroyable.h"
#include "PixActionSet.h"
#include "PixInputDevice.h"
#include "PixInputDeviceID.h"
#include "PixReflectable.h"

class ActionSetRegister : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(ActionSetRegister)
public:
    using SetList = std::vector<std::shared_ptr<PixActionSet>>;

    // Per-device records hold ids below this; activations for larger gamepad
    // ids or controller handles are refused, so that no id can make a record
    // list grow without bound.
    static constexpr int MAX_DEVICES = 64;

    int mouseSet = -1;
    int keyboardSet = -1;
    int gamepadAllSet = -1;
    int steamControllerAllSet = -1;
    // Entry i: the set for gamepad id i (negative: none); null after destroy.
    std::optional<std::vector<int>> gamepadSets = std::vector<int>();
    // Entry h: the set for platform controller handle h; null after destroy.
    std::optional<std::vector<int>> steamControllerSets = std::vector<int>();

    // Also re-initialises the controller-platform glue.
    ActionSetRegister();

    void activate(int actionSet, PixInputDevice device, int deviceID = PixInputDeviceID::FIRST_ACTIVE);
    void setActivate(int actionSet, PixInputDevice device, int deviceID = PixInputDeviceID::FIRST_ACTIVE,
                     bool doActivate = true);
    // Clears the records that name the set, and only those: the mouse, the
    // keyboard and the gamepads as the device id says (the all-gamepads record
    // and every entry for ALL, every entry for NONE, one entry otherwise).
    void deactivate(int actionSet, int deviceID = PixInputDeviceID::ALL);
    // Every entry equal to the set becomes -1 (every entry when the set is -1).
    static void clearSetFromArray(int actionSet, std::vector<int>* array);
    static void clearSetFromArray(int actionSet, std::optional<std::vector<int>>& array) {
        clearSetFromArray(actionSet, array ? &*array : nullptr);
    }
    // Keeps the records pointing at the same sets after the set at that index
    // left the manager's list: records of it are cleared, later ones move down.
    void setRemoved(int index);
    void syncDevice(PixInputDevice device, const SetList& sets);
    void markActiveSets(const SetList& sets);
    void update(const SetList& sets);
    void destroy() override;

    static int cheapChecksum(const std::vector<int>* list);
    static void changeSteamControllerActionSet(int handle, int actionSet, const SetList* sets);
    void updateSteam(const SetList&) {}
    void updateSteamInputs(const SetList&) {}
    void updateDigitalActionOrigins(const std::shared_ptr<PixActionDigital>&, int, int) {}
    void updateAnalogActionOrigins(const std::shared_ptr<PixActionAnalog>&, int, int) {}
    std::vector<int> updateSteamOrigins(const SetList&) { return {}; }
};
