/*
 * Handles the renderer's lifetime, frame pacing and stage passes, leaving the drawing itself to
 * Impl. Creating a renderer makes it current under a new generation number, which textures and
 * programs compare with their own before deleting GL names. Drawing and preparing a stage both
 * walk the same display tree; preparing does so with rasterising switched off.
 */
#include "displaykit/render/GLRenderer.h"

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/render/GLRendererImpl.h"
#include "displaykit/display/Stage.h"

namespace displaykit {

namespace {

// The newest renderer, or null once that one is destroyed.
GLRenderer* gCurrentRenderer = nullptr;
// Changes with every renderer; GL objects made for an older one are not deleted through it.
uint64_t gGeneration = 0;

}  // namespace

bool glContextAlive(uint64_t generation) { return gCurrentRenderer && generation == gGeneration; }

// A texture that outlives its renderer skips deletion, as its names could belong to other objects
// in a newer context.
GLTexture::~GLTexture() {
    if (!glContextAlive(generation)) return;
    if (id) glDeleteTextures(1, &id);
    if (spare.id) glDeleteTextures(1, &spare.id);
}

GLProgram::~GLProgram() {
    if (id && glContextAlive(generation)) glDeleteProgram(id);
}

GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    maxTextureSize_ = gpuMaxTextureSize_ = max;
    // Set along with the current renderer before init, so GL objects made there can already pass
    // glContextAlive.
    impl_->generation = ++gGeneration;
    gCurrentRenderer = this;
    impl_->init();
}

GLRenderer::~GLRenderer() {
    // Must come before the pointer is cleared, or GL objects released here would skip their
    // deletion.
    impl_->shutdown();
    if (gCurrentRenderer == this) gCurrentRenderer = nullptr;
}

GLRenderer* GLRenderer::current() { return gCurrentRenderer; }

// Places this frame's fence, then waits for the one before, so the program stays at most about a
// frame ahead of the GPU. The first call has nothing to wait for.
void GLRenderer::fenceFrame() {
    Impl& r = *impl_;
    GLsync previous = r.frameFence;
    r.frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!previous) return;
    // Flushed, so the wait ends; a GPU that never signals lets the program go on after 5 s.
    glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(5'000'000'000));
    glDeleteSync(previous);
}

bool GLRenderer::prepare(const BitmapData& bitmap) {
    // Uploaded when its pixels changed: only a bitmap too large has none.
    return !bitmap.decoding() && impl_->textureFor(bitmap);
}

bool GLRenderer::frameFenced() const { return impl_->frameFence != nullptr; }

void GLRenderer::renderStage(Stage& stage, int drawableWidth, int drawableHeight) {
    Impl& r = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.beginTarget(stage.get_stageWidth(), stage.get_stageHeight(), drawableWidth, drawableHeight, true);
    uint32_t c = stage.get_color();
    // Splits 0xRRGGBB into fractions: 0x336699 becomes 0.2, 0.4, 0.6.
    glClearColor(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    r.renderObject(stage, Matrix(), ColorTransform(), BlendMode::NORMAL);
    r.finish();
    lastDrawCalls_ = r.draws;
    lastUploads_ = r.uploads;
    totalDrawCalls_ += static_cast<uint64_t>(r.draws);
}

void GLRenderer::prepareStage(Stage& stage, int drawableWidth, int drawableHeight) {
    Impl& r = *impl_;
    // Drawing again after the walk, whichever way it ends.
    struct Undrawn {
        bool& rasterise;
        explicit Undrawn(bool& flag) : rasterise(flag) { rasterise = false; }
        ~Undrawn() { rasterise = true; }
    } undrawn(r.rasterise);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.beginTarget(stage.get_stageWidth(), stage.get_stageHeight(), drawableWidth, drawableHeight, true);
    r.renderObject(stage, Matrix(), ColorTransform(), BlendMode::NORMAL);
    r.finish();
    // Nothing was drawn, so the count is zero and the running total stays as it was.
    lastDrawCalls_ = 0;
    lastUploads_ = r.uploads;
}

}  // namespace displaykit
