// A compiled Shader as the GL renderer made it: the program and the locations
// of the inputs the renderer fills. Deleted with its renderer's context still
// alive only.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "displaykit/render/ShaderParameter.h"

namespace displaykit {

class GLProgram {
public:
    GLuint id = 0;
    uint64_t generation = 0;
    // The parameters and inputs its locations were found for.
    std::string signature;
    GLint aPosition = -1, aTexCoord = -1, aAlpha = -1, aColorMultiplier = -1, aColorOffset = -1;
    GLint uMatrix = -1, uHasColorTransform = -1, uTextureSize = -1;
    struct Param {
        int index;  // in Shader::parameters()
        GLint location;
        int components;
        int offset;  // floats into the vertex, for attributes
        bool attribute;
        ShaderParameterType type;
    };
    std::vector<Param> params;
    std::vector<GLint> samplers;  // by input index
    int customFloats = 0;
    // The scalar bool uniforms this program can also be made with as
    // constants: the index of their entry in params (-1: the renderer's own
    // displaykit_HasColorTransform) and their name. A rasteriser that runs
    // both sides of a branch for every pixel then skips the side not taken.
    struct FixedBool {
        int param;
        std::string name;
    };
    std::vector<FixedBool> fixedBools;
    // The programs made with those uniforms fixed, by their values' bits; a
    // null program is one the driver would not link, drawn with this one.
    std::vector<std::pair<uint32_t, std::unique_ptr<GLProgram>>> variants;
    ~GLProgram();
};

}  // namespace displaykit
