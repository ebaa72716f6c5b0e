// The UI kit's layout container. Here: its class-level lookups of the
// innermost UI state, the event entry through which widgets report user
// actions to it, and the font functions through which that state's
// localisation interface may replace font names and sizes.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Dynamic.h"

class IFireTongue;
class IPixUIState;
class PixState;

class PixUI {
public:
    // The current state followed through its sub-states to the last one,
    // when that one is a UI state; else null.
    static IPixUIState* getLeafUIState();
    // The innermost UI state's localisation interface, or null.
    static std::shared_ptr<IFireTongue> __getTongue();
    // Hands a widget's event to the innermost UI state's getEvent at once;
    // dropped when that state is no UI state or there is none.
    static void event(const std::string& name, const Dynamic& sender, const Dynamic& data,
                      const Dynamic& params);

    // A font asset path with extension (U::font after the localisation hook).
    static std::string font(const std::string& name, const std::optional<std::string>& style = std::string(),
                            const std::optional<std::string>& extension = std::string(".ttf"));
    static int fontSize(const std::string& name, int size);
    // A font asset path without extension (U::fontStr after the localisation hook).
    static std::string fontStr(const std::string& name,
                               const std::optional<std::string>& style = std::string());
};
