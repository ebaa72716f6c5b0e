/*
 * Gives how many numbers make up one value of each parameter type, the step by which a flat value
 * list divides into single values.
 */
#include "displaykit/render/ShaderParameter.h"

namespace displaykit {

int ShaderParameter::components() const {
    switch (type) {
        case ShaderParameterType::BOOL:
        case ShaderParameterType::FLOAT:
        case ShaderParameterType::INT:
            return 1;
        case ShaderParameterType::BOOL2:
        case ShaderParameterType::FLOAT2:
        case ShaderParameterType::INT2:
            return 2;
        case ShaderParameterType::BOOL3:
        case ShaderParameterType::FLOAT3:
        case ShaderParameterType::INT3:
            return 3;
        case ShaderParameterType::BOOL4:
        case ShaderParameterType::FLOAT4:
        case ShaderParameterType::INT4:
        // Four numbers like a vec4, so the count alone does not tell the two apart.
        case ShaderParameterType::MATRIX2X2:
            return 4;
        case ShaderParameterType::MATRIX3X3:
            return 9;
        case ShaderParameterType::MATRIX4X4:
            return 16;
    }
    // Reached only when type holds none of the enumerators, each of which returns above.
    return 1;
}

}  // namespace displaykit
