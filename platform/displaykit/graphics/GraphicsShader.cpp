/*
 * Supplies the default GLSL for shader fills and hands either it or the caller's own source to the
 * base Shader.
 */
#include "displaykit/graphics/GraphicsShader.h"

namespace displaykit {

namespace {

// Passes the multiplier and offset on only when the colour transform is enabled, and 1 and 0
// otherwise. Offsets arrive on a 0–255 scale, so 51 becomes 0.2.
const char* const kVertex = R"(attribute float displaykit_Alpha;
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
}
)";

// Texels are premultiplied, so the colour is divided by alpha before the transform and multiplied
// again after it: 0.25 at alpha 0.5 is transformed as 0.5. The early exit for zero alpha avoids a
// division by zero and keeps such texels transparent even with an alpha offset.
const char* const kFragment = R"(varying float displaykit_Alphav;
varying vec4 displaykit_ColorMultiplierv;
varying vec4 displaykit_ColorOffsetv;
varying vec2 displaykit_TextureCoordv;
uniform bool displaykit_HasColorTransform;
uniform vec2 displaykit_TextureSize;
uniform sampler2D bitmap;

void main(void) {
    vec4 color = texture2D(bitmap, displaykit_TextureCoordv);
    if (color.a == 0.0) {
        gl_FragColor = vec4(0.0);
    } else if (displaykit_HasColorTransform) {
        color = vec4(color.rgb / color.a, color.a);
        color = clamp(displaykit_ColorOffsetv + color * displaykit_ColorMultiplierv, 0.0, 1.0);
        if (color.a > 0.0) {
            gl_FragColor = vec4(color.rgb * color.a * displaykit_Alphav, color.a * displaykit_Alphav);
        } else {
            gl_FragColor = vec4(0.0);
        }
    } else {
        gl_FragColor = color * displaykit_Alphav;
    }
}
)";

}  // namespace

// Each source falls back on its own, so a caller may replace just the fragment shader; its
// varyings must then match the default vertex shader. initParameters runs after the base has
// received both sources.
GraphicsShader::GraphicsShader(const std::string& vertexSource, const std::string& fragmentSource)
    : Shader(vertexSource.empty() ? kVertex : vertexSource,
             fragmentSource.empty() ? kFragment : fragmentSource) {
    initParameters();
}

GraphicsShader::~GraphicsShader() = default;

const std::string& GraphicsShader::defaultVertexSource() {
    static const std::string s = kVertex;
    return s;
}

const std::string& GraphicsShader::defaultFragmentSource() {
    static const std::string s = kFragment;
    return s;
}

}  // namespace displaykit
