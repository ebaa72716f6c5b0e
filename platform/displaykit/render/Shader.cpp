/*
 * Finds the attributes, uniforms and samplers that GLSL source text declares and turns them into
 * parameter and input objects. initParameters scans both stages and replaces the lists; snapshot
 * then copies the current values for a draw, batchesWith compares two such copies, and recycle
 * takes one back for reuse. The version counter ties a snapshot to the lists it was taken from.
 * Sources for compiling are rewritten on request, so the scan works on the text as it was given.
 */
#include "displaykit/render/Shader.h"

#include <cctype>

namespace displaykit {

namespace {

std::string stripComments(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
            out += '\n';
        } else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) ++i;
            ++i;
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

// The cast matters because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool isIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits the source into identifier and punctuation tokens.
std::vector<std::string> tokens(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
        } else if (s[i] == '#') {  // preprocessor lines carry no declarations
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (isIdent(s[i])) {
            size_t j = i;
            while (j < s.size() && isIdent(s[j])) ++j;
            out.push_back(s.substr(i, j - i));
            i = j;
        } else {
            out.push_back(std::string(1, s[i]));
            ++i;
        }
    }
    return out;
}

bool typeOf(const std::string& t, ShaderParameterType& type) {
    static const std::pair<const char*, ShaderParameterType> table[] = {
        {"bool", ShaderParameterType::BOOL},      {"bvec2", ShaderParameterType::BOOL2},
        {"bvec3", ShaderParameterType::BOOL3},    {"bvec4", ShaderParameterType::BOOL4},
        {"float", ShaderParameterType::FLOAT},    {"vec2", ShaderParameterType::FLOAT2},
        {"vec3", ShaderParameterType::FLOAT3},    {"vec4", ShaderParameterType::FLOAT4},
        {"int", ShaderParameterType::INT},        {"ivec2", ShaderParameterType::INT2},
        {"ivec3", ShaderParameterType::INT3},     {"ivec4", ShaderParameterType::INT4},
        {"mat2", ShaderParameterType::MATRIX2X2}, {"mat3", ShaderParameterType::MATRIX3X3},
        {"mat4", ShaderParameterType::MATRIX4X4},
    };
    for (auto& e : table)
        if (t == e.first) {
            type = e.second;
            return true;
        }
    return false;
}

struct Declaration {
    std::string name;
    bool attribute;
    bool sampler;
    ShaderParameterType type;
};

// Appends the declarations of one stage to out. A name already there is skipped, so a uniform used
// by both stages counts once, with the type from the stage scanned first. The keyword "in" counts
// as an attribute only for the vertex stage, as in a fragment shader it marks a varying.
void scan(const std::string& source, bool vertex, std::vector<Declaration>& out) {
    std::vector<std::string> t = tokens(stripComments(source));
    for (size_t i = 0; i < t.size(); ++i) {
        bool attribute = t[i] == "attribute" || (vertex && t[i] == "in");
        if (!attribute && t[i] != "uniform") continue;
        // Only at the start of a statement.
        if (i > 0 && t[i - 1] != ";" && t[i - 1] != "}" && t[i - 1] != ")") continue;
        size_t j = i + 1;
        while (j < t.size() && (t[j] == "lowp" || t[j] == "mediump" || t[j] == "highp")) ++j;
        if (j + 1 >= t.size()) continue;
        const std::string& typeName = t[j];
        // Every name of "uniform float a, b;" is declared.
        for (size_t k = j + 1; k < t.size() && t[k] != ";"; ++k) {
            if (t[k] == "," || t[k] == "[" || t[k] == "]") continue;
            // For "float a[4];" the 4 is skipped here and only a is declared.
            if (!isIdent(t[k][0]) || std::isdigit(static_cast<unsigned char>(t[k][0]))) continue;
            const std::string& name = t[k];
            if (name.rfind("displaykit_", 0) == 0 || name.rfind("gl_", 0) == 0) continue;
            bool dup = false;
            for (auto& d : out)
                if (d.name == name) dup = true;
            if (dup) continue;
            Declaration d{name, attribute, false, ShaderParameterType::FLOAT};
            if (typeName == "sampler2D")
                d.sampler = true;
            else if (!typeOf(typeName, d.type))
                continue;
            out.push_back(d);
        }
    }
}

// Rewrites GLSL 1.x sources for a 3.30 core context.
std::string translate(const std::string& src, bool vertex) {
    size_t first = src.find_first_not_of(" \t\r\n");
    // A source that opens with its own #version is taken as already written for that GLSL version
    // and passed on unchanged.
    if (first != std::string::npos && src.compare(first, 8, "#version") == 0) return src;
    std::string out = "#version 330 core\n";
    // The core profile has no gl_FragColor, so the fragment stage writes to an output declared
    // here.
    if (!vertex) out += "out vec4 displaykit_FragColor;\n";
    std::string body;
    size_t i = 0;
    while (i < src.size()) {
        // Only whole words are replaced, so "my_attribute" and "texture2DLod" stay as they are.
        if (isIdent(src[i]) && (i == 0 || !isIdent(src[i - 1]))) {
            size_t j = i;
            while (j < src.size() && isIdent(src[j])) ++j;
            std::string w = src.substr(i, j - i);
            if (w == "attribute")
                w = "in";
            else if (w == "varying")
                w = vertex ? "out" : "in";
            else if (w == "texture2D")
                w = "texture";
            else if (w == "gl_FragColor")
                w = "displaykit_FragColor";
            body += w;
            i = j;
        } else {
            body += src[i++];
        }
    }
    return out + body;
}

}  // namespace

// Tells whether two draws can share one batch: same shader, version, inputs and uniform values.
// Attribute values may differ, being per-vertex data. The shader must be set, which it no longer
// is after recycle.
bool ShaderSnapshot::batchesWith(const ShaderSnapshot& o) const {
    if (shader != o.shader || shaderVersion != o.shaderVersion || inputs != o.inputs) return false;
    const auto& params = shader->parameters();
    for (size_t i = 0; i < params.size() && i < values.size(); ++i)
        if (!params[i]->isAttribute && values[i] != o.values[i]) return false;
    return true;
}

Shader::Shader(std::string vertexSource, std::string fragmentSource)
    : glVertexSource(std::move(vertexSource)), glFragmentSource(std::move(fragmentSource)) {}

Shader::~Shader() = default;

// Objects whose name, type and kind still match are reused, so pointers to them and their values
// survive new sources; a changed type gets a fresh parameter. The lookups read the old lists, so
// these are replaced only at the end.
void Shader::initParameters() {
    std::vector<Declaration> decls;
    scan(glVertexSource, true, decls);
    scan(glFragmentSource, false, decls);
    std::vector<std::shared_ptr<ShaderParameter>> params;
    std::vector<std::shared_ptr<ShaderInput>> inputs;
    for (auto& d : decls) {
        if (d.sampler) {
            auto existing = inputPtr(d.name);
            if (!existing) existing = std::make_shared<ShaderInput>(d.name, 0);
            existing->index = static_cast<int>(inputs.size());
            inputs.push_back(existing);
        } else {
            auto existing = paramPtr(d.name);
            if (!existing || existing->type != d.type || existing->isAttribute != d.attribute)
                existing = std::make_shared<ShaderParameter>(d.name, d.type, d.attribute, 0);
            existing->index = static_cast<int>(params.size());
            params.push_back(existing);
        }
    }
    parameters_ = std::move(params);
    inputs_ = std::move(inputs);
    ++version_;
    program_.reset();
}

// The raw pointer does not own the parameter, which may go away when initParameters replaces the
// list; an unknown name gives null.
ShaderParameter* Shader::param(const std::string& name) const { return paramPtr(name).get(); }
ShaderInput* Shader::input(const std::string& name) const { return inputPtr(name).get(); }

std::shared_ptr<ShaderParameter> Shader::paramPtr(const std::string& name) const {
    for (auto& p : parameters_)
        if (p->name == name) return p;
    return nullptr;
}

std::shared_ptr<ShaderInput> Shader::inputPtr(const std::string& name) const {
    for (auto& p : inputs_)
        if (p->name == name) return p;
    return nullptr;
}

// Copies the values, so later changes to the parameters do not reach a draw already recorded. The
// storage of a recycled snapshot is reused when there is one. The shader must itself be owned by a
// shared_ptr for shared_from_this to work.
std::shared_ptr<const ShaderSnapshot> Shader::snapshot() {
    std::shared_ptr<ShaderSnapshot> s = std::move(spareSnapshot_);
    if (!s) s = std::make_shared<ShaderSnapshot>();
    s->shader = shared_from_this();
    s->shaderVersion = version_;
    s->values.resize(parameters_.size());
    for (size_t i = 0; i < parameters_.size(); ++i) s->values[i].assign(parameters_[i]->value.begin(), parameters_[i]->value.end());
    s->inputs.clear();
    s->inputs.reserve(inputs_.size());
    for (auto& in : inputs_) s->inputs.push_back({in->input, in->filter, in->wrap, in->mipFilter});
    return s;
}

void Shader::recycle(std::shared_ptr<const ShaderSnapshot>&& snapshot) {
    std::shared_ptr<const ShaderSnapshot> s = std::move(snapshot);
    // Reuse is allowed only when no one else holds the snapshot, since it will be overwritten;
    // otherwise this reference is just dropped.
    if (!s || s.use_count() != 1 || s->shader.get() != this) return;
    auto spare = std::const_pointer_cast<ShaderSnapshot>(s);
    s.reset();
    // Without its shader, or the shader would hold itself.
    spare->shader.reset();
    // The spare would otherwise keep the bitmaps alive until the next snapshot.
    for (auto& in : spare->inputs) in.bitmap.reset();
    spareSnapshot_ = std::move(spare);
}

std::string Shader::compiledVertexSource() const { return translate(glVertexSource, true); }
std::string Shader::compiledFragmentSource() const { return translate(glFragmentSource, false); }

}  // namespace displaykit
