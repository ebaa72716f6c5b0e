// The GL renderer's programs: its own for bitmaps, fills and lines, and the
// ones it compiles for Shader objects.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "displaykit/render/GLRendererImpl.h"
#include "displaykit/KitError.h"

namespace displaykit {

namespace {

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

// Made in four forms, with KIT_TEXTURED and KIT_COLOR_TRANSFORM each 0 or 1:
// a batch that samples no texture, or whose vertices all carry the plain
// colour transform, is drawn by a program without that code, so a software
// rasteriser (which runs both sides of a branch for every pixel) does not pay
// for it. Where a form leaves a part out, the full program would not have
// taken it either, so each form draws the same pixels as the full one.
const char* const kKitFragment = R"(
in vec2 vTexCoord;
in float vAlpha;
in vec4 vColorMultiplier;
in vec4 vColorOffset;
in float vTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#if KIT_TEXTURED
    vec4 color = vTextured > 0.5 ? texture(uTexture, vTexCoord) : vec4(1.0);
    if (color.a <= 0.0) {
        fragColor = vec4(0.0);
        return;
    }
#else
    vec4 color = vec4(1.0);
#endif
#if KIT_COLOR_TRANSFORM
    if (vColorMultiplier != vec4(1.0) || vColorOffset != vec4(0.0)) {
        color = vec4(color.rgb / color.a, color.a);
        color = clamp(color * vColorMultiplier + vColorOffset, 0.0, 1.0);
        color = vec4(color.rgb * color.a, color.a);
    }
#endif
    fragColor = color * vAlpha;
}
)";

// The first declaration "uniform bool <name>;" in a program's source from
// `from` on: where it starts and how long it is, or npos.
std::pair<size_t, size_t> boolUniformDeclaration(const std::string& source, const std::string& name,
                                                 size_t from = 0) {
    auto identifier = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (size_t at = source.find("uniform", from); at != std::string::npos; at = source.find("uniform", at + 1)) {
        if (at > 0 && identifier(source[at - 1])) continue;
        size_t i = at + 7;
        auto word = [&](const std::string& w) {
            size_t start = i;
            while (i < source.size() && space(source[i])) ++i;
            if (i == start || source.compare(i, w.size(), w) != 0) return false;
            i += w.size();
            return i < source.size() && !identifier(source[i]);
        };
        if (!word("bool") || !word(name)) continue;
        while (i < source.size() && space(source[i])) ++i;
        if (i < source.size() && source[i] == ';') return {at, i + 1 - at};
    }
    return {std::string::npos, 0};
}

// The source with the named bool uniforms declared as constants of their
// values (every declaration, so one in a comment leaves none behind).
std::string withFixedBools(std::string source, const std::vector<GLProgram::FixedBool>& fixed, uint32_t bits) {
    for (size_t k = 0; k < fixed.size(); ++k) {
        const std::string constant =
            "const bool " + fixed[k].name + " = " + ((bits >> k) & 1 ? "true;" : "false;");
        for (auto [at, length] = boolUniformDeclaration(source, fixed[k].name); at != std::string::npos;
             std::tie(at, length) = boolUniformDeclaration(source, fixed[k].name, at + constant.size())) {
            source.replace(at, length, constant);
        }
    }
    return source;
}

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
        std::string log(std::max(len, 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw KitError("Could not compile the " + what +
                       (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.c_str());
    }
    return s;
}

}  // namespace

void GLRenderer::Impl::init() {
    const char* names[6] = {"aPosition",        "aTexCoord",    "aAlpha",
                            "aColorMultiplier", "aColorOffset", "aTextured"};
    for (int form = 0; form < 4; ++form) {
        KitProgram& k = kitPrograms[form];
        std::string source = "#version 330 core\n#define KIT_TEXTURED ";
        source += form & kKitTextured ? '1' : '0';
        source += "\n#define KIT_COLOR_TRANSFORM ";
        source += form & kKitColorTransform ? '1' : '0';
        source += kKitFragment;
        k.id = linkGLProgram(kKitVertex, source, "display list");
        for (int i = 0; i < 6; ++i) k.attr[i] = glGetAttribLocation(k.id, names[i]);
        k.matrix = glGetUniformLocation(k.id, "uMatrix");
        k.texture = glGetUniformLocation(k.id, "uTexture");
    }
    glGenVertexArrays(1, &vao);
    vertexStream.create();
    indexStream.create();
    quadIndices.create();
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    uint32_t white = 0xFFFFFFFF;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GLRenderer::Impl::shutdown() {
    for (KitProgram& k : kitPrograms)
        if (k.id) glDeleteProgram(k.id);
    vertexStream.destroy();
    indexStream.destroy();
    quadIndices.destroy();
    if (vao) glDeleteVertexArrays(1, &vao);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (frameFence) glDeleteSync(frameFence);
}

namespace {

// Links the shader's program from these sources and finds the locations of
// what the renderer fills.
std::unique_ptr<GLProgram> makeProgram(const Shader& shader, const std::string& vertex,
                                       const std::string& fragment, uint64_t generation) {
    auto p = std::make_unique<GLProgram>();
    p->id = linkGLProgram(vertex, fragment, "custom");
    p->generation = generation;
    p->aPosition = glGetAttribLocation(p->id, "displaykit_Position");
    p->aTexCoord = glGetAttribLocation(p->id, "displaykit_TextureCoord");
    p->aAlpha = glGetAttribLocation(p->id, "displaykit_Alpha");
    p->aColorMultiplier = glGetAttribLocation(p->id, "displaykit_ColorMultiplier");
    p->aColorOffset = glGetAttribLocation(p->id, "displaykit_ColorOffset");
    p->uMatrix = glGetUniformLocation(p->id, "displaykit_Matrix");
    p->uHasColorTransform = glGetUniformLocation(p->id, "displaykit_HasColorTransform");
    p->uTextureSize = glGetUniformLocation(p->id, "displaykit_TextureSize");
    int offset = GLRenderer::Impl::kStandardFloats;
    for (auto& param : shader.parameters()) {
        GLProgram::Param pp{param->index, -1, param->components(), 0, param->isAttribute, param->type};
        if (param->isAttribute) {
            pp.location = glGetAttribLocation(p->id, param->name.c_str());
            if (pp.components > 4) pp.location = -1;  // matrix attributes are not supported
            pp.offset = offset;
            offset += pp.components;
        } else {
            pp.location = glGetUniformLocation(p->id, param->name.c_str());
        }
        p->params.push_back(pp);
    }
    p->customFloats = offset - GLRenderer::Impl::kStandardFloats;
    for (auto& in : shader.inputs()) p->samplers.push_back(glGetUniformLocation(p->id, in->name.c_str()));
    return p;
}

// At most this many bool uniforms are fixed per program, so a shader has at
// most 2^8 forms; in practice a handful are ever drawn.
constexpr size_t kMaxFixedBools = 8;

// What a program's locations were found for: the shader's parameters (name,
// type, attribute or not, in order) and inputs. Shaders of one source have
// the same, and may then share one program.
std::string parameterSignature(const Shader& shader) {
    std::string out;
    for (auto& param : shader.parameters()) {
        out += param->name;
        out += param->isAttribute ? ":a" : ":u";
        out += std::to_string(static_cast<int>(param->type));
        out += ';';
    }
    out += '|';
    for (auto& in : shader.inputs()) {
        out += in->name;
        out += ';';
    }
    return out;
}

}  // namespace

GLProgram* GLRenderer::Impl::programFor(Shader& shader) {
    // A shader's slot is emptied whenever its sources or parameters change.
    std::shared_ptr<GLProgram>& slot = shader.programSlot();
    if (slot && slot->generation == generation) return slot.get();
    const std::string vertex = shader.compiledVertexSource();
    const std::string fragment = shader.compiledFragmentSource();
    const std::string signature = parameterSignature(shader);
    // Every shader of one source (a graphic's each, most often) draws with
    // one program: linked once, and compiled once by the driver for each
    // state it is drawn in, however many shaders there are.
    std::string key = vertex;
    key += '\0';
    key += fragment;
    auto found = programs.find(key);
    if (found != programs.end()) {
        std::shared_ptr<GLProgram> shared = found->second.lock();
        if (shared && shared->generation == generation && shared->signature == signature) {
            slot = shared;
            return slot.get();
        }
    }
    std::shared_ptr<GLProgram> p = makeProgram(shader, vertex, fragment, generation);
    p->signature = signature;
    auto declared = [&](const std::string& name) {
        return boolUniformDeclaration(vertex, name).first != std::string::npos ||
               boolUniformDeclaration(fragment, name).first != std::string::npos;
    };
    if (p->uHasColorTransform >= 0 && declared("displaykit_HasColorTransform"))
        p->fixedBools.push_back({-1, "displaykit_HasColorTransform"});
    const auto& parameters = shader.parameters();
    for (size_t i = 0; i < p->params.size() && p->fixedBools.size() < kMaxFixedBools; ++i) {
        const GLProgram::Param& pp = p->params[i];
        if (pp.attribute || pp.type != ShaderParameterType::BOOL || pp.location < 0) continue;
        const std::string& name = parameters[i]->name;
        if (declared(name)) p->fixedBools.push_back({static_cast<int>(i), name});
    }
    // Programs no shader holds any more leave the table as it grows.
    if (programs.size() >= 64)
        for (auto it = programs.begin(); it != programs.end();)
            it = it->second.expired() ? programs.erase(it) : std::next(it);
    programs[key] = p;
    slot = p;
    return slot.get();
}

GLProgram& GLRenderer::Impl::formFor(GLProgram& base, const Shader& shader, const ShaderSnapshot& snap,
                                     bool colorTransform) {
    if (base.fixedBools.empty()) return base;
    uint32_t bits = 0;
    for (size_t k = 0; k < base.fixedBools.size(); ++k) {
        const int param = base.fixedBools[k].param;
        bool on = colorTransform;
        if (param >= 0) {
            // As the uniform would be set: the first value, cut to an integer.
            const std::vector<double>& v = snap.values[base.params[param].index];
            on = !v.empty() && static_cast<GLint>(v[0]) != 0;
        }
        if (on) bits |= uint32_t(1) << k;
    }
    for (auto& [key, form] : base.variants)
        if (key == bits) return form ? *form : base;
    std::unique_ptr<GLProgram> form;
    try {
        form = makeProgram(shader, withFixedBools(shader.compiledVertexSource(), base.fixedBools, bits),
                           withFixedBools(shader.compiledFragmentSource(), base.fixedBools, bits), generation);
    } catch (const KitError&) {
        form.reset();  // drawn with the uniforms set, as the shader was written
    }
    base.variants.emplace_back(bits, std::move(form));
    GLProgram* made = base.variants.back().second.get();
    return made ? *made : base;
}

GLuint linkGLProgram(const std::string& vertex, const std::string& fragment, const std::string& what) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertex, what);
    GLuint fs = 0;
    try {
        fs = compileShader(GL_FRAGMENT_SHADER, fragment, what);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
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
