// The GL renderer's targets: set-up of the default framebuffer or a bitmap
// as the target of a pass, clips by scissor or stencil, and pixels read back.
#include <algorithm>
#include <cmath>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/DisplayObject.h"
#include "displaykit/render/GLRendererImpl.h"

namespace displaykit {

namespace {

// Pixel index range covered by an edge pair, by pixel centres.
int edgeToPixel(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

}  // namespace

// Resets the per-pass state, so it has to run before the first pushClip or draw of a pass. Clips
// still on the stack are dropped without being undone, and the draw and upload counts restart from
// zero.
void GLRenderer::Impl::beginTarget(int stageW, int stageH, int pixelW, int pixelH, bool flip) {
    targetWidth = pixelW;
    targetHeight = pixelH;
    flipY = flip;
    // Clip corners come out of the matrix in stage units while glScissor counts target pixels; a
    // stage of 800 shown on 1600 pixels gives a scale of 2. An empty stage falls back to 1 to
    // avoid dividing by zero.
    pixelScaleX = stageW > 0 ? double(pixelW) / stageW : 1;
    pixelScaleY = stageH > 0 ? double(pixelH) / stageH : 1;
    std::fill(std::begin(projection), std::end(projection), 0.0f);
    double w = stageW > 0 ? stageW : 1, h = stageH > 0 ? stageH : 1;
    projection[0] = static_cast<float>(2.0 / w);
    projection[5] = static_cast<float>(flip ? -2.0 / h : 2.0 / h);
    projection[10] = 1;
    projection[12] = -1;
    // With flip, stage y 0 lands on +1, the top of the window. Without it, y 0 lands on -1, GL row
    // 0, so a bitmap's first row stays the first row of its texture.
    projection[13] = flip ? 1 : -1;
    projection[15] = 1;
    glViewport(0, 0, pixelW, pixelH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    appliedBlend = BlendMode::LAYER;
    clips.clear();
    stencilDepth = 0;
    scissorOn = false;
    kind = Kind::NONE;
    draws = 0;
    uploads = 0;
    glBindVertexArray(vao);
}

// Narrows drawing to the transformed rectangle. A matrix without rotation or skew takes the
// scissor box, anything else raises the stencil level inside the quad, and the Clip pushed at the
// end holds what popClip needs to undo either.
void GLRenderer::Impl::pushClip(const Rectangle& r) {
    // Vertices queued so far belong to the previous clip and must reach GL before its state
    // changes.
    flush();
    const Matrix& m = matrix;
    Point c[4] = {m.transformPoint(Point(r.x, r.y)), m.transformPoint(Point(r.get_right(), r.y)),
                  m.transformPoint(Point(r.get_right(), r.get_bottom())),
                  m.transformPoint(Point(r.x, r.get_bottom()))};
    Clip clip;
    for (int i = 0; i < 4; ++i) clip.quad[i] = {c[i].x, c[i].y};
    clip.hadScissor = scissorOn;
    std::copy(scissor, scissor + 4, clip.scissor);
    bool axisAligned = std::fabs(m.b) < 1e-9 && std::fabs(m.c) < 1e-9;
    clip.stencil = !axisAligned;
    if (axisAligned) {
        double x0 = std::min(c[0].x, c[2].x) * pixelScaleX, x1 = std::max(c[0].x, c[2].x) * pixelScaleX;
        double y0 = std::min(c[0].y, c[2].y) * pixelScaleY, y1 = std::max(c[0].y, c[2].y) * pixelScaleY;
        // A pixel belongs to the clip when its centre does: edges 10.4 and 20.6 give ceil(9.9) =
        // 10 and ceil(20.1) = 21, so pixels 10 to 20.
        int px0 = edgeToPixel(x0), px1 = edgeToPixel(x1), py0 = edgeToPixel(y0), py1 = edgeToPixel(y1);
        // GL rows count from the bottom of the default framebuffer.
        int gy0 = flipY ? targetHeight - py1 : py0;
        // With a flipped target of height 600, rows 100 to 250 from the top start at GL row 350.
        // glScissor rejects negative sizes, hence the max with 0.
        GLint box[4] = {px0, gy0, std::max(0, px1 - px0), std::max(0, py1 - py0)};
        if (scissorOn) {
            GLint ix0 = std::max(box[0], scissor[0]), iy0 = std::max(box[1], scissor[1]);
            GLint ix1 = std::min(box[0] + box[2], scissor[0] + scissor[2]);
            GLint iy1 = std::min(box[1] + box[3], scissor[1] + scissor[3]);
            box[0] = ix0;
            box[1] = iy0;
            box[2] = std::max(0, ix1 - ix0);
            box[3] = std::max(0, iy1 - iy0);
        }
        std::copy(box, box + 4, scissor);
        scissorOn = true;
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    } else {
        // Runs before the depth is raised, since stencilQuad tests for the current level: at depth
        // 1, covered pixels holding 1 become 2, and those outside the quad keep 1 or less.
        stencilQuad(clip.quad, GL_INCR);
        ++stencilDepth;
    }
    clips.push_back(clip);
    if (stencilDepth > 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, stencilDepth, 0x7F);
        glStencilMask(0x00);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

void GLRenderer::Impl::popClip() {
    if (clips.empty()) return;
    flush();
    Clip clip = clips.back();
    clips.pop_back();
    if (clip.stencil) {
        // Lowering happens while the depth still names the inner level, and under the scissor that
        // was in force at the push, so the very pixels that were raised go back down.
        stencilQuad(clip.quad, GL_DECR);
        --stencilDepth;
    } else {
        scissorOn = clip.hadScissor;
        std::copy(clip.scissor, clip.scissor + 4, scissor);
        if (scissorOn)
            glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        else
            glDisable(GL_SCISSOR_TEST);
    }
    if (stencilDepth > 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, stencilDepth, 0x7F);
        glStencilMask(0x00);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

// Adds or removes one clip level where the quad covers and the current level holds.
void GLRenderer::Impl::stencilQuad(const Vec2 (&quad)[4], GLenum op) {
    glEnable(GL_STENCIL_TEST);
    // The batch queue must be empty by now, as anything still in it would be drawn with colour
    // writes off; both callers flush first. The quad itself is flushed below, before colour writes
    // return.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(0x7F);
    glStencilFunc(GL_EQUAL, stencilDepth, 0x7F);
    glStencilOp(GL_KEEP, GL_KEEP, op);
    Matrix saved = matrix;
    matrix = Matrix();
    kitBatch(nullptr, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, BlendMode::NORMAL);
    Tint t = tint();
    uint32_t base = vertexCount;
    for (auto& p : quad) pushKitVertex(p.x, p.y, 0, 0, t, false);
    pushQuadIndices(base);
    flush();
    matrix = saved;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0x00);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Also closes clips the caller left open, as renderToBitmap does with its clipRect.
void GLRenderer::Impl::finish() {
    flush();
    while (!clips.empty()) popClip();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // glClear obeys the stencil mask, and popClip can leave it at 0, so a later stencil clear
    // would do nothing without this.
    glStencilMask(0xFF);
}

// Gives up without touching the target's pixels when the size is empty or above the texture limit,
// when there is no texture for it, or when the framebuffer is incomplete.
void GLRenderer::renderToBitmap(DisplayObject& source, BitmapData& target, const Matrix& matrix,
                                const ColorTransform* colorTransform, std::optional<BlendMode> blendMode,
                                const Rectangle* clipRect, bool smoothing) {
    (void)smoothing;
    int w = target.get_width(), h = target.get_height();
    if (w <= 0 || h <= 0 || w > maxTextureSize_ || h > maxTextureSize_) return;
    Impl& r = *impl_;
    GLint previousFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    GLint previousViewport[4];
    glGetIntegerv(GL_VIEWPORT, previousViewport);

    // The target's current pixels become the texture drawn into.
    GLTexture* colour = r.textureFor(target);
    if (!colour) return;
    GLuint stencil = 0;
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    if (!r.fbo) glGenFramebuffers(1, &r.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, previousFbo);
        glDeleteRenderbuffers(1, &stencil);
        return;
    }
    r.beginTarget(w, h, w, h, false);
    // The new renderbuffer has undefined contents, and clip levels count up from 0. beginTarget
    // has already turned the scissor off and opened the stencil mask, both of which limit glClear.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    if (clipRect) {
        r.matrix = Matrix();
        r.pushClip(*clipRect);
    }
    r.renderObject(source, matrix, colorTransform ? *colorTransform : ColorTransform(),
                   blendMode ? *blendMode : BlendMode::NORMAL, true);
    r.finish();

    // Back to CPU pixels: straight alpha, rows from the top.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    uint32_t* px = target.mutablePixels();
    bool opaque = !target.get_transparent();
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
        const uint8_t* p = &rgba[i * 4];
        uint32_t a = p[3];
        uint32_t cr = p[0], cg = p[1], cb = p[2];
        // Divides by alpha with rounding: 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128. The
        // cap at 255 covers a channel larger than its alpha.
        if (a > 0 && a < 255) {
            cr = std::min(255u, (cr * 255 + a / 2) / a);
            cg = std::min(255u, (cg * 255 + a / 2) / a);
            cb = std::min(255u, (cb * 255 + a / 2) / a);
        } else if (a == 0) {
            cr = cg = cb = 0;
        }
        if (opaque) a = 255;
        px[i] = (a << 24) | (cr << 16) | (cg << 8) | cb;
    }
    target.markChanged();
    // The texture holds what the pixels now say (premultiplied), so no upload is needed.
    colour->version = target.version();
    if (opaque) colour->version = 0;  // alpha was forced on the CPU side only

    glBindFramebuffer(GL_FRAMEBUFFER, previousFbo);
    glDeleteRenderbuffers(1, &stencil);
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    totalDrawCalls_ += static_cast<uint64_t>(r.draws);
}

std::shared_ptr<BitmapData> GLRenderer::readPixels(int x, int y, int w, int h, int fbHeight) const {
    auto out = std::make_shared<BitmapData>(w, h, true, 0);
    if (w <= 0 || h <= 0) return out;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows start at the bottom: with fbHeight 600, y 10 and h 50 the read begins at row 540 and
    // ends with row 589.
    glReadPixels(x, fbHeight - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    uint32_t* px = out->mutablePixels();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // The lowest row arrives first, so row 0 of the bitmap takes the last row read.
            const uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - row) * w + col) * 4];
            px[row * w + col] =
                (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    out->markChanged();
    return out;
}

}  // namespace displaykit
