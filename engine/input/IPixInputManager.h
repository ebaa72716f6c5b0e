// The interface of every input manager (keyboard, mouse, touch, gamepads,
// actions): the input front end updates, resets and tells them about focus
// changes through it, in the slot order destroy, reset, update, onFocus,
// onFocusLost.
#pragma once
#include "IPixDestroyable.h"

class IPixInputManager : public IPixDestroyable {
    PIX_INTERFACE(IPixInputManager)
public:
    ~IPixInputManager() override = default;
    void destroy() override = 0;
    virtual void reset() = 0;
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
};
