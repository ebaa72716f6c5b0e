// The size limits a layout element puts on its widget: minimum and maximum
// width and height. A maximum without a limit is positive infinity, a
// minimum without one 0.
#pragma once
#include <limits>

struct SizeBounds {
    double min_width = 0;
    double min_height = 0;
    double max_width = std::numeric_limits<double>::infinity();
    double max_height = std::numeric_limits<double>::infinity();
};
