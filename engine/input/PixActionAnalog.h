// An analog input action: triggered like a digital one, and reporting the x
// and y values of the input that passed (the last-added one when several do).
#pragma once
#include <memory>
#include <string>

#include "PixAction.h"
#include "PixActionInputAnalog.h"
#include "PixCallback.h"
#include "PixInputDeviceID.h"
#include "PixInputStatus.h"

class PixActionAnalog : public PixAction {
    PIX_CLASS(PixActionAnalog)
public:
    using Callback = PixCallback<void(std::shared_ptr<PixActionAnalog>)>;
    static constexpr int AXIS_EITHER = PixActionInputAnalog::AXIS_EITHER;

    // Called with the action whenever check answers true.
    Callback callback;

    explicit PixActionAnalog(const std::string& name = "", Callback callback = nullptr)
        : PixAction(PixInputType::ANALOG, name), callback(std::move(callback)) {}

    // _x / _y, or 0 when no input supplied them.
    double get_x() const { return _x.value_or(0); }
    double get_y() const { return _y.value_or(0); }

    PixActionAnalog& add(const std::shared_ptr<PixActionInputAnalog>& input);
    PixActionAnalog& addGamepad(int inputID, PixInputStatus trigger, int axis = AXIS_EITHER,
                                int gamepadID = PixInputDeviceID::FIRST_ACTIVE);
    PixActionAnalog& addMouseMotion(PixInputStatus trigger, int axis = AXIS_EITHER, int pixelsPerUnit = 10,
                                    double deadZone = 0.1, bool invertY = false, bool invertX = false);
    PixActionAnalog& addMousePosition(PixInputStatus trigger, int axis = AXIS_EITHER);
    PixActionAnalog& addMouseClickAndDragMotion(int button, PixInputStatus trigger, int axis = AXIS_EITHER,
                                                int pixelsPerUnit = 10, double deadZone = 0.1,
                                                bool invertY = false, bool invertX = false);

    // Clears the values, then checks.
    void update() override;
    bool check() override;
    void destroy() override;
    // The base text, then " x/y:" and the two values ("null" when unset).
    std::string toString() const override;
};
