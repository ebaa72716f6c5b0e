/*
 * Joins the engine shader's default fragment header to the wiggle code and exposes its five
 * uniforms as parameters. The constructor passes the joined text and the default vertex source to
 * the base class, then looks up each uniform by the name it has in the GLSL text, so renaming a
 * uniform means changing both places.
 */
#include "WiggleShader.h"

namespace {
// DREAMY and WAVY move pt itself and leave x and y at zero, while the other kinds keep pt and add
// x and y at the end. In FLAG both sines therefore read the unmoved pt.
const char* const kWiggle = R"(
uniform float uTime;

const int EFFECT_TYPE_DREAMY = 0;
const int EFFECT_TYPE_WAVY = 1;
const int EFFECT_TYPE_HEAT_WAVE_HORIZONTAL = 2;
const int EFFECT_TYPE_HEAT_WAVE_VERTICAL = 3;
const int EFFECT_TYPE_FLAG = 4;

uniform int effectType;
uniform float uSpeed;
uniform float uFrequency;
uniform float uWaveAmplitude;

vec2 sineWave(vec2 pt) {
    float x = 0.0;
    float y = 0.0;
    if (effectType == EFFECT_TYPE_DREAMY) {
        float offsetX = sin(pt.y * uFrequency + uTime * uSpeed) * uWaveAmplitude;
        pt.x += offsetX;
    } else if (effectType == EFFECT_TYPE_WAVY) {
        float offsetY = sin(pt.x * uFrequency + uTime * uSpeed) * uWaveAmplitude;
        pt.y += offsetY;
    } else if (effectType == EFFECT_TYPE_HEAT_WAVE_HORIZONTAL) {
        x = sin(pt.x * uFrequency + uTime * uSpeed) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_HEAT_WAVE_VERTICAL) {
        y = sin(pt.y * uFrequency + uTime * uSpeed) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_FLAG) {
        y = sin(pt.y * uFrequency + 10.0 * pt.x + uTime * uSpeed) * uWaveAmplitude;
        x = sin(pt.x * uFrequency + 5.0 * pt.y + uTime * uSpeed) * uWaveAmplitude;
    }
    return vec2(pt.x + x, pt.y + y);
}

void main(void) {
    vec2 uv = sineWave(displaykit_TextureCoordv);
    gl_FragColor = texture2D(bitmap, uv);
}
)";
}  // namespace

const std::string& WiggleShader::fragmentSource() {
    // Built on the first call rather than at program start, then shared by later shaders.
    static const std::string s = PixGraphicsShader::defaultFragmentHeader() + kWiggle;
    return s;
}

WiggleShader::WiggleShader() : PixGraphicsShader(fragmentSource(), PixGraphicsShader::defaultVertexSource()) {
    uTime = paramPtr("uTime");
    effectType = paramPtr("effectType");
    uSpeed = paramPtr("uSpeed");
    uFrequency = paramPtr("uFrequency");
    uWaveAmplitude = paramPtr("uWaveAmplitude");
}
