// How a UI bar builds its graphics: every field optional, a missing one
// taking the bar's default. borderColor's presence switches the border on,
// filledColor's makes a coloured bar, filledColors' a gradient bar, and a
// filledImgSrc other than "" an image bar.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "PixColor.h"

struct PixUIBarStyle {
    using Ptr = std::shared_ptr<PixUIBarStyle>;

    std::optional<PixColor> borderColor;
    std::optional<PixColor> emptyColor;
    std::optional<PixColor> filledColor;
    std::optional<std::vector<PixColor>> filledColors;
    std::optional<std::vector<PixColor>> emptyColors;
    std::optional<int> chunkSize;
    std::optional<int> gradRotation;
    std::optional<std::string> emptyImgSrc;
    std::optional<std::string> filledImgSrc;

    // The style as a record of its present fields, and back (null for null).
    Dynamic toRecord() const;
    static Ptr fromRecord(const Dynamic& record);
};
