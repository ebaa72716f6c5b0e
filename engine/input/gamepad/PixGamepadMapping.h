// The base of the per-model mappings: translates between a model's raw control
// indices and the logical ids of PixGamepadInputID, labels the logical ids,
// and describes the model's sticks and inverted axes. The base maps nothing.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "Manufacturer.h"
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
    std::optional<Manufacturer> manufacturer;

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

    // One row of a model's table: a raw id and its logical id. A row used
    // one way only is skipped by the other lookup.
    struct Row {
        enum Use : uint8_t { BOTH, RAW_ONLY, ID_ONLY };
        int raw;
        int id;
        Use use = BOTH;
    };
    // One label a model gives a logical id itself.
    struct Label {
        int id;
        const char* text;
    };
    using Rows = std::span<const Row>;
    using Labels = std::initializer_list<Label>;

protected:
    // The logical id of a raw id in a table (rows marked RAW_ONLY are skipped); -1 when none.
    static int idInTable(Rows rows, int rawID);
    // The raw id of a logical id in a table (rows marked ID_ONLY are skipped); -1 when none.
    static int rawInTable(Rows rows, int id);
    // A raw id compared with the directions of the mapping's own sticks, left
    // (up, down, left, right) then right; the matching digital-direction id or -1.
    int stickDirectionID(int rawID) const;
    // The raw direction id of the given sticks for ids 34 to 41 (left stick
    // for 34 to 37, right for 38 to 41); -1 for other ids or a missing stick.
    static int stickDirectionRaw(int id, const PixGamepadAnalogStick* left,
                                 const PixGamepadAnalogStick* right);
    // The model's own label of an id, else the base's.
    std::optional<std::string> labelFrom(Labels labels, int id);
};
