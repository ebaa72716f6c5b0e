// The shader a Graphics shader fill draws quads with: by default it samples its
// `bitmap` input, applies the object's colour transform when
// displaykit_HasColorTransform is set, and multiplies by displaykit_Alpha,
// all on premultiplied colour. Subclasses bring their own sources; an empty
// source stands for the default one.
#pragma once
#include <string>

#include "displaykit/render/Shader.h"

namespace displaykit {

class GraphicsShader : public Shader {
public:
    explicit GraphicsShader(const std::string& vertexSource = "", const std::string& fragmentSource = "");
    ~GraphicsShader() override;

    static const std::string& defaultVertexSource();
    static const std::string& defaultFragmentSource();

    // The `bitmap` input (every graphics shader declares one).
    ShaderInput* bitmap() const { return input("bitmap"); }
};

}  // namespace displaykit
