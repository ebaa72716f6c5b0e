// What one registered widget's tooltip shows: its texts, its own placement
// and look, an own hover delay and whether it follows a moving widget. Built
// by the layout loader or by a screen, handed to the tooltip manager, and
// shared with it by reference. Unset keys are empty optionals or nulls.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Anchor.h"
#include "Dynamic.h"
#include "TooltipStyle.h"

class TooltipData {
public:
    using Ptr = std::shared_ptr<TooltipData>;

    std::optional<std::string> title;
    std::optional<std::string> body;
    // Placement against the widget; null means the manager's default anchor.
    Anchor::Ptr anchor;
    TooltipStyle::Ptr style;
    // Own hover delay in seconds; a negative value means none.
    std::optional<double> delay;
    // Bool or number: the tooltip follows its widget while shown.
    Dynamic moving;
    // True once the manager has completed the style from its default style.
    std::optional<bool> init;
};
