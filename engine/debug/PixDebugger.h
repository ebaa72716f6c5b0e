// The debugger overlay: the display-kit sprite that holds the debugger's
// windows. This build puts nothing in it; the interaction layer tells the
// debugger's own display objects apart by this class.
#pragma once
#include "displaykit/Sprite.h"

class PixDebugger : public displaykit::Sprite {
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.PixDebugger";

    PixDebugger() = default;
};
