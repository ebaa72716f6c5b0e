// The base of the per-model mappings: translates between a model's raw control
// indices and the logical ids of PixGamepadInputID, labels the logical ids,
// and describes the model's sticks and inverted axes. The base maps nothing.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "PixGamepadAnalogStick.h"
#include "PixGamepadAttachment.h"
#include "PixReflectable.h"

class PixGamepadMapping : public PixReflectable {
    PIX_CLASS(PixGamepadMapping)
public:
    bool supportsMotion = false;
    bool supportsPointer = false;
    // The model's sticks (shared static descriptors), set by initValues.
    std::shared_ptr<PixGamepadAnalogStick> leftStick;
    std::shared_ptr<PixGamepadAnalogStick> rightStick;
    PixGamepadAttachment attachment = PixGamepadAttachment::NONE;

    PixGamepadMapping() = default;
    // The construction: set_attachment (when given), then initValues, both virtual.
    void init(std::optional<PixGamepadAttachment> attachment = std::nullopt);

    virtual void initValues();
    // Raw id to logical id; -1 when the model has none.
    virtual int getID(int rawID);
    // Logical id to raw id; -1 when the model has none.
    virtual int getRawID(int id);
    virtual bool isAxisFlipped(int axisID);
    virtual bool isAxisForMotion(int axisID);
    virtual PixGamepadAttachment set_attachment(PixGamepadAttachment attachment);
    // The display label of a logical id the model maps, or null.
    virtual std::optional<std::string> getInputLabel(int id);

    // leftStick for LEFT_ANALOG_STICK, rightStick for RIGHT_ANALOG_STICK, else null.
    std::shared_ptr<PixGamepadAnalogStick> getAnalogStick(int id) const;
};
