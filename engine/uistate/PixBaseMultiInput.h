// One binding of a cursor command: a main control, optionally qualified by
// combination controls (at least one held with it) and forbidden controls
// (none held). The concrete kinds answer from the keyboard or one gamepad;
// nothing is stored between steps, every answer is computed when asked.
#pragma once
#include <optional>
#include <vector>

#include "IPixDestroyable.h"
#include "PixReflectable.h"

class PixBaseMultiInput : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixBaseMultiInput)
public:
    using Controls = std::optional<std::vector<int>>;

    // A key code, a logical gamepad id or a stick id, by kind.
    int input = 0;
    // None means no condition; an empty list is a condition nothing meets.
    Controls combos;
    Controls forbiddens;

    bool justPressed();
    bool pressed();
    // Combos are not consulted: letting go of a combo first still counts.
    bool justReleased();
    bool passCombosAndForbiddens(bool combosDesired = true, bool forbiddensDesired = false);
    // Whether other binds the same control; this one's lists need only be
    // contained in the other's.
    bool equals(const std::shared_ptr<PixBaseMultiInput>& other) const;

    void destroy() override;
    virtual bool checkJustPressed();
    virtual bool checkJustReleased();
    virtual bool checkPressed();
    virtual bool checkCombos(bool value);
    virtual bool checkForbiddens(bool value);
};
