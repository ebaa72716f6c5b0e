// The input managers (PixG::inputs), updated once per step before the sound,
// the plugins, the state and the cameras, and told about focus changes and
// state switches. After start-up: the keyboard, the mouse, the touch manager
// and the gamepad manager, in that order.
#pragma once
#include <memory>
#include <vector>

#include "IPixInputManager.h"
#include "PixReflectable.h"

class InputFrontEnd : public PixReflectable {
    PIX_CLASS(InputFrontEnd)
public:
    // The input managers in update order; entries are never null.
    std::vector<std::shared_ptr<IPixInputManager>> list;
    // Reset every input manager on each state switch.
    bool resetOnStateSwitch = true;

    InputFrontEnd() = default;

    // Appends the manager unless one of the same class name is listed (then
    // returns it unlisted, with a trace). Returns the manager.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> input) {
        addInput(input);
        return input;
    }
    // Puts newInput in oldInput's place; null when oldInput is not listed.
    template <class T>
    std::shared_ptr<T> replace(const std::shared_ptr<IPixInputManager>& oldInput,
                               std::shared_ptr<T> newInput) {
        return replaceInput(oldInput, newInput) ? newInput : nullptr;
    }

    void reset();
    void update();
    void onFocus();
    void onFocusLost();
    void onStateSwitch();
    void destroy();

private:
    void addInput(const std::shared_ptr<IPixInputManager>& input);
    bool replaceInput(const std::shared_ptr<IPixInputManager>& oldInput,
                      const std::shared_ptr<IPixInputManager>& newInput);
};
