// Channel flags for `BitmapData::copyChannel`.
#pragma once

namespace displaykit {

struct BitmapDataChannel {
    static constexpr int RED = 1;
    static constexpr int GREEN = 2;
    static constexpr int BLUE = 4;
    static constexpr int ALPHA = 8;
};

}  // namespace displaykit
