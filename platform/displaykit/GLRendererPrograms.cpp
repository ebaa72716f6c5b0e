// The GL renderer's programs: its own for bitmaps, fills and lines, and the
// ones it compiles for Shader objects.
#include <algorithm>
#include <string>

#include "displaykit/GLRendererImpl.h"
#include "displaykit/KitError.h"

namespace displaykit {

namespace {

// Alpha, colour transform and the textured flag arrive per vertex instead of as uniforms, so one
// draw can mix bitmaps and plain fills. Colour offsets come in on a 0 to 255 scale and are divided
// here: an offset of 51 becomes 0.2.
const char* const kKitVertex = R"(#version 330 core
in vec2 aPosition;
in vec2 aTexCoord;
in float aAlpha;
in vec4 aColorMultiplier;
in vec4 aColorOffset;
in float aTextured;
uniform mat4 uMatrix;
out vec2 vTexCoord;
out float vAlpha;
out vec4 vColorMultiplier;
out vec4 vColorOffset;
out float vTextured;
void main() {
    vTexCoord = aTexCoord;
    vAlpha = aAlpha;
    vColorMultiplier = aColorMultiplier;
    vColorOffset = aColorOffset / 255.0;
    vTextured = aTextured;
    gl_Position = uMatrix * vec4(aPosition, 0.0, 1.0);
}
)";

// Texels are taken as premultiplied, so the colour transform divides by alpha first and multiplies
// again afterwards. With a red multiplier of 0.5, (0.5, 0, 0, 0.5) becomes (1, 0, 0, 0.5), then
// (0.5, 0, 0, 0.5), and ends as (0.25, 0, 0, 0.5). The early return avoids dividing by zero, and
// means an alpha offset cannot make a fully transparent texel visible. Untextured vertices start
// from opaque white, so their colour comes from the transform alone.
const char* const kKitFragment = R"(#version 330 core
in vec2 vTexCoord;
in float vAlpha;
in vec4 vColorMultiplier;
in vec4 vColorOffset;
in float vTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vTextured > 0.5 ? texture(uTexture, vTexCoord) : vec4(1.0);
    if (color.a <= 0.0) {
        fragColor = vec4(0.0);
        return;
    }
    if (vColorMultiplier != vec4(1.0) || vColorOffset != vec4(0.0)) {
        color = vec4(color.rgb / color.a, color.a);
        color = clamp(color * vColorMultiplier + vColorOffset, 0.0, 1.0);
        color = vec4(color.rgb * color.a, color.a);
    }
    fragColor = color * vAlpha;
}
)";

// The caller owns the returned shader object. On failure the object is deleted before KitError is
// thrown, so nothing is left to release.
GLuint compileShader(GLenum kind, const std::string& source, const std::string& what) {
    GLuint s = glCreateShader(kind);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one character is kept even when the driver reports an empty log. Reading it
        // back through c_str() stops at the first null, which keeps the padding out of the
        // message.
        std::string log(std::max(len, 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw KitError("Could not compile the " + what +
                       (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.c_str());
    }
    return s;
}

}  // namespace

// Needs a current GL context. The program is linked first, so a KitError from it leaves none of
// the later objects created.
void GLRenderer::Impl::init() {
    kitProgram = linkGLProgram(kKitVertex, kKitFragment, "display list");
    const char* names[6] = {"aPosition",        "aTexCoord",    "aAlpha",
                            "aColorMultiplier", "aColorOffset", "aTextured"};
    // The order of names fixes what each kitAttr index means, from 0 for position to 5 for the
    // textured flag.
    for (int i = 0; i < 6; ++i) kitAttr[i] = glGetAttribLocation(kitProgram, names[i]);
    kitMatrix = glGetUniformLocation(kitProgram, "uMatrix");
    kitTexture = glGetUniformLocation(kitProgram, "uTexture");
    glGenVertexArrays(1, &vao);
    vertexStream.create();
    indexStream.create();
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    uint32_t white = 0xFFFFFFFF;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // The default minifying filter expects mipmaps. With only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Needs the context that owns these objects to be current. The framebuffer and fence are not made
// by init(), hence their own checks.
void GLRenderer::Impl::shutdown() {
    if (kitProgram) glDeleteProgram(kitProgram);
    vertexStream.destroy();
    indexStream.destroy();
    if (vao) glDeleteVertexArrays(1, &vao);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (frameFence) glDeleteSync(frameFence);
}

// The program is cached in the shader's own slot and rebuilt when the renderer's generation or the
// shader's version has moved on. The slot keeps ownership, so callers must not delete the result.
GLProgram* GLRenderer::Impl::programFor(Shader& shader) {
    std::shared_ptr<GLProgram>& slot = shader.programSlot();
    if (slot && slot->generation == generation && slot->shaderVersion == shader.version()) return slot.get();
    auto p = std::make_shared<GLProgram>();
    p->id = linkGLProgram(shader.compiledVertexSource(), shader.compiledFragmentSource(), "custom");
    p->generation = generation;
    p->shaderVersion = shader.version();
    p->aPosition = glGetAttribLocation(p->id, "displaykit_Position");
    p->aTexCoord = glGetAttribLocation(p->id, "displaykit_TextureCoord");
    p->aAlpha = glGetAttribLocation(p->id, "displaykit_Alpha");
    p->aColorMultiplier = glGetAttribLocation(p->id, "displaykit_ColorMultiplier");
    p->aColorOffset = glGetAttribLocation(p->id, "displaykit_ColorOffset");
    p->uMatrix = glGetUniformLocation(p->id, "displaykit_Matrix");
    p->uHasColorTransform = glGetUniformLocation(p->id, "displaykit_HasColorTransform");
    p->uTextureSize = glGetUniformLocation(p->id, "displaykit_TextureSize");
    int offset = kStandardFloats;
    for (auto& param : shader.parameters()) {
        GLProgram::Param pp{param->index, -1, param->components(), 0, param->isAttribute, param->type};
        if (param->isAttribute) {
            pp.location = glGetAttribLocation(p->id, param->name.c_str());
            if (pp.components > 4) pp.location = -1;  // matrix attributes are not supported
            // Custom attributes are packed after the standard floats in parameter order: sizes 2
            // and 3 get offsets kStandardFloats and kStandardFloats + 2, and customFloats ends as
            // 5. An attribute without a location still takes up its floats.
            pp.offset = offset;
            offset += pp.components;
        } else {
            pp.location = glGetUniformLocation(p->id, param->name.c_str());
        }
        p->params.push_back(pp);
    }
    p->customFloats = offset - kStandardFloats;
    for (auto& in : shader.inputs()) p->samplers.push_back(glGetUniformLocation(p->id, in->name.c_str()));
    // Stored only once complete: if linking throws, the slot is unchanged and the next call tries
    // again.
    slot = p;
    return slot.get();
}

GLuint linkGLProgram(const std::string& vertex, const std::string& fragment, const std::string& what) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertex, what);
    GLuint fs = 0;
    try {
        fs = compileShader(GL_FRAGMENT_SHADER, fragment, what);
    } catch (...) {
        // The vertex shader already exists when the fragment shader fails to compile, so it is
        // released before the error passes on.
        glDeleteShader(vs);
        throw;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(std::max(len, 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        glDeleteProgram(p);
        throw KitError("Could not link the " + what + " shader: " + log.c_str());
    }
    return p;
}

}  // namespace displaykit
