// The system mouse cursor: shown or hidden over the window.
#pragma once

namespace displaykit {

class Mouse {
public:
    static void show();
    static void hide();
    static bool visible();
};

}  // namespace displaykit
