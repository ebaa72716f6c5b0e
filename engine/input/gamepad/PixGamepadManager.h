// The gamepad input manager (PixG::gamepads): listens to the game-input
// service for devices coming and going, gives every device a gamepad with a
// small id (the device's position in the service's list when it came), guesses
// its model from the device name, keeps the gamepads by id and in creation
// order, answers questions about all gamepads at once and tells listeners
// about connections.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IPixInputManager.h"
#include "PixGamepadModel.h"
#include "PixInputStatus.h"
#include "PixReflectable.h"
#include "PixSignal.h"

class PixGamepad;
class PixGamepadAnalogStick;
namespace displaykit {
class GameInput;
class GameInputDevice;
class GameInputEvent;
}  // namespace displaykit

class PixGamepadManager : public PixReflectable, public IPixInputManager {
    PIX_CLASS(PixGamepadManager)
public:
    // The first gamepad created while none was recorded; cleared when it goes.
    std::shared_ptr<PixGamepad> firstActive;
    // The gamepad created most recently; cleared when it goes.
    std::shared_ptr<PixGamepad> lastActive;
    // When set, every gamepad uses it in place of its own dead zone.
    std::optional<double> globalDeadZone;
    PixSignal1<std::shared_ptr<PixGamepad>> deviceConnected;
    PixSignal1<std::shared_ptr<PixGamepad>> deviceDisconnected;
    // Indexed by gamepad id (null where no gamepad has that id); null after destroy.
    std::optional<std::vector<std::shared_ptr<PixGamepad>>> _gamepads;
    // The same gamepads in creation order, with holes where gamepads left.
    std::vector<std::shared_ptr<PixGamepad>> _activeGamepads;

    // The game-input service every manager listens to, made at start-up.
    static std::shared_ptr<displaykit::GameInput> _gameInput;

    PixGamepadManager();
    ~PixGamepadManager() override;
    // Listens to the service and gives every device it lists a gamepad.
    void init();

    // The entry at that position of _activeGamepads (not the gamepad id), or null.
    std::shared_ptr<PixGamepad> getByID(int id) const;
    // The lowest-id gamepad with any button pressed or axis moved, or null.
    std::shared_ptr<PixGamepad> getFirstActiveGamepad() const;
    int getFirstActiveGamepadID() const;
    std::vector<std::shared_ptr<PixGamepad>>& getActiveGamepads(
        std::vector<std::shared_ptr<PixGamepad>>& out) const;
    std::vector<std::shared_ptr<PixGamepad>> getActiveGamepads() const;
    std::vector<int>& getActiveGamepadIDs(std::vector<int>& out) const;
    std::vector<int> getActiveGamepadIDs() const;
    // The number of connected gamepads.
    int get_numActiveGamepads() const;
    bool anyButton(PixInputStatus state = PixInputStatus::PRESSED) const;
    bool anyInput() const;
    bool anyHasState(int buttonID, PixInputStatus state) const;
    bool anyPressed(int buttonID) const;
    bool anyJustPressed(int buttonID) const;
    bool anyJustReleased(int buttonID) const;
    double anyMovedXAxis(const std::shared_ptr<PixGamepadAnalogStick>& stick) const;
    double anyMovedYAxis(const std::shared_ptr<PixGamepadAnalogStick>& stick) const;

    void update() override;
    void reset() override;
    void onFocusLost() override;
    void onFocus() override;
    void destroy() override;

    void onDeviceAdded(displaykit::GameInputEvent& event);
    void onDeviceRemoved(displaykit::GameInputEvent& event);
    // Binds the device to the gamepad of its position in the service's list.
    void addGamepad(const std::shared_ptr<displaykit::GameInputDevice>& device);
    // Removes every gamepad bound to the device.
    void removeGamepad(const std::shared_ptr<displaykit::GameInputDevice>& device);
    // The device's position in the service's list, -1 when null or not listed.
    int findGamepadIndex(const std::shared_ptr<displaykit::GameInputDevice>& device) const;
    // The gamepad of that id, created (and listed) when there is none.
    std::shared_ptr<PixGamepad> createByID(int id, std::optional<PixGamepadModel> model = std::nullopt);
    // Takes the gamepad of that id out of both lists, tells the listeners and destroys it.
    void removeByID(int id);
    // The model guessed from a device name (UNKNOWN for null or unknown names).
    static PixGamepadModel getModelFromDeviceName(const std::optional<std::string>& name);

private:
    template <class F>
    void eachGamepad(F f) const;
    // The service init listened to. The static may be gone or replaced by the
    // time the manager goes (at exit statics end in any order), so the
    // listeners are taken off this one, and only while it still lives.
    std::weak_ptr<displaykit::GameInput> listened_;
    uint64_t addedToken_ = 0;
    uint64_t removedToken_ = 0;
    void stopListening();
};
