// Character and paragraph formatting of a TextField. Every member is optional:
// an unset member differs from 0 or false and, when the format is applied to a
// span, leaves that attribute of the span as it was.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace displaykit {

// Paragraph alignment codes.
struct TextFormatAlign {
    static constexpr int CENTER = 0;
    static constexpr int END = 1;
    static constexpr int JUSTIFY = 2;
    static constexpr int LEFT = 3;
    static constexpr int RIGHT = 4;
    static constexpr int START = 5;
};

class TextFormat {
public:
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;  // 0xRRGGBB; higher bits are kept but not drawn
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<int> align;  // a TextFormatAlign code
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    std::optional<bool> kerning;
    std::optional<double> blockIndent;
    std::optional<bool> bullet;

    TextFormat() = default;
    TextFormat(std::optional<std::string> font_, std::optional<double> size_ = std::nullopt,
               std::optional<uint32_t> color_ = std::nullopt, std::optional<bool> bold_ = std::nullopt,
               std::optional<bool> italic_ = std::nullopt, std::optional<bool> underline_ = std::nullopt,
               std::optional<std::string> url_ = std::nullopt,
               std::optional<std::string> target_ = std::nullopt, std::optional<int> align_ = std::nullopt,
               std::optional<double> leftMargin_ = std::nullopt,
               std::optional<double> rightMargin_ = std::nullopt,
               std::optional<double> indent_ = std::nullopt, std::optional<double> leading_ = std::nullopt)
        : font(std::move(font_)),
          size(size_),
          color(color_),
          bold(bold_),
          italic(italic_),
          underline(underline_),
          url(std::move(url_)),
          target(std::move(target_)),
          align(align_),
          leftMargin(leftMargin_),
          rightMargin(rightMargin_),
          indent(indent_),
          leading(leading_) {}

    // Copies every member that `other` has set.
    void merge(const TextFormat& other);
    // Members equal in both keep their value; members that differ become unset
    // (the format of a span whose characters disagree).
    void intersect(const TextFormat& other);
    bool operator==(const TextFormat& o) const;
};

// How a TextField's size follows its text.
struct TextFieldAutoSize {
    static constexpr const char* CENTER = "center";
    static constexpr const char* LEFT = "left";
    static constexpr const char* NONE = "none";
    static constexpr const char* RIGHT = "right";
};

}  // namespace displaykit
