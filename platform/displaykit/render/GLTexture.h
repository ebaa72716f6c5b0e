// The texture of one BitmapData as the GL renderer made it, premultiplied
// RGBA8, with the sampler state last set on it. Deleted with its renderer's
// context still alive only.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cstdint>
#include <utility>

namespace displaykit {

// One storage of a texture, with the sampler state last set on it.
struct GLTextureStorage {
    GLuint id = 0;
    int width = 0, height = 0;
    GLint filter = -1;
    GLint wrapS = -1, wrapT = -1;
};

class GLTexture : public GLTextureStorage {
public:
    uint64_t version = 0;
    uint64_t generation = 0;
    // A second storage of a small texture whose pixels change: each upload
    // goes to the one the frames before did not draw from, in turn.
    GLTextureStorage spare;
    // Trades the texture's storage (and its sampler state) for the spare one.
    void swapStorage() { std::swap<GLTextureStorage>(*this, spare); }
    ~GLTexture();
};

}  // namespace displaykit
