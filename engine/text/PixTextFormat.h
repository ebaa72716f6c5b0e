// A format that restyles a span of a text: the span's text attributes (only
// colour, bold and italic are set here; unset members leave the text as it is)
// and the colour of the span's border passes.
#pragma once
#include <memory>
#include <optional>

#include "PixColor.h"
#include "displaykit/text/TextFormat.h"

class PixTextFormat {
public:
    using Ptr = std::shared_ptr<PixTextFormat>;

    // Only its low 24 bits reach the text.
    PixColor borderColor = 0;
    displaykit::TextFormat format;

    explicit PixTextFormat(std::optional<PixColor> fontColor = std::nullopt,
                           std::optional<bool> bold = std::nullopt, std::optional<bool> italic = std::nullopt,
                           std::optional<PixColor> borderColor = std::nullopt);
};

// A format tied to the marker string that encloses its spans in a markup text.
class PixTextFormatMarkerPair {
public:
    using Ptr = std::shared_ptr<PixTextFormatMarkerPair>;

    PixTextFormat::Ptr format;
    std::optional<std::string> marker;

    PixTextFormatMarkerPair(PixTextFormat::Ptr format, std::optional<std::string> marker)
        : format(std::move(format)), marker(std::move(marker)) {}
};
