/*
 * Spells a scheme as text; toString adds Duo's argument and leaves the rest to name.
 */
#include "KeyboardScheme.h"

std::string KeyboardScheme::name() const {
    switch (tag_) {
        case Tag::Solo:
            return "Solo";
        case Tag::Duo:
            return "Duo";
        case Tag::None:
            return "None";
        case Tag::Custom:
            return "Custom";
    }
    // Reached only for a tag outside the four enumerators.
    return "None";
}

std::string KeyboardScheme::toString() const {
    if (tag_ == Tag::Duo) return std::string("Duo(") + (first_ ? "true" : "false") + ")";
    return name();
}
