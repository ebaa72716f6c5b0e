// The input manager for action sets. Once in PixG::inputs it updates every
// active set once per game step; it activates sets per device and device id
// (recorded in its register), forwards gamepad connections as its own device
// signals, drops sets on a state switch as its ResetPolicy says, and writes
// all its sets to one JSON text and builds sets from such a text.
//
// The first action added while it holds no set makes a set named "default",
// in force for the mouse, the keyboard and all gamepads.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ActionSetRegister.h"
#include "Dynamic.h"
#include "IPixInputManager.h"
#include "PixActionSet.h"
#include "PixInputDevice.h"
#include "PixReflectable.h"
#include "PixSignal.h"
#include "ResetPolicy.h"

class PixGamepad;
class PixGamepadManager;
class SignalFrontEnd;

class PixActionManager : public PixReflectable, public IPixInputManager {
    PIX_CLASS(PixActionManager)
public:
    using SetList = ActionSetRegister::SetList;
    using DeviceSignal = PixSignal3<PixInputDevice, int, std::string>;

    // The managed sets; their indices are the set indices everywhere. Null after destroy.
    std::shared_ptr<SetList> sets;
    std::shared_ptr<ActionSetRegister> register_;
    // The set the manager made itself in addAction.
    std::shared_ptr<PixActionSet> defaultSet;
    // (device, device id, model) of a device with an active set that went away.
    DeviceSignal deviceDisconnected;
    // (device, device id, model) of a device that arrived.
    DeviceSignal deviceConnected;
    // Reserved for controller-platform input changes; never dispatched.
    PixSignal1<std::shared_ptr<PixActionSet>> inputsChanged;
    ResetPolicy resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;

    PixActionManager() = default;
    ~PixActionManager() override;
    // The construction: the register and the listeners on the gamepad
    // manager's and the game's state-switch signals.
    void init();

    int get_numSets() const;

    void update() override;
    void reset() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override;

    // The new set's index, or -1 when this very set is already managed.
    int addSet(const std::shared_ptr<PixActionSet>& set);
    bool removeSet(const std::shared_ptr<PixActionSet>& set, bool destroy = true);
    std::shared_ptr<PixActionSet> getSet(int id) const;
    int getSetIndex(const std::optional<std::string>& name) const;
    std::string getSetName(int id) const;
    bool addAction(const std::shared_ptr<PixAction>& action, int actionSet = 0);
    bool addActions(const std::vector<std::shared_ptr<PixAction>>& actions, int actionSet = 0);
    // The set's remove, which destroys the action when it was found.
    bool removeAction(const std::shared_ptr<PixAction>& action, int actionSet);
    void activateSet(int actionSet, PixInputDevice device, int deviceID);
    // Takes the set out of the records that name it: the mouse, the keyboard
    // and the gamepads as the device id says.
    void deactivateSet(int actionSet, int deviceID = PixInputDeviceID::ALL);
    std::shared_ptr<PixActionSet> getSetActivatedForDevice(PixInputDevice device,
                                                           int deviceID = PixInputDeviceID::ALL) const;

    // {"actionSets": [...]}, each set as its name, analog and digital action names.
    std::string exportToJson() const;
    // Appends the sets of an exported (and parsed) value, inactive; answers how
    // many were added. Entries without a name add nothing.
    int initFromJson(const Dynamic& data, const PixActionDigital::Callback& callbackDigital = nullptr,
                     const PixActionAnalog::Callback& callbackAnalog = nullptr);
    // initFromJson of a JSON text; malformed text throws PixJsonError and
    // changes nothing.
    int initFromJsonText(std::string_view text, const PixActionDigital::Callback& callbackDigital = nullptr,
                         const PixActionAnalog::Callback& callbackAnalog = nullptr);

    void onChange();
    void onStateSwitched();
    void onDeviceConnected(std::shared_ptr<PixGamepad> gamepad);
    void onDeviceDisconnected(std::shared_ptr<PixGamepad> gamepad);
    void onSteamConnected(int handle);
    void onSteamDisconnected(int handle);
    void updateSteamControllers() {}
    void updateSteamOrigins() {}

private:
    void removeListeners();
    // Where the construction registered its listeners, and the listeners.
    std::weak_ptr<PixGamepadManager> _listenedGamepads;
    std::weak_ptr<SignalFrontEnd> _listenedSignals;
    PixCallback<void(std::shared_ptr<PixGamepad>)> _onConnected;
    PixCallback<void(std::shared_ptr<PixGamepad>)> _onDisconnected;
    PixCallback<void()> _onStateSwitch;
};
