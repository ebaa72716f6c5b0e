#define GL_GLEXT_PROTOTYPES 1
#include "displaykit/GLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "displaykit/BitmapData.h"
#include "displaykit/Stage.h"

namespace displaykit {

struct GLRenderer::Impl {};

namespace {
GLRenderer* gCurrent = nullptr;
}

GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    maxTextureSize_ = max;
    gCurrent = this;
}

GLRenderer::~GLRenderer() {
    if (gCurrent == this) gCurrent = nullptr;
}

GLRenderer* GLRenderer::current() { return gCurrent; }

void GLRenderer::renderStage(Stage& stage, int w, int h) {
    glViewport(0, 0, w, h);
    uint32_t c = stage.get_color();
    glClearColor(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    lastDrawCalls_ = 0;
}

void GLRenderer::renderToBitmap(DisplayObject&, BitmapData&, const Matrix&, const ColorTransform*,
                                std::optional<BlendMode>, const Rectangle*, bool) {}

std::shared_ptr<BitmapData> GLRenderer::readPixels(int x, int y, int w, int h, int fbHeight) const {
    auto out = std::make_shared<BitmapData>(w, h, true, 0);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, fbHeight - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    uint32_t* px = out->mutablePixels();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - row) * w + col) * 4];
            px[row * w + col] =
                (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    out->markChanged();
    return out;
}

}  // namespace displaykit
