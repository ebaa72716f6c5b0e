// One connected controller: an input record per raw control index, the
// model's mapping between raw and logical ids, the dead-zone rules for analog
// values, the stick-to-direction-button rule, and named state lists (pressed,
// released, ..., analog, motion, pointer) over them. The manager binds it to
// a device of the game-input service, which update polls once per step.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IPixDestroyable.h"
#include "PixGamepadAttachment.h"
#include "PixGamepadDeadZoneMode.h"
#include "PixGamepadModel.h"
#include "PixInputStatus.h"
#include "PixReflectable.h"

class PixGamepadAnalogList;
class PixGamepadAnalogStick;
class PixGamepadButton;
class PixGamepadButtonList;
class PixGamepadManager;
class PixGamepadMapping;
class PixGamepadMotionValueList;
class PixGamepadPointerValueList;
class PixPoint;
namespace displaykit {
class GameInputDevice;
}

class PixGamepad : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixGamepad)
public:
    int id = 0;
    PixGamepadModel model = PixGamepadModel::XINPUT;
    PixGamepadModel detectedModel = PixGamepadModel::XINPUT;
    std::shared_ptr<PixGamepadMapping> mapping;
    bool connected = true;
    PixGamepadAttachment attachment = PixGamepadAttachment::NONE;
    PixGamepadDeadZoneMode deadZoneMode = PixGamepadDeadZoneMode::INDEPENDENT_AXES;
    std::shared_ptr<PixGamepadButtonList> pressed;
    std::shared_ptr<PixGamepadButtonList> released;
    std::shared_ptr<PixGamepadButtonList> justPressed;
    std::shared_ptr<PixGamepadButtonList> justReleased;
    std::shared_ptr<PixGamepadAnalogList> analog;
    std::shared_ptr<PixGamepadMotionValueList> motion;
    std::shared_ptr<PixGamepadPointerValueList> pointer;
    // Six cached axis values; the gamepad itself only writes zeros.
    std::vector<double> axis;
    bool axisActive = false;
    std::weak_ptr<PixGamepadManager> manager;
    double _deadZone = 0.15;
    // The polled device; bound by the manager after construction.
    std::shared_ptr<displaykit::GameInputDevice> _device;
    // Indexed by raw id, created on demand (entries may be null).
    std::vector<std::shared_ptr<PixGamepadButton>> buttons;
    // The four stick axes of the device as last polled, while its controls are
    // carried to other raw ids (translatesControls).
    double _stickControlValues[4] = {0, 0, 0, 0};

    PixGamepad() = default;
    ~PixGamepad() override;
    // A missing model is XINPUT, a missing attachment NONE.
    void init(int ID, const std::shared_ptr<PixGamepadManager>& Manager,
              std::optional<PixGamepadModel> Model = std::nullopt,
              std::optional<PixGamepadAttachment> Attachment = std::nullopt);

    void update();
    void reset();
    // Lets go of every button that is down; each stays up until its control
    // is let go (PixGamepadButton::letGo).
    void onFocusLost();
    void destroy() override;

    std::shared_ptr<PixGamepadButton> getButton(int RawID);
    bool checkStatus(int ID, PixInputStatus Status) const;
    bool checkStatusRaw(int RawID, PixInputStatus Status) const;
    bool anyButton(PixInputStatus state = PixInputStatus::PRESSED) const;
    bool anyInput() const;
    bool checkButtonArrayState(const std::vector<int>* Buttons, PixInputStatus state) const;
    bool checkButtonArrayStateRaw(const std::vector<int>* Buttons, PixInputStatus state) const;
    bool anyPressed(const std::vector<int>& Buttons) const;
    bool anyJustPressed(const std::vector<int>& Buttons) const;
    bool anyJustReleased(const std::vector<int>& Buttons) const;
    bool anyPressedRaw(const std::vector<int>& Buttons) const;
    bool anyJustPressedRaw(const std::vector<int>& Buttons) const;
    bool anyJustReleasedRaw(const std::vector<int>& Buttons) const;
    int firstJustPressedRawID() const;
    int firstJustReleasedRawID() const;
    int firstPressedRawID() const;
    int firstJustPressedID() const;
    int firstJustReleasedID() const;
    int firstPressedID() const;

    double getAxis(int AxisButtonID) const;
    double getAxisRaw(int RawAxisID) const;
    double getXAxis(int AxesButtonID) const;
    double getYAxis(int AxesButtonID) const;
    double getXAxisRaw(const std::shared_ptr<PixGamepadAnalogStick>& Stick) const;
    double getYAxisRaw(const std::shared_ptr<PixGamepadAnalogStick>& Stick) const;
    double getAnalogXAxisValue(const std::shared_ptr<PixGamepadAnalogStick>& stick) const;
    double getAnalogYAxisValue(const std::shared_ptr<PixGamepadAnalogStick>& stick) const;
    double getAnalogAxisValueIndependent(int AxisID) const;
    double getAnalogAxisValueCircular(const std::shared_ptr<PixGamepadAnalogStick>& stick, int AxisID) const;
    double getAxisValue(int AxisID) const;
    // A pooled point holding the stick's x and y; the caller puts it back.
    std::shared_ptr<PixPoint> getAnalogAxes(int AxesButtonID) const;
    double applyAxisFlip(double value, int AxisID) const;
    bool isAxisForAnalogStick(int AxisID) const;
    std::shared_ptr<PixGamepadAnalogStick> getAnalogStickByAxis(int AxisID) const;
    // Presses and releases the stick's direction buttons as the axis value
    // crosses the stick's threshold (values are flipped as the mapping says).
    void handleAxisMove(int Axis, double NewValue, double OldValue);
    void handleAxisMoveSub(const std::shared_ptr<PixGamepadAnalogStick>& stick, int Axis, double Value,
                           double OldValue, double Sign = 1.0);
    std::optional<std::string> getInputLabel(int id) const;

    std::shared_ptr<PixGamepadMapping> createMappingForModel(PixGamepadModel model) const;
    double get_deadZone() const;
    double set_deadZone(double value);
    PixGamepadModel set_model(PixGamepadModel value);
    PixGamepadAttachment set_attachment(PixGamepadAttachment value);
    // The bound device's name; null while no device is bound.
    std::optional<std::string> get_name() const;

    std::string toString() const override;

    // The button at a raw id when the id is inside buttons, else null.
    const PixGamepadButton* buttonAt(int RawID) const;

    // A recognised controller reports its controls in the device's standard
    // layout, which the raw ids of most models follow. The Logitech, Wii
    // remote and Mayflash tables number their controls otherwise: on such a
    // device those models get every control at the raw id their mapping gives
    // the control's meaning (its stick axes at the mapping's stick axes).
    // Joysticks the system does not recognise keep their own control numbers.
    bool translatesControls() const;
    // The raw id a control of the bound device feeds: the control's own index
    // unless translated; -1 when the model has nothing there.
    int rawIDForControl(int Control) const;
    // The control of the bound device that a raw axis id reads; -1 for none.
    int controlForRawAxis(int RawAxisID) const;
};
