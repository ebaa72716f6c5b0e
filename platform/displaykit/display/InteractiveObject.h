// A display object that can take mouse and keyboard input.
#pragma once
#include "displaykit/display/DisplayObject.h"

namespace displaykit {

class InteractiveObject : public DisplayObject {
public:
    bool mouseEnabled = true;
    bool doubleClickEnabled = false;
    bool tabEnabled = false;
    int tabIndex = -1;
};

}  // namespace displaykit
