// The GL renderer's textures: uploads of changed bitmaps, sampler state, and
// the texture and uv mapping of bitmap and gradient fills.
#include <algorithm>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/render/GLRendererImpl.h"

namespace displaykit {

namespace {
// Textures up to this size get a second storage when their pixels change.
constexpr size_t kSpareStorageBytes = size_t(1) << 20;
}  // namespace

GLTexture* GLRenderer::Impl::textureFor(const BitmapData& bitmap) {
    if (bitmap.get_width() <= 0 || bitmap.get_height() <= 0) return nullptr;
    if (bitmap.get_width() > owner->maxTextureSize() || bitmap.get_height() > owner->maxTextureSize()) {
        bitmap.tooLargeToDraw(owner->maxTextureSize());
        return nullptr;
    }
    std::shared_ptr<GLTexture>& slot = bitmap.textureSlot();
    if (!slot || slot->generation != generation) {
        slot = std::make_shared<GLTexture>();
        slot->generation = generation;
        glGenTextures(1, &slot->id);
    }
    GLTexture* t = slot.get();
    if (t->version != bitmap.version()) {
        // Vertices already queued must see the old pixels.
        if (usesTexture(t)) flush();
        // Writing into storage that frames still being drawn read from waits for
        // them all, so a small texture whose pixels change has two, used in turn.
        if (t->width > 0 &&
            static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4 <= kSpareStorageBytes) {
            if (!t->spare.id) glGenTextures(1, &t->spare.id);
            t->swapStorage();
        }
        upload(*t, bitmap);
    }
    return t;
}

// The texture made for the bitmap by this renderer, without uploading.
GLTexture* GLRenderer::Impl::existingTexture(const BitmapData& bitmap) const {
    const std::shared_ptr<GLTexture>& slot = bitmap.textureSlot();
    return slot && slot->generation == generation ? slot.get() : nullptr;
}

bool GLRenderer::Impl::usesTexture(const GLTexture* t) const {
    if (kind == Kind::KIT) return texture == t;
    if (kind == Kind::SHADER && snapshot)
        for (auto& in : snapshot->inputs)
            if (in.bitmap && in.bitmap->textureSlot().get() == t) return true;
    return false;
}

namespace {

// Large pixels go to the texture in bands of rows of about this many bytes,
// each given back as soon as it is sent where the bitmap lets it go.
constexpr int kUploadBandBytes = 1 << 20;

// A texture of a new size takes its storage with the first band, and its
// pixels with it when that band is the whole picture.
struct TextureBands {
    GLuint id;
    int width, height;
    bool allocate;
    static void send(void* context, int y, int rows, const uint32_t* rgba) {
        auto* t = static_cast<TextureBands*>(context);
        // Other textures may have been uploaded between two bands.
        glBindTexture(GL_TEXTURE_2D, t->id);
        if (t->allocate) {
            const bool whole = y == 0 && rows == t->height;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         whole ? rgba : nullptr);
            t->allocate = false;
            if (whole) return;
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, t->width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
};

}  // namespace

void GLRenderer::Impl::upload(GLTexture& t, const BitmapData& bitmap) {
    int w = bitmap.get_width(), h = bitmap.get_height();
    // Each band binds the texture it goes to.
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureBands bands{t.id, w, h, t.width != w || t.height != h};
    if (bands.allocate) {
        t.width = w;
        t.height = h;
        t.filter = t.wrapS = t.wrapT = -1;
    }
    // A decoded image is already in the texture's form; other pixels are converted.
    // While a worker still decodes it, the images other workers decoded ahead
    // go to their textures, so they wait neither in memory nor for this one.
    // Lowered again on every path out, a throw included.
    struct Ahead {
        bool& flag;
        const bool outer = !flag;
        explicit Ahead(bool& f) : flag(f) { flag = true; }
        ~Ahead() {
            if (outer) flag = false;
        }
    } ahead(uploadingAhead);
    bitmap.sendPremultiplied(std::max(1, kUploadBandBytes / (w * 4)), uploadScratch, &TextureBands::send,
                             &bands, ahead.outer ? &Impl::uploadDecodedAhead : nullptr, this);
    t.version = bitmap.version();
    bitmap.uploaded();
    // Small conversions reuse the buffer; a large one gives its memory back.
    if (uploadScratch.capacity() > (1u << 20)) std::vector<uint32_t>().swap(uploadScratch);
    ++uploads;
}

bool GLRenderer::Impl::uploadDecodedAhead(void* self) {
    auto* impl = static_cast<Impl*>(self);
    std::shared_ptr<const BitmapData> bitmap = BitmapData::decodedAhead();
    if (!bitmap) return false;
    impl->textureFor(*bitmap);
    return true;
}

void GLRenderer::Impl::bindTexture(int unit, GLTexture* t, GLint f, GLint ws, GLint wt) {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (!t) {
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, t->id);
    if (t->filter != f) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        t->filter = f;
    }
    if (t->wrapS != ws) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ws);
        t->wrapS = ws;
    }
    if (t->wrapT != wt) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wt);
        t->wrapT = wt;
    }
}

GLRenderer::Impl::FillSource GLRenderer::Impl::fillSource(const FillStyle& fill) {
    FillSource s;
    const BitmapData* bitmap = nullptr;
    if (fill.kind == FillStyle::Kind::SOLID) {
        s.tint = tint(((fill.color >> 16) & 0xFF) / 255.0, ((fill.color >> 8) & 0xFF) / 255.0,
                      (fill.color & 0xFF) / 255.0, fill.alpha);
        return s;
    }
    if (fill.kind == FillStyle::Kind::GRADIENT) return gradientSource(fill);
    if (fill.kind == FillStyle::Kind::BITMAP) bitmap = fill.bitmap.get();
    if (fill.kind == FillStyle::Kind::SHADER && fill.shader) {
        // Paths with a shader fill sample the shader's first texture input.
        auto& inputs = fill.shader->inputs();
        if (!inputs.empty()) bitmap = inputs[0]->input.get();
    }
    s.tint = tint();
    if (!bitmap) {
        s.ok = false;
        return s;
    }
    s.texture = textureFor(*bitmap);
    if (!s.texture) {
        s.ok = false;
        return s;
    }
    s.textured = true;
    s.filter = fill.smooth ? GL_LINEAR : GL_NEAREST;
    s.wrap = wrapOf(fill.repeat);
    Matrix inv = fill.matrix;
    inv.invert();
    inv.concat(Matrix(1.0 / bitmap->get_width(), 0, 0, 1.0 / bitmap->get_height(), 0, 0));
    s.toUV = inv;
    return s;
}

// A linear gradient is a 256 × 1 ramp along u, a radial one a 256 × 256 picture
// of the gradient's square; both are sampled through the inverse gradient box.
const BitmapData* GLRenderer::Impl::gradientBitmap(const std::shared_ptr<const GradientStyle>& style) {
    auto it = gradients.find(style.get());
    if (it != gradients.end() && it->second.style.lock() == style) return it->second.bitmap.get();
    if (gradients.size() > 64)
        for (auto g = gradients.begin(); g != gradients.end();)
            g = g->second.style.expired() ? gradients.erase(g) : std::next(g);
    const GradientStyle& gs = *style;
    int w = 256, h = gs.radial ? 256 : 1;
    auto bmp = std::make_shared<BitmapData>(w, h, true, 0);
    uint32_t* px = bmp->mutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double gx = -819.2 + (x + 0.5) / w * 1638.4;
            double gy = gs.radial ? -819.2 + (y + 0.5) / h * 1638.4 : 0;
            Point local = gs.matrix.transformPoint(Point(gx, gy));
            float r, g, b, a;
            gs.sample(local.x, local.y, r, g, b, a);
            auto byte = [](float v) {
                return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            px[y * w + x] = (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
        }
    bmp->markChanged();
    gradients[style.get()] = GradientTexture{style, bmp};
    return bmp.get();
}

GLRenderer::Impl::FillSource GLRenderer::Impl::gradientSource(const FillStyle& fill) {
    FillSource s;
    s.tint = tint();
    if (!fill.gradient || fill.gradient->colors.empty()) {
        s.ok = false;
        return s;
    }
    const GradientStyle& gs = *fill.gradient;
    s.texture = textureFor(*gradientBitmap(fill.gradient));
    if (!s.texture) {
        s.ok = false;
        return s;
    }
    s.textured = true;
    s.filter = GL_LINEAR;
    s.wrap = gs.radial || gs.spread == 0 ? GL_CLAMP_TO_EDGE : gs.spread == 1 ? GL_MIRRORED_REPEAT : GL_REPEAT;
    Matrix inv = gs.matrix;
    inv.invert();
    inv.concat(Matrix(1 / 1638.4, 0, 0, 1 / 1638.4, 0.5, 0.5));
    s.toUV = inv;
    return s;
}

}  // namespace displaykit
