/*
 * Holds the GLSL for quad batches and ties its inputs to the shader's parameter pointers. The
 * vertex stage settles alpha, multipliers and offsets, and the fragment stage applies them to the
 * sampled texel. Construction and readParameters() both put defaults in place of empty sources
 * before bindParameters() looks the inputs up by name.
 */
#include "PixGraphicsShader.h"

namespace {

// The batch alpha multiplies the kit's: 0.5 and 0.5 give 0.25. The batch colour transform replaces
// the kit's instead of combining with it, and an offset of 51 becomes 0.2. The varyings must match
// those declared in the fragment header.
const char* const kVertexSource = R"(attribute float displaykit_Alpha;
attribute vec4 displaykit_ColorMultiplier;
attribute vec4 displaykit_ColorOffset;
attribute vec4 displaykit_Position;
attribute vec2 displaykit_TextureCoord;
varying float displaykit_Alphav;
varying vec4 displaykit_ColorMultiplierv;
varying vec4 displaykit_ColorOffsetv;
varying vec2 displaykit_TextureCoordv;
uniform mat4 displaykit_Matrix;
uniform bool displaykit_HasColorTransform;
uniform vec2 displaykit_TextureSize;

attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;

void main(void) {
    displaykit_Alphav = displaykit_Alpha;
    displaykit_TextureCoordv = displaykit_TextureCoord;
    displaykit_ColorMultiplierv = vec4(1.0);
    displaykit_ColorOffsetv = vec4(0.0);
    if (displaykit_HasColorTransform) {
        displaykit_ColorMultiplierv = displaykit_ColorMultiplier;
        displaykit_ColorOffsetv = displaykit_ColorOffset / 255.0;
    }
    gl_Position = displaykit_Matrix * displaykit_Position;

    displaykit_Alphav = displaykit_Alpha * alpha;
    if (hasColorTransform) {
        displaykit_ColorOffsetv = colorOffset / 255.0;
        displaykit_ColorMultiplierv = colorMultiplier;
    }
}
)";

// The sample is premultiplied colour: offsets act on the straight colour,
// alpha scales the premultiplied result, and a transparent texel stays
// transparent whatever the offsets.
const char* const kFragmentHeader = R"(varying float displaykit_Alphav;
varying vec4 displaykit_ColorMultiplierv;
varying vec4 displaykit_ColorOffsetv;
varying vec2 displaykit_TextureCoordv;
uniform bool displaykit_HasColorTransform;
uniform vec2 displaykit_TextureSize;
uniform sampler2D bitmap;
uniform bool hasColorTransform;
uniform bool hasTransform;

vec4 pix_texture2D(sampler2D image, vec2 coord) {
    vec4 color = texture2D(image, coord);
    if (!hasTransform) {
        return color;
    }
    if (color.a == 0.0) {
        return vec4(0.0, 0.0, 0.0, 0.0);
    }
    if (!hasColorTransform) {
        return color * displaykit_Alphav;
    }
    color = vec4(color.rgb / color.a, color.a);
    mat4 multiplier = mat4(0.0);
    multiplier[0][0] = displaykit_ColorMultiplierv.x;
    multiplier[1][1] = displaykit_ColorMultiplierv.y;
    multiplier[2][2] = displaykit_ColorMultiplierv.z;
    multiplier[3][3] = displaykit_ColorMultiplierv.w;
    color = clamp(displaykit_ColorOffsetv + (color * multiplier), 0.0, 1.0);
    if (color.a > 0.0) {
        return vec4(color.rgb * color.a * displaykit_Alphav, color.a * displaykit_Alphav);
    }
    return vec4(0.0, 0.0, 0.0, 0.0);
}
)";

const char* const kFragmentMain = R"(
void main(void) {
    gl_FragColor = pix_texture2D(bitmap, displaykit_TextureCoordv);
}
)";

}  // namespace

// Empty sources are replaced before the base receives them; binding waits for the body, when the
// base exists.
PixGraphicsShader::PixGraphicsShader(const std::string& fragmentSource, const std::string& vertexSource)
    : displaykit::GraphicsShader(vertexSource.empty() ? defaultVertexSource() : vertexSource,
                                 fragmentSource.empty() ? defaultFragmentSource() : fragmentSource) {
    bindParameters();
}

PixGraphicsShader::~PixGraphicsShader() = default;

// The order matters: sources first, then the base's parameters, then the pointers, which would
// otherwise still refer to the earlier parameters.
void PixGraphicsShader::readParameters() {
    if (glFragmentSource.empty()) glFragmentSource = defaultFragmentSource();
    if (glVertexSource.empty()) glVertexSource = defaultVertexSource();
    initParameters();
    bindParameters();
}

// These names must match the declarations in the GLSL, so a rename has to be made in both places.
void PixGraphicsShader::bindParameters() {
    alpha = paramPtr("alpha");
    colorMultiplier = paramPtr("colorMultiplier");
    colorOffset = paramPtr("colorOffset");
    hasColorTransform = paramPtr("hasColorTransform");
    hasTransform = paramPtr("hasTransform");
}

const std::string& PixGraphicsShader::defaultVertexSource() {
    static const std::string s = kVertexSource;
    return s;
}

// Ends without a main(), which a derived source has to add. With both switches on, multipliers and
// vertex alpha at 1 and a red offset of 51, a texel (0.25, 0, 0, 0.5) has straight red 0.5,
// becomes 0.7, and leaves as 0.35 with alpha 0.5.
const std::string& PixGraphicsShader::defaultFragmentHeader() {
    static const std::string s = kFragmentHeader;
    return s;
}

const std::string& PixGraphicsShader::defaultFragmentSource() {
    // The header comes first because GLSL needs pix_texture2D declared before main() calls it.
    static const std::string s = std::string(kFragmentHeader) + kFragmentMain;
    return s;
}
