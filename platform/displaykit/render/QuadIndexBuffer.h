// The indices of quads drawn as two triangles each, 0 1 2 2 3 0, 4 5 6 6 7 4,
// ..., kept in one element buffer that every batch of quads draws from.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace displaykit {

class QuadIndexBuffer {
public:
    // Indices of one quad.
    static constexpr size_t kPerQuad = 6;

    // The two triangles of the quad whose first vertex is `base`.
    static void writeQuad(uint32_t* to, uint32_t base) {
        const uint32_t q[kPerQuad] = {base, base + 1, base + 2, base + 2, base + 3, base};
        std::copy(q, q + kPerQuad, to);
    }

    void create() { glGenBuffers(1, &id_); }
    void destroy() {
        if (id_) glDeleteBuffers(1, &id_);
        id_ = 0;
        quads_ = 0;
    }
    // Binds the buffer as the element array, holding the pattern for at least
    // `quads` quads: a larger batch than any before grows it (to twice its
    // size at least), so that it is written only a few times in all.
    void bind(size_t quads) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id_);
        if (quads <= quads_) return;
        const size_t n = std::max({quads, quads_ * 2, size_t(4096)});
        std::vector<uint32_t> pattern(n * kPerQuad);
        uint32_t* o = pattern.data();
        for (uint32_t base = 0; base < n * 4; base += 4, o += kPerQuad) writeQuad(o, base);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pattern.size() * sizeof(uint32_t)),
                     pattern.data(), GL_STATIC_DRAW);
        quads_ = n;
    }
private:
    GLuint id_ = 0;
    size_t quads_ = 0;
};

}  // namespace displaykit
