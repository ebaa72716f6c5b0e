// The pen of Graphics lines: thickness in local units (0 a hairline), colour and alpha.
#pragma once
#include <cstdint>
#include <string>

namespace displaykit {

struct LineStyle {
    bool active = false;
    double thickness = 0;
    uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;
    bool pixelHinting = false;
    std::string scaleMode = "normal";
    std::string caps = "round";
    std::string joints = "round";
    double miterLimit = 3;
};

}  // namespace displaykit
