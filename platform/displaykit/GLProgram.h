// A compiled Shader as the GL renderer made it: the program and the locations
// of the inputs the renderer fills. Deleted with its renderer's context still
// alive only.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "displaykit/ShaderParameter.h"

namespace displaykit {

class GLProgram {
public:
    GLuint id = 0;
    uint64_t generation = 0;
    uint64_t shaderVersion = 0;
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
    ~GLProgram();
};

}  // namespace displaykit
