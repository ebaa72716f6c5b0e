// The four horizontal alignments of a text by name, and their conversion to and
// from the display kit's alignment codes. Any string is accepted as a name.
#pragma once
#include <optional>
#include <string>

using PixTextAlignValue = std::optional<std::string>;

class PixTextAlign {
public:
    PixTextAlign() = delete;

    static const std::string LEFT;
    static const std::string CENTER;
    static const std::string RIGHT;
    static const std::string JUSTIFY;

    // "center" 0, "justify" 2, "left" 3, "right" 4; none or any other name 3.
    static int toDisplayKit(const PixTextAlignValue& align);
    // 0 "center", 2 "justify", 4 "right"; everything else "left".
    static std::string fromDisplayKit(std::optional<int> align);
};
