// A format applied to the characters [start, end) of a text sprite's text; an
// end of -1 formats the one character at start, start and end -1 the whole text.
#pragma once
#include <memory>

#include "PixRange.h"
#include "PixTextFormat.h"

class PixTextFormatRange {
public:
    using Ptr = std::shared_ptr<PixTextFormatRange>;

    PixRange<int> range;
    PixTextFormat::Ptr format;

    PixTextFormatRange(PixTextFormat::Ptr format, int start, int end)
        : range(start, end), format(std::move(format)) {}
};
