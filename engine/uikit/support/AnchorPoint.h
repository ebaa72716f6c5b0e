// One axis of an anchor: which side of the destination gives the reference
// coordinate, which side of the placed object is laid against it, and a pixel
// offset added at the end.
#pragma once
#include <memory>
#include <optional>
#include <string>

class AnchorPoint {
public:
    using Ptr = std::shared_ptr<AnchorPoint>;

    double offset = 0;
    // "left", "center", "right" (horizontal) or "top", "center", "bottom"
    // (vertical); none when not given.
    std::optional<std::string> side = std::string("center");
    std::optional<std::string> flush = std::string("center");

    AnchorPoint() = default;
    AnchorPoint(double Offset, std::optional<std::string> Side, std::optional<std::string> Flush)
        : offset(Offset), side(std::move(Side)), flush(std::move(Flush)) {}
};
