// The debugger's tooltips: every overlay made by add lives in one container
// sprite, which a debugger host hands over with init.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "PixReflectable.h"

class TooltipOverlay;

namespace displaykit {
class DisplayObject;
class Sprite;
}  // namespace displaykit

class Tooltip {
    PIX_STATICS(Tooltip)
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.Tooltip";

    Tooltip() = delete;

    static std::vector<std::shared_ptr<TooltipOverlay>> _tooltips;
    static std::shared_ptr<displaykit::Sprite> _container;

    static void init(std::shared_ptr<displaykit::Sprite> container);
    // Throws PixError when init has not given a container.
    static std::shared_ptr<TooltipOverlay> add(std::shared_ptr<displaykit::Sprite> target,
                                               const std::string& text);
    // Destroys the first overlay made for the target; false when there is none.
    static bool remove(const std::shared_ptr<displaykit::Sprite>& target);
};
