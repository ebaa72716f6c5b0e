// A debugger window that follows values of running objects. This build gives
// it nothing beyond the window base.
#pragma once
#include "Window.h"

class Watch : public Window {
    PIX_CLASS(Watch)
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.watch.Watch";

    Watch() = default;
    using Window::init;
};
