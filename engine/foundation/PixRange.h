// A start-end pair with an active flag, such as the character range of a text format.
#pragma once
#include <optional>
#include <string>

#include "LabelValuePair.h"
#include "PixStringUtil.h"

template <class T>
class PixRange {
public:
    T start;
    T end;
    // Only stored and read by the range's holder.
    bool active = true;

    explicit PixRange(T start, std::optional<T> end = std::nullopt) : start(start), end(end ? *end : start) {}

    // As the constructor, leaving active as it is.
    PixRange& set(T start, std::optional<T> end = std::nullopt) {
        this->start = start;
        this->end = end ? *end : start;
        return *this;
    }

    bool equals(const PixRange& other) const { return start == other.start && end == other.end; }

    // "(start: 3 | end: 7)"
    std::string toString() const {
        return PixStringUtil::getDebugString(
            {LabelValuePair::weak("start", Dynamic(start)), LabelValuePair::weak("end", Dynamic(end))});
    }
};
