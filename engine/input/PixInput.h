// The state record of one digital control: its owner presses and releases it
// from device events and updates it once per step, so a change is visible to
// exactly one step of game logic.
#pragma once

#include "IPixInput.h"
#include "PixInputStatus.h"
#include "PixReflectable.h"

class PixInput : public PixReflectable, public IPixInput {
    PIX_CLASS(PixInput)
public:
    int ID = 0;
    PixInputStatus current = PixInputStatus::RELEASED;
    PixInputStatus last = PixInputStatus::RELEASED;

    PixInput() = default;
    explicit PixInput(int id) : ID(id) {}
    // Two-phase form used by make<PixInput>(id).
    void init(int id) { ID = id; }

    void press();
    void release();
    virtual void update();
    void reset();
    bool hasState(PixInputStatus state) const;

    bool get_justReleased() const override;
    bool get_released() const override;
    bool get_pressed() const override;
    bool get_justPressed() const override;
};
