// The gamepad input manager (PixG::gamepads): owns the connected gamepads,
// gives each a small id, keeps them by id and in creation order, answers
// questions about all gamepads at once and tells listeners about connections.
//
// No game-input service is attached in this build, so no device ever arrives
// by itself; gamepads exist only when code creates them with createByID.
#pragma once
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

    PixGamepadManager();
    ~PixGamepadManager() override;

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

    // The gamepad of that id, created (and listed) when there is none.
    std::shared_ptr<PixGamepad> createByID(int id, std::optional<PixGamepadModel> model = std::nullopt);
    // Takes the gamepad of that id out of both lists, tells the listeners and destroys it.
    void removeByID(int id);
    // The model guessed from a device name (UNKNOWN for null or unknown names).
    static PixGamepadModel getModelFromDeviceName(const std::optional<std::string>& name);

private:
    template <class F>
    void eachGamepad(F f) const;
};
