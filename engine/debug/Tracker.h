// A watch window for one tracked object. This build gives it nothing beyond
// the watch window.
#pragma once
#include "Watch.h"

class Tracker : public Watch {
    PIX_CLASS(Tracker)
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.watch.Tracker";

    Tracker() = default;
    using Watch::init;
};
