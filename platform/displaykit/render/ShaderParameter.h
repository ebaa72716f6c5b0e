// One named value of a shader, created from a declaration in its sources: a
// uniform (one value for the whole draw) or a per-vertex attribute (the `value`
// list holds one group of components per vertex, in drawing order). Booleans
// are stored as 0 and 1. An empty value means never set, which the GPU sees as 0.
#pragma once
#include <string>
#include <vector>

namespace displaykit {

enum class ShaderParameterType {
    BOOL,
    BOOL2,
    BOOL3,
    BOOL4,
    FLOAT,
    FLOAT2,
    FLOAT3,
    FLOAT4,
    INT,
    INT2,
    INT3,
    INT4,
    MATRIX2X2,
    MATRIX3X3,
    MATRIX4X4,
};

class ShaderParameter {
public:
    ShaderParameter(std::string name, ShaderParameterType type, bool isAttribute, int index)
        : name(std::move(name)), type(type), isAttribute(isAttribute), index(index) {}

    std::string name;
    ShaderParameterType type;
    bool isAttribute;
    // Position among the shader's parameters, in declaration order.
    int index;
    std::vector<double> value;

    // Numbers per value (per vertex for an attribute): 1 for BOOL/FLOAT/INT, 4 for FLOAT4, 16 for MATRIX4X4.
    int components() const;
    void setBool(bool b) { value.assign(1, b ? 1.0 : 0.0); }
    void setFloat(double f) { value.assign(1, f); }
    bool getBool() const { return !value.empty() && value[0] != 0; }
};

}  // namespace displaykit
