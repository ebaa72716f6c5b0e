// Which triangles `Graphics::drawTriangles` skips by their winding on screen.
#pragma once

namespace displaykit {

enum class TriangleCulling { NEGATIVE, NONE, POSITIVE };

}  // namespace displaykit
