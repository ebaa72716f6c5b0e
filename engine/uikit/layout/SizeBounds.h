// The size limits a layout element puts on its widget: minimum and maximum
// width and height. A maximum without a limit is positive infinity, a
// minimum without one 0.
#pragma once
#include <limits>

#include "PixNumber.h"

struct SizeBounds {
    double min_width = 0;
    double min_height = 0;
    double max_width = std::numeric_limits<double>::infinity();
    double max_height = std::numeric_limits<double>::infinity();

    // The width and height held to the bounds, each truncated; the minimum is
    // tested first.
    void clamp(int& w, int& h) const {
        if (w < min_width)
            w = PixNumber::toInt(min_width);
        else if (max_width < w)
            w = PixNumber::toInt(max_width);
        if (h < min_height)
            h = PixNumber::toInt(min_height);
        else if (max_height < h)
            h = PixNumber::toInt(max_height);
    }
};
