#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace displaykit {

// Batches written one after another into one large buffer, each through a
// mapping of just its own range that does not wait for GL. When the buffer is
// full, writing starts again at its head through a mapping that lets GL drop
// the whole old contents: draws that still read them keep them (GL gives the
// buffer new storage or waits for them), and a driver whose draws are done
// with their vertices once made keeps the storage it has. The storage is made
// anew only when a batch is larger than the whole buffer.
class StreamBuffer {
public:
    GLuint id = 0;

    StreamBuffer(GLenum target, size_t capacity) : target_(target), capacity_(capacity) {}
    void create() { glGenBuffers(1, &id); }
    void destroy() {
        if (id) glDeleteBuffers(1, &id);
        id = 0;
    }
    // Copies the bytes in (the buffer stays bound) and returns their offset in it.
    size_t write(const void* data, size_t bytes) {
        return write(bytes, [&](void* to) { std::memcpy(to, data, bytes); });
    }
    // Lets `fill` write `bytes` bytes straight into the buffer (the buffer
    // stays bound) and returns their offset in it.
    template <class Fill>
    size_t write(size_t bytes, Fill&& fill) {
        glBindBuffer(target_, id);
        GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
        if (!allocated_ || bytes > capacity_) {
            while (capacity_ < bytes) capacity_ *= 2;
            glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
            allocated_ = true;
            used_ = 0;
        } else if (used_ + bytes > capacity_) {
            access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
            used_ = 0;
        }
        const size_t at = used_;
        void* p = glMapBufferRange(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), access);
        if (p) {
            fill(p);
            glUnmapBuffer(target_);
        } else {
            fallback_.resize(bytes);
            fill(fallback_.data());
            glBufferSubData(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes),
                            fallback_.data());
        }
        // The next batch starts on a 64-byte boundary.
        used_ = (at + bytes + 63) & ~size_t(63);
        return at;
    }

private:
    GLenum target_;
    size_t capacity_;
    size_t used_ = 0;
    bool allocated_ = false;
    std::vector<unsigned char> fallback_;  // where a buffer that does not map is filled
};

}  // namespace displaykit
