// The game's side of the engine debugger (PixG::debugger). The debugger's
// windows are not part of this build: the settings are kept, the window
// operations do nothing. precision is read by the debug strings.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "PixDebuggerLayout.h"
#include "PixReflectable.h"
#include "PixSignal.h"

class PixSystemButton;
class TrackerProfile;

namespace displaykit {
class BitmapData;
}

class DebuggerFrontEnd : public PixReflectable {
    PIX_CLASS(DebuggerFrontEnd)
public:
    // Decimals to which debug strings round floating-point values.
    int precision = 3;
    // F2, GRAVEACCENT, BACKSLASH.
    std::vector<int> toggleKeys;
    bool drawDebug = false;
    PixSignal0 drawDebugChanged;
    PixSignal0 visibilityChanged;
    bool visible = false;

    DebuggerFrontEnd() = default;
    void init();

    bool set_drawDebug(bool value);
    bool set_visible(bool value);
    std::shared_ptr<PixSystemButton> addButton(int alignment, std::shared_ptr<displaykit::BitmapData> icon,
                                               std::function<void()> upHandler, bool toggleMode = false,
                                               bool updateLayout = false);
    void removeButton(std::shared_ptr<PixSystemButton> button, bool updateLayout = true);
    // Returns no window.
    std::shared_ptr<PixReflectable> track(const Dynamic& object, const std::string& windowTitle = "");
    void setLayout(PixDebuggerLayout layout);
    void resetLayout();
    void addTrackerProfile(std::shared_ptr<TrackerProfile> profile);
};
