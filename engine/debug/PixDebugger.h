// The debugger overlay: the display-kit sprite that holds the debugger's
// windows. This build puts nothing in it; the interaction layer tells the
// debugger's own display objects apart by this class.
#pragma once
#include "PixReflectable.h"
#include "displaykit/display/Sprite.h"

class PixDebugger : public displaykit::Sprite, public PixReflectable {
    PIX_CLASS(PixDebugger)
public:
    using PixSharedBase = displaykit::DisplayObject;

    static constexpr const char* CLASS_NAME = "pix.system.debug.PixDebugger";

    PixDebugger() = default;
};
