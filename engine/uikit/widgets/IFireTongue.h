// The kit's localisation interface: text of a flag in a context, the font
// name and size to use instead of a given one, and the current locale. The
// game may give a UI state one; none is part of the engine.
#pragma once
#include <string>

class IFireTongue {
public:
    virtual ~IFireTongue() = default;
    virtual std::string get(const std::string& flag, const std::string& context = "data",
                            bool safe = true) = 0;
    virtual std::string getFont(const std::string& font) = 0;
    virtual int getFontSize(const std::string& font, int size) = 0;
    virtual std::string get_locale() const = 0;
};
