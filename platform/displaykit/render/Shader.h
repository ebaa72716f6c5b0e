// A GLSL program with named parameters and texture inputs. The sources may be
// written for GLSL 1.x (attribute, varying, texture2D, gl_FragColor) and are
// translated to GLSL 3.30 core, or start with their own "#version". Names
// beginning with "displaykit_" are inputs the renderer fills:
//   attributes displaykit_Position (vec4, stage position), displaykit_TextureCoord
//   (vec2), displaykit_Alpha (float), displaykit_ColorMultiplier (vec4),
//   displaykit_ColorOffset (vec4, 0–255 units);
//   uniforms displaykit_Matrix (mat4, stage to clip space), displaykit_HasColorTransform
//   (bool), displaykit_TextureSize (vec2).
// Every other attribute and uniform becomes a ShaderParameter, every sampler2D a
// ShaderInput, both reachable by name. The program is compiled when first drawn;
// a compile or link failure throws KitError with the driver's log.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "displaykit/render/ShaderInput.h"
#include "displaykit/render/ShaderParameter.h"

namespace displaykit {

class GLProgram;
class Shader;

// The values of a shader's parameters and inputs at one moment, as a draw uses them.
struct ShaderSnapshot {
    struct Input {
        std::shared_ptr<BitmapData> bitmap;
        TextureFilter filter = TextureFilter::NEAREST;
        TextureWrap wrap = TextureWrap::CLAMP;
        MipFilter mipFilter = MipFilter::MIPNONE;
        bool operator==(const Input& o) const {
            return bitmap == o.bitmap && filter == o.filter && wrap == o.wrap && mipFilter == o.mipFilter;
        }
    };
    std::shared_ptr<Shader> shader;
    uint64_t shaderVersion = 0;
    // By parameter index.
    std::vector<std::vector<double>> values;
    // By input index.
    std::vector<Input> inputs;

    // Same shader, uniform values and inputs (attributes may differ): one draw can hold both.
    bool batchesWith(const ShaderSnapshot& o) const;
};

class Shader : public std::enable_shared_from_this<Shader> {
public:
    explicit Shader(std::string vertexSource = "", std::string fragmentSource = "");
    virtual ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    std::string glVertexSource;
    std::string glFragmentSource;

    // Reads the declarations of the current sources into parameters and inputs.
    // Parameters and inputs that exist already keep their object and value;
    // names no longer declared are dropped. Marks the program for recompiling.
    void initParameters();

    ShaderParameter* param(const std::string& name) const;
    ShaderInput* input(const std::string& name) const;
    std::shared_ptr<ShaderParameter> paramPtr(const std::string& name) const;
    std::shared_ptr<ShaderInput> inputPtr(const std::string& name) const;
    const std::vector<std::shared_ptr<ShaderParameter>>& parameters() const { return parameters_; }
    const std::vector<std::shared_ptr<ShaderInput>>& inputs() const { return inputs_; }
    // Changes on every initParameters.
    uint64_t version() const { return version_; }

    std::shared_ptr<const ShaderSnapshot> snapshot();
    // Takes back a snapshot nothing else holds, for the next snapshot to reuse its storage.
    void recycle(std::shared_ptr<const ShaderSnapshot>&& snapshot);

    // The sources as compiled (GLSL 3.30 core).
    std::string compiledVertexSource() const;
    std::string compiledFragmentSource() const;

    std::shared_ptr<GLProgram>& programSlot() const { return program_; }

private:
    std::vector<std::shared_ptr<ShaderParameter>> parameters_;
    std::vector<std::shared_ptr<ShaderInput>> inputs_;
    uint64_t version_ = 0;
    mutable std::shared_ptr<GLProgram> program_;
    // A snapshot given back (without its shader), filled again by the next snapshot.
    std::shared_ptr<ShaderSnapshot> spareSnapshot_;
};

}  // namespace displaykit
