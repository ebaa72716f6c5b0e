// Sampling of a shader's bitmap input: LINEAR (4) or NEAREST (5); the
// anisotropic values sample as LINEAR.
#pragma once

namespace displaykit {

enum class TextureFilter {
    ANISOTROPIC16X = 0,
    ANISOTROPIC2X = 1,
    ANISOTROPIC4X = 2,
    ANISOTROPIC8X = 3,
    LINEAR = 4,
    NEAREST = 5
};

enum class TextureWrap { CLAMP, CLAMP_U_REPEAT_V, REPEAT, REPEAT_U_CLAMP_V };

enum class MipFilter { MIPLINEAR, MIPNEAREST, MIPNONE };

}  // namespace displaykit
