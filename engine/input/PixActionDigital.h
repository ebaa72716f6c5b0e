// An on/off input action, bound to keys, mouse buttons, the wheel, gamepad
// controls or any IPixInput object; it may call a function each time its check
// answers true.
#pragma once
#include <memory>
#include <string>

#include "IPixInput.h"
#include "PixAction.h"
#include "PixCallback.h"
#include "PixInputDeviceID.h"
#include "PixInputStatus.h"

class PixActionInputDigital;

class PixActionDigital : public PixAction {
    PIX_CLASS(PixActionDigital)
public:
    using Callback = PixCallback<void(std::shared_ptr<PixActionDigital>)>;

    // Called with the action whenever check answers true.
    Callback callback;

    explicit PixActionDigital(const std::string& name = "", Callback callback = nullptr)
        : PixAction(PixInputType::DIGITAL, name), callback(std::move(callback)) {}

    PixActionDigital& add(const std::shared_ptr<PixActionInputDigital>& input);
    PixActionDigital& addKey(int key, PixInputStatus trigger);
    // Button id: -1 left, -2 middle, -3 right.
    PixActionDigital& addMouse(int button, PixInputStatus trigger);
    PixActionDigital& addMouseWheel(bool positive, PixInputStatus trigger);
    PixActionDigital& addGamepad(int inputID, PixInputStatus trigger,
                                 int gamepadID = PixInputDeviceID::FIRST_ACTIVE);
    PixActionDigital& addInput(const std::shared_ptr<IPixInput>& input, PixInputStatus trigger);

    bool check() override;
    void destroy() override;
};
