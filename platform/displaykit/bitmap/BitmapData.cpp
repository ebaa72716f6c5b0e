#include "displaykit/bitmap/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "displaykit/bitmap/BitmapDataChannel.h"
#include "displaykit/bitmap/BitmapDataDecode.h"
#include "displaykit/KitError.h"
#include "displaykit/render/GLTexture.h"
#include "windowkit/Image.h"
#include "windowkit/WorkerPool.h"

namespace displaykit {

namespace {

// Coordinates from the kit's doubles: truncated toward zero, NaN as 0, clamped to int range.
int toInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

struct IntRect {
    int x0, y0, x1, y1;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

IntRect clipRect(const Rectangle& r, int w, int h) {
    long x0 = toInt(r.x), y0 = toInt(r.y);
    long x1 = x0 + toInt(r.width), y1 = y0 + toInt(r.height);
    return IntRect{static_cast<int>(std::clamp<long>(x0, 0, w)), static_cast<int>(std::clamp<long>(y0, 0, h)),
                   static_cast<int>(std::clamp<long>(x1, 0, w)),
                   static_cast<int>(std::clamp<long>(y1, 0, h))};
}

int channelShift(int channel) {
    switch (channel) {
        case BitmapDataChannel::RED:
            return 16;
        case BitmapDataChannel::GREEN:
            return 8;
        case BitmapDataChannel::BLUE:
            return 0;
        case BitmapDataChannel::ALPHA:
            return 24;
        default:
            return -1;
    }
}

// Source-over of two non-premultiplied colours.
uint32_t over(uint32_t src, uint32_t dst) {
    uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    uint32_t da = dst >> 24;
    double fs = sa / 255.0, fd = da / 255.0 * (1 - fs);
    double outA = fs + fd;
    auto ch = [&](int shift) {
        double s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        double v = (s * fs + d * fd) / outA;
        return static_cast<uint32_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
    };
    uint32_t a = static_cast<uint32_t>(std::clamp(std::floor(outA * 255 + 0.5), 0.0, 255.0));
    return (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// `count` pixels of one colour, copied a block at a time: a screen-sized
// bitmap is made of a few thousand copies rather than a loop over its pixels.
void fillPixels(std::vector<uint32_t>& pixels, size_t count, uint32_t argb) {
    constexpr size_t kBlock = 1024;
    uint32_t block[kBlock];
    std::fill(block, block + kBlock, argb);
    pixels.clear();
    pixels.reserve(count);
    while (pixels.size() < count) {
        const size_t n = std::min(kBlock, count - pixels.size());
        pixels.insert(pixels.end(), block, block + n);
    }
}

}  // namespace

// Its pixels are made when first used: a bitmap filled again, colour
// transformed or drawn before that costs nothing (see fillRect).
BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
    if (width_ > 0 && height_ > 0) fill_ = fix(fillColor);
}

BitmapData::BitmapData(int width, int height, std::vector<uint32_t> pixels)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(true), pixels_(std::move(pixels)) {}

BitmapData::~BitmapData() = default;

std::shared_ptr<BitmapData> BitmapData::fromImage(const windowkit::Image& image) {
    return fromImage(windowkit::Image(image));
}

std::shared_ptr<BitmapData> BitmapData::fromImage(windowkit::Image&& image) {
    std::shared_ptr<BitmapData> b(new BitmapData(image.width, image.height, std::move(image.pixels)));
    // An image whose pixels do not match its size is transparent.
    if (b->pixels_.size() != static_cast<size_t>(b->width_) * b->height_)
        b->pixels_.assign(static_cast<size_t>(b->width_) * b->height_, 0);
    return b;
}

std::shared_ptr<BitmapData> BitmapData::fromPNGBytes(const std::vector<uint8_t>& bytes,
                                                     const std::string& name) {
    auto source = std::make_shared<Source>(Source{name, bytes});
    int w = 0, h = 0;
    auto pixels = windowkit::Image::decodePNGPremultiplied(bytes.data(), bytes.size(), name, w, h);
    std::shared_ptr<BitmapData> b(new BitmapData(w, h, std::vector<uint32_t>()));
    b->premultiplied_ = std::move(pixels);
    b->source_ = std::move(source);
    return b;
}

// The texture of a bitmap of a file that was disposed, up to date with the
// file's pixels, that file's PNG, and the frame it was disposed in.
struct BitmapData::DisposedTexture {
    std::shared_ptr<const Source> source;
    std::shared_ptr<GLTexture> texture;
    int width, height;
    uint64_t frame;
    // How often the file's bitmaps took such a texture over before.
    int claims;
    int64_t bytes() const { return int64_t(width) * height * 4; }
};

namespace {
// Bitmaps are disposed and made on the main thread; a lock all the same, for
// the files read elsewhere.
std::mutex gDisposedTexturesLock;
// Frames rendered, as dropDisposedTextures counts them.
uint64_t gDisposedTexturesFrame = 0;
// What the textures kept past a frame may hold: the letters a menu draws
// its rows with, the small images a song shows again and again. Every byte
// kept is one that the textures and buffers of the screens between cannot
// reuse and take from the system again, which costs a switching frame more
// than decoding a menu's background again.
constexpr int64_t kDisposedTextureBytes = int64_t(3) << 20;
}  // namespace

std::vector<BitmapData::DisposedTexture>& BitmapData::disposedTextures() {
    static std::vector<DisposedTexture> kept;
    return kept;
}

void BitmapData::dropDisposedTextures() {
    std::vector<DisposedTexture> dropped;
    {
        std::lock_guard<std::mutex> g(gDisposedTexturesLock);
        ++gDisposedTexturesFrame;
        std::vector<DisposedTexture>& kept = disposedTextures();
        int64_t bytes = 0;
        for (const DisposedTexture& k : kept) bytes += k.bytes();
        if (bytes <= kDisposedTextureBytes) return;
        // Those of files shown again most often stay first, then those last
        // disposed, of one frame the largest that still fit.
        std::stable_sort(kept.begin(), kept.end(), [](const DisposedTexture& a, const DisposedTexture& b) {
            if (a.claims != b.claims) return a.claims > b.claims;
            return a.frame != b.frame ? a.frame > b.frame : a.bytes() > b.bytes();
        });
        std::vector<DisposedTexture> stay;
        bytes = 0;
        for (DisposedTexture& k : kept) {
            if (bytes + k.bytes() <= kDisposedTextureBytes) {
                bytes += k.bytes();
                stay.push_back(std::move(k));
            } else {
                dropped.push_back(std::move(k));
            }
        }
        kept.swap(stay);
    }
}

int64_t BitmapData::disposedTextureBytes() {
    std::lock_guard<std::mutex> g(gDisposedTexturesLock);
    int64_t bytes = 0;
    for (const DisposedTexture& k : disposedTextures()) bytes += k.bytes();
    return bytes;
}

std::shared_ptr<BitmapData> BitmapData::fromFile(const std::string& path) {
    auto source = std::make_shared<Source>(Source{path, windowkit::Image::readFile(path)});
    {
        std::lock_guard<std::mutex> g(gDisposedTexturesLock);
        std::vector<DisposedTexture>& kept = disposedTextures();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->source->name != path || it->source->bytes != source->bytes) continue;
            std::shared_ptr<BitmapData> b(new BitmapData(it->width, it->height, std::vector<uint32_t>()));
            b->source_ = std::move(it->source);
            b->texture_ = std::move(it->texture);
            b->texture_->version = b->version_;
            b->textureClaims_ = it->claims + 1;
            kept.erase(it);
            return b;
        }
    }
    int w = 0, h = 0;
    windowkit::Image::readPNGSize(source->bytes.data(), source->bytes.size(), path, w, h);
    std::shared_ptr<BitmapData> b(new BitmapData(w, h, std::vector<uint32_t>()));
    b->source_ = source;
    b->decode_ = std::make_shared<Decode>();
    b->decode_->source = std::move(source);
    b->decode_->width = w;
    b->decode_->height = h;
    b->decode_->owner = b;
    // Without a worker (the system gives the pool no thread) it is decoded here.
    if (!windowkit::WorkerPool::run([decode = b->decode_] { Decode::runOnWorker(decode); })) b->finishDecode();
    return b;
}

bool BitmapData::decoding() const {
    if (!decode_) return false;
    Decode::Gate::hurry(decode_);
    return !decode_->finished();
}

bool BitmapData::waitingToDecode() const { return decode_ && Decode::Gate::waiting(*decode_); }

void BitmapData::finishDecode() const {
    if (!decode_) return;
    std::shared_ptr<Decode> decode = std::move(decode_);
    decode->finish();
    if (!decode->failed) {
        premultiplied_ = std::move(decode->pixels);
        return;
    }
    decodeFailed(decode->error);
}

namespace {
BitmapData::FailureReport gFailureReport = nullptr;
}  // namespace

void BitmapData::setFailureReport(FailureReport report) { gFailureReport = report; }

void BitmapData::reportFailure(const std::string& message) const {
    const std::string file = source_ ? source_->name : std::string();
    if (gFailureReport) {
        gFailureReport(file, message);
        return;
    }
    std::fprintf(stderr, "BitmapData: %s\n", message.c_str());
}

void BitmapData::decodeFailed(const std::string& error) const {
    // A failure with no room to say why has the file's name at least.
    reportFailure(!error.empty() ? error
                                 : "Could not decode image \"" + (source_ ? source_->name : std::string()) +
                                       "\": out of memory");
    source_.reset();
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
}

void BitmapData::tooLargeToDraw(int limit) const {
    if (!tooLargeReported_ && source_) {
        tooLargeReported_ = true;
        reportFailure("Image \"" + source_->name + "\" is " + std::to_string(width_) + " x " +
                      std::to_string(height_) + " pixels, larger than the largest texture (" +
                      std::to_string(limit) + " x " + std::to_string(limit) + "): it is not drawn");
    }
    // Its decode for the texture is of no use: the room it holds goes back,
    // and the pixels come from the file when they are used.
    if (decode_) {
        std::shared_ptr<Decode> decode = std::move(decode_);
        Decode::Gate::release(*decode);
    }
    if (source_) premultiplied_.reset();
}

std::vector<uint32_t>& BitmapData::cpu() const {
    const size_t count = static_cast<size_t>(width_) * height_;
    if (pixels_.size() != count && fill_) fillPixels(pixels_, count, *fill_);
    if (pixels_.size() != count) {
        finishDecode();
        if (pixels_.size() != count && source_) {
            try {
                windowkit::Image image = windowkit::Image::decodePNG(source_->bytes, source_->name);
                if (image.pixels.size() == count) pixels_ = std::move(image.pixels);
            } catch (const std::exception& e) {
                reportFailure(e.what());
            }
        }
        if (pixels_.size() != count) {
            // The PNG cannot give them again: the premultiplied image is all there is.
            pixels_.assign(count, 0);
            if (premultiplied_) {
                const auto* p = reinterpret_cast<const uint8_t*>(premultiplied_.get());
                for (size_t i = 0; i < count; ++i, p += 4) {
                    const uint32_t a = p[3];
                    if (a == 0) continue;
                    auto ch = [a](uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
                    pixels_[i] = (a << 24) | (ch(p[0]) << 16) | (ch(p[1]) << 8) | ch(p[2]);
                }
            }
            source_.reset();
        }
    }
    pixelsUsed_ = true;
    return pixels_;
}

std::vector<uint32_t>& BitmapData::writable() {
    cpu();
    fill_.reset();
    source_.reset();
    premultiplied_.reset();
    return pixels_;
}

std::shared_ptr<const BitmapData> BitmapData::decodedAhead() { return Decode::Gate::decodedAhead(); }

void BitmapData::sendPremultiplied(int band, std::vector<uint32_t>& scratch, RowSink send, void* context,
                                   bool (*idle)(void*), void* idleContext) const {
    if (width_ == 0 || height_ == 0) return;
    band = std::max(1, band);
    const size_t count = static_cast<size_t>(width_) * height_;
    // Dropped after an earlier upload (another renderer wants it): straight from the PNG again.
    if (!decode_ && !premultiplied_ && pixels_.size() != count && source_) {
        decode_ = std::make_shared<Decode>();
        decode_->source = source_;
        decode_->width = width_;
        decode_->height = height_;
        decode_->owner = weak_from_this();
    }
    // Each band of a decoded image goes to the system once sent: after an
    // upload the decoded image goes anyway, and nothing reads it before that.
    struct Bands {
        uint32_t* base;
        int width, band, sent;
        RowSink send;
        void* context;
        void upTo(int rows) {
            while (sent < rows) {
                const int n = std::min(band, rows - sent);
                uint32_t* at = base + static_cast<size_t>(sent) * width;
                send(context, sent, n, at);
                windowkit::releasePixelPages(at, static_cast<size_t>(n) * width);
                sent += n;
            }
        }
    };
    if (decode_) {
        std::shared_ptr<Decode> decode = std::move(decode_);
        Bands bands{nullptr, width_, band, 0, send, context};
        struct Follow {
            Decode* decode;
            Bands* bands;
        } follow{decode.get(), &bands};
        decode->follow(
            decode, band,
            [](void* c, int rows) {
                auto* f = static_cast<Follow*>(c);
                f->bands->base = f->decode->pixels.get();
                f->bands->upTo(rows);
            },
            &follow, idle, idleContext);
        if (!decode->failed) return;
        // The rows sent so far are covered by the transparent ones below.
        decodeFailed(decode->error);
    } else if (premultiplied_) {
        Bands bands{premultiplied_.get(), width_, band, 0, send, context};
        bands.upTo(height_);
        premultiplied_.reset();
        return;
    }
    const bool used = pixelsUsed_;
    const std::vector<uint32_t>& px = cpu();
    pixelsUsed_ = used;
    for (int y = 0; y < height_; y += band) {
        const int n = std::min(band, height_ - y);
        scratch.resize(static_cast<size_t>(n) * width_);
        const uint32_t* in = px.data() + static_cast<size_t>(y) * width_;
        auto* o = reinterpret_cast<uint8_t*>(scratch.data());
        for (size_t i = 0; i < scratch.size(); ++i, o += 4) {
            const uint32_t p = in[i], a = p >> 24;
            if (a == 255) {
                o[0] = (p >> 16) & 0xFF;
                o[1] = (p >> 8) & 0xFF;
                o[2] = p & 0xFF;
            } else {
                o[0] = static_cast<uint8_t>((((p >> 16) & 0xFF) * a + 127) / 255);
                o[1] = static_cast<uint8_t>((((p >> 8) & 0xFF) * a + 127) / 255);
                o[2] = static_cast<uint8_t>(((p & 0xFF) * a + 127) / 255);
            }
            o[3] = static_cast<uint8_t>(a);
        }
        send(context, y, n, scratch.data());
    }
}

void BitmapData::uploaded() const {
    premultiplied_.reset();
    if ((source_ || fill_) && !pixelsUsed_) std::vector<uint32_t>().swap(pixels_);
}

uint32_t BitmapData::getPixel(int x, int y) const {
    if (!inside(x, y)) return 0;
    return cpu()[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!inside(x, y)) return 0;
    return cpu()[static_cast<size_t>(y) * width_ + x];
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (!inside(x, y)) return;
    uint32_t& p = writable()[static_cast<size_t>(y) * width_ + x];
    p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
    ++version_;
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (!inside(x, y)) return;
    writable()[static_cast<size_t>(y) * width_ + x] = fix(argb);
    ++version_;
}

std::optional<uint32_t> BitmapData::fillColor() const {
    if (source_ || decode_ || premultiplied_) return std::nullopt;
    return fill_;
}

void BitmapData::fillAll(uint32_t argb) {
    fill_ = argb;
    pixels_.clear();
    pixelsUsed_ = false;
    ++version_;
}

// A bitmap of one colour that nothing has written stays of one colour: filled
// with it, nothing changes, and filled whole with another it is of that one,
// its pixels made when they are used.
void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
    IntRect r = clipRect(rect, width_, height_);
    if (r.empty()) return;
    uint32_t c = fix(argb);
    if (fillColor() == c) return;
    if (covers(r.x0, r.y0, r.x1, r.y1) && !source_ && !decode_) {
        premultiplied_.reset();
        fillAll(c);
        return;
    }
    std::vector<uint32_t>& px = writable();
    for (int y = r.y0; y < r.y1; ++y)
        std::fill(px.begin() + static_cast<size_t>(y) * width_ + r.x0,
                  px.begin() + static_cast<size_t>(y) * width_ + r.x1, c);
    ++version_;
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            const BitmapData* alphaBitmap, const Point* alphaPoint, bool mergeAlpha) {
    if (disposed_ || source.disposed_) return;
    long sx = toInt(sourceRect.x), sy = toInt(sourceRect.y);
    long sw = toInt(sourceRect.width), sh = toInt(sourceRect.height);
    long dx = toInt(destPoint.x), dy = toInt(destPoint.y);
    long ax = alphaPoint ? toInt(alphaPoint->x) : 0, ay = alphaPoint ? toInt(alphaPoint->y) : 0;
    // Clip against the source, then the destination; the alpha point moves with the source.
    if (sx < 0) {
        dx -= sx;
        ax -= sx;
        sw += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        ay -= sy;
        sh += sy;
        sy = 0;
    }
    sw = std::min<long>(sw, source.width_ - sx);
    sh = std::min<long>(sh, source.height_ - sy);
    if (dx < 0) {
        sx -= dx;
        ax -= dx;
        sw += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        ay -= dy;
        sh += dy;
        dy = 0;
    }
    sw = std::min<long>(sw, width_ - dx);
    sh = std::min<long>(sh, height_ - dy);
    if (sw <= 0 || sh <= 0) return;

    // One colour copied onto that colour changes nothing.
    const std::optional<uint32_t> fill = fillColor(), from = source.fillColor();
    if (!alphaBitmap && fill && from && fix(mergeAlpha ? over(*from, *fill) : *from) == *fill) return;
    // All of a bitmap of the same size replacing all of this one: its pixels.
    if (!alphaBitmap && !mergeAlpha && &source != this && sx == 0 && sy == 0 && dx == 0 && dy == 0 &&
        sw == width_ && sh == height_ && source.width_ == width_ && source.height_ == height_ && !source_ &&
        !decode_) {
        premultiplied_.reset();
        if (from) {
            fillAll(fix(*from));
            return;
        }
        pixels_ = source.cpu();
        if (!transparent_)
            for (uint32_t& p : pixels_) p = fix(p);
        fill_.reset();
        pixelsUsed_ = true;
        ++version_;
        return;
    }

    // The same bitmap as source and destination: read from a copy of the area.
    std::vector<uint32_t> temp;
    const uint32_t* src = source.cpu().data();
    long srcStride = source.width_;
    std::vector<uint32_t>& dst = writable();
    if (&source == this) {
        temp.resize(static_cast<size_t>(sw) * sh);
        for (long y = 0; y < sh; ++y)
            std::copy_n(dst.begin() + (sy + y) * width_ + sx, sw, temp.begin() + y * sw);
        src = temp.data();
        srcStride = sw;
        sx = sy = 0;
    }
    for (long y = 0; y < sh; ++y) {
        const uint32_t* srow = src + (sy + y) * srcStride + sx;
        uint32_t* drow = dst.data() + (dy + y) * width_ + dx;
        for (long x = 0; x < sw; ++x) {
            uint32_t s = srow[x];
            if (alphaBitmap) {
                uint32_t m =
                    alphaBitmap->getPixel32(static_cast<int>(ax + x), static_cast<int>(ay + y)) >> 24;
                uint32_t a = ((s >> 24) * m + 127) / 255;
                s = (s & 0xFFFFFF) | (a << 24);
            }
            drow[x] = fix(mergeAlpha ? over(s, drow[x]) : s);
        }
    }
    ++version_;
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                             int sourceChannel, int destChannel) {
    int ss = channelShift(sourceChannel), ds = channelShift(destChannel);
    if (ss < 0 || ds < 0 || disposed_ || source.disposed_) return;
    if (ds == 24 && !transparent_) return;
    long sx = toInt(sourceRect.x), sy = toInt(sourceRect.y);
    long sw = toInt(sourceRect.width), sh = toInt(sourceRect.height);
    long dx = toInt(destPoint.x), dy = toInt(destPoint.y);
    if (sx < 0) {
        dx -= sx;
        sw += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        sh += sy;
        sy = 0;
    }
    sw = std::min<long>(sw, source.width_ - sx);
    sh = std::min<long>(sh, source.height_ - sy);
    if (dx < 0) {
        sx -= dx;
        sw += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        sh += dy;
        dy = 0;
    }
    sw = std::min<long>(sw, width_ - dx);
    sh = std::min<long>(sh, height_ - dy);
    if (sw <= 0 || sh <= 0) return;
    std::vector<uint32_t> src(static_cast<size_t>(sw) * sh);
    const std::vector<uint32_t>& from = source.cpu();
    for (long y = 0; y < sh; ++y)
        std::copy_n(from.begin() + (sy + y) * source.width_ + sx, sw, src.begin() + y * sw);
    std::vector<uint32_t>& dst = writable();
    for (long y = 0; y < sh; ++y)
        for (long x = 0; x < sw; ++x) {
            uint32_t v = (src[y * sw + x] >> ss) & 0xFF;
            uint32_t& d = dst[(dy + y) * width_ + dx + x];
            d = (d & ~(0xFFu << ds)) | (v << ds);
        }
    ++version_;
}

uint32_t BitmapData::transformed(uint32_t p, const ColorTransform& t) const {
    auto ch = [](uint32_t c, double m, double o) {
        double v = c * m + o;
        if (!(v > 0)) return 0u;
        if (v >= 255) return 255u;
        return static_cast<uint32_t>(v);
    };
    uint32_t a = ch(p >> 24, t.alphaMultiplier, t.alphaOffset);
    uint32_t rr = ch((p >> 16) & 0xFF, t.redMultiplier, t.redOffset);
    uint32_t g = ch((p >> 8) & 0xFF, t.greenMultiplier, t.greenOffset);
    uint32_t b = ch(p & 0xFF, t.blueMultiplier, t.blueOffset);
    return fix((a << 24) | (rr << 16) | (g << 8) | b);
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& t) {
    IntRect r = clipRect(rect, width_, height_);
    if (r.empty()) return;
    // A bitmap of one colour: the transform of that colour, if it changes it.
    if (const std::optional<uint32_t> fill = fillColor()) {
        const uint32_t to = transformed(*fill, t);
        if (to == *fill) return;
        if (covers(r.x0, r.y0, r.x1, r.y1)) {
            fillAll(to);
            return;
        }
    }
    std::vector<uint32_t>& px = writable();
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            uint32_t& p = px[static_cast<size_t>(y) * width_ + x];
            p = transformed(p, t);
        }
    ++version_;
}

ByteArray BitmapData::getPixels(const Rectangle& rect) const {
    ByteArray out;
    IntRect r = clipRect(rect, width_, height_);
    if (r.empty()) return out;
    out.data.reserve(static_cast<size_t>(r.x1 - r.x0) * (r.y1 - r.y0) * 4);
    const std::vector<uint32_t>& px = cpu();
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            uint32_t p = px[static_cast<size_t>(y) * width_ + x];
            out.data.push_back(p >> 24);
            out.data.push_back((p >> 16) & 0xFF);
            out.data.push_back((p >> 8) & 0xFF);
            out.data.push_back(p & 0xFF);
        }
    return out;
}

void BitmapData::setPixels(const Rectangle& rect, ByteArray& input) {
    IntRect r = clipRect(rect, width_, height_);
    if (r.empty()) return;
    std::vector<uint32_t>& px = writable();
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            if (input.get_bytesAvailable() < 4) {
                ++version_;
                return;
            }
            px[static_cast<size_t>(y) * width_ + x] = fix(input.readUnsignedInt());
        }
    ++version_;
}

std::vector<uint32_t> BitmapData::getVector(const Rectangle& rect) const {
    std::vector<uint32_t> out;
    IntRect r = clipRect(rect, width_, height_);
    if (r.empty()) return out;
    const std::vector<uint32_t>& px = cpu();
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) out.push_back(px[static_cast<size_t>(y) * width_ + x]);
    return out;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    // A clone shares the PNG and starts as this bitmap is now, without using its pixels.
    finishDecode();
    std::shared_ptr<BitmapData> b(new BitmapData(width_, height_, std::vector<uint32_t>()));
    b->transparent_ = transparent_;
    b->pixels_ = pixels_;
    b->fill_ = fill_;
    if (premultiplied_) {
        const size_t count = static_cast<size_t>(width_) * height_;
        b->premultiplied_ = windowkit::allocatePixels(count);
        std::copy_n(premultiplied_.get(), count, b->premultiplied_.get());
    }
    b->source_ = source_;
    b->disposed_ = disposed_;
    return b;
}

void BitmapData::dispose() {
    // The pixels of its file, on the GPU: kept for a bitmap made again from
    // that file (see dropDisposedTextures).
    if (source_ && texture_ && !decode_ && width_ > 0 && height_ > 0 && texture_->version == version_) {
        std::lock_guard<std::mutex> g(gDisposedTexturesLock);
        disposedTextures().push_back(
            {source_, std::move(texture_), width_, height_, gDisposedTexturesFrame, textureClaims_});
    }
    width_ = height_ = 0;
    std::vector<uint32_t>().swap(pixels_);
    premultiplied_.reset();
    source_.reset();
    // The room its decode held ahead goes back to the files waiting for it now.
    if (decode_) {
        std::shared_ptr<Decode> decode = std::move(decode_);
        Decode::Gate::release(*decode);
    }
    fill_.reset();
    disposed_ = true;
    texture_.reset();
    ++version_;
}

}  // namespace displaykit
