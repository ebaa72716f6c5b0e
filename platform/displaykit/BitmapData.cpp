/*
 * Holds a grid of non-premultiplied ARGB pixels, one 32-bit word each, row after row from the top,
 * and reads, fills, blends and copies areas of it. Areas arrive as rectangles and points of
 * doubles; they are turned to ints and cut to the bitmap first, so the pixel loops index without
 * further checks. Calls that store pixels raise version_ once at their end, while calls that
 * return early because nothing is left to draw do not. After dispose() the size is 0 by 0, so
 * clipped areas come out empty.
 */
#include "displaykit/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "displaykit/BitmapDataChannel.h"
#include "windowkit/Image.h"

namespace displaykit {

namespace {

// Coordinates from the kit's doubles: truncated toward zero, NaN as 0, clamped to int range.
int toInt(double v) {
    if (!(v == v)) return 0;
    // The limits are tested before the cast, because casting a double outside the int range is
    // undefined.
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

struct IntRect {
    int x0, y0, x1, y1;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

IntRect clipRect(const Rectangle& r, int w, int h) {
    // Position and size are truncated separately, then added: x 0.6 with width 1.6 covers column 0
    // only.
    long x0 = toInt(r.x), y0 = toInt(r.y);
    long x1 = x0 + toInt(r.width), y1 = y0 + toInt(r.height);
    // Both ends are clamped, so with w = 8, x = -3 and width 10 give columns 0 to 6, while x = 20
    // gives 8..8, which is empty. A negative width puts x1 at or before x0 and is empty too.
    return IntRect{static_cast<int>(std::clamp<long>(x0, 0, w)), static_cast<int>(std::clamp<long>(y0, 0, h)),
                   static_cast<int>(std::clamp<long>(x1, 0, w)),
                   static_cast<int>(std::clamp<long>(y1, 0, h))};
}

// The bit position of a channel in an ARGB word, or -1 for a value that is not exactly one
// channel, which copyChannel refuses.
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
    // Past this return fs is above 0, so the division by outA below is never by zero.
    if (sa == 0) return dst;
    uint32_t da = dst >> 24;
    // The destination counts only as far as the source lets it through: 0x80FF0000 over 0xFF0000FF
    // gives fs = 128/255, fd = 127/255 and the result 0xFF80007F.
    double fs = sa / 255.0, fd = da / 255.0 * (1 - fs);
    double outA = fs + fd;
    auto ch = [&](int shift) {
        double s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        // Dividing by the combined alpha keeps the colour non-premultiplied; over a fully
        // transparent pixel the source colour comes out unchanged.
        double v = (s * fs + d * fd) / outA;
        return static_cast<uint32_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
    };
    uint32_t a = static_cast<uint32_t>(std::clamp(std::floor(outA * 255 + 0.5), 0.0, 255.0));
    return (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
    // Widened to size_t before multiplying, so a large bitmap does not overflow int.
    pixels_.assign(static_cast<size_t>(width_) * height_, fix(fillColor));
}

BitmapData::~BitmapData() = default;

std::shared_ptr<BitmapData> BitmapData::fromImage(const windowkit::Image& image) {
    auto b = std::make_shared<BitmapData>(image.width, image.height, true, 0);
    // Taken only when the count matches, since every index here relies on width_ * height_ pixels;
    // otherwise the bitmap keeps its initial fill. The words are copied without fix().
    if (image.pixels.size() == b->pixels_.size()) b->pixels_ = image.pixels;
    return b;
}

std::shared_ptr<BitmapData> BitmapData::fromPNGBytes(const std::vector<uint8_t>& bytes,
                                                     const std::string& name) {
    return fromImage(windowkit::Image::decodePNG(bytes, name));
}

std::shared_ptr<BitmapData> BitmapData::fromFile(const std::string& path) {
    return fromImage(windowkit::Image::fromFile(path));
}

uint32_t BitmapData::getPixel(int x, int y) const {
    // A result of 0 is also what a black pixel gives, so callers cannot tell outside from black.
    if (!inside(x, y)) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!inside(x, y)) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (!inside(x, y)) return;
    uint32_t& p = pixels_[static_cast<size_t>(y) * width_ + x];
    // The stored alpha stays; only the colour bits are replaced.
    p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
    ++version_;
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (!inside(x, y)) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = fix(argb);
    ++version_;
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
    IntRect r = clipRect(rect, width_, height_);
    if (r.empty()) return;
    uint32_t c = fix(argb);
    for (int y = r.y0; y < r.y1; ++y)
        std::fill(pixels_.begin() + static_cast<size_t>(y) * width_ + r.x0,
                  pixels_.begin() + static_cast<size_t>(y) * width_ + r.x1, c);
    ++version_;
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            const BitmapData* alphaBitmap, const Point* alphaPoint, bool mergeAlpha) {
    if (disposed_ || source.disposed_) return;
    // Held as long because the clipping below adds and subtracts values that may lie near the int
    // limits.
    long sx = toInt(sourceRect.x), sy = toInt(sourceRect.y);
    long sw = toInt(sourceRect.width), sh = toInt(sourceRect.height);
    long dx = toInt(destPoint.x), dy = toInt(destPoint.y);
    long ax = alphaPoint ? toInt(alphaPoint->x) : 0, ay = alphaPoint ? toInt(alphaPoint->y) : 0;
    // Clip against the source, then the destination; the alpha point moves with the source.
    if (sx < 0) {
        // What is cut from the left also moves the target: sx = -2, sw = 5, dx = 1 become sx = 0,
        // sw = 3, dx = 3.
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
        // Here the source start moves right by as much as the width shrinks, so sx + sw is
        // unchanged and the area stays inside the source.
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
    // A start beyond either bitmap has made the size negative by now; this must come before the
    // size is cast to size_t.
    if (sw <= 0 || sh <= 0) return;

    // The same bitmap as source and destination: read from a copy of the area.
    std::vector<uint32_t> temp;
    const uint32_t* src = source.pixels_.data();
    long srcStride = source.width_;
    if (&source == this) {
        temp.resize(static_cast<size_t>(sw) * sh);
        for (long y = 0; y < sh; ++y)
            std::copy_n(pixels_.begin() + (sy + y) * width_ + sx, sw, temp.begin() + y * sw);
        src = temp.data();
        srcStride = sw;
        // The copy starts at the area's own corner, so the offsets are dropped, but only after the
        // loop above has used them.
        sx = sy = 0;
    }
    for (long y = 0; y < sh; ++y) {
        const uint32_t* srow = src + (sy + y) * srcStride + sx;
        uint32_t* drow = pixels_.data() + (dy + y) * width_ + dx;
        for (long x = 0; x < sw; ++x) {
            uint32_t s = srow[x];
            if (alphaBitmap) {
                // Outside the alpha bitmap getPixel32 gives 0, so the source pixel there becomes
                // fully transparent.
                uint32_t m =
                    alphaBitmap->getPixel32(static_cast<int>(ax + x), static_cast<int>(ay + y)) >> 24;
                // The product of both alphas, rounded: 128 and 128 give 64, and 255 leaves the
                // other value as it is.
                uint32_t a = ((s >> 24) * m + 127) / 255;
                s = (s & 0xFFFFFF) | (a << 24);
            }
            // Without mergeAlpha the source replaces the pixel, alpha included, even where it is
            // transparent.
            drow[x] = fix(mergeAlpha ? over(s, drow[x]) : s);
        }
    }
    ++version_;
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                             int sourceChannel, int destChannel) {
    int ss = channelShift(sourceChannel), ds = channelShift(destChannel);
    if (ss < 0 || ds < 0 || disposed_ || source.disposed_) return;
    // An opaque bitmap takes no alpha, so nothing changes and the version stays.
    if (ds == 24 && !transparent_) return;
    long sx = toInt(sourceRect.x), sy = toInt(sourceRect.y);
    long sw = toInt(sourceRect.width), sh = toInt(sourceRect.height);
    long dx = toInt(destPoint.x), dy = toInt(destPoint.y);
    // Clipped in the same order as in copyPixels, source first and then destination.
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
    // The area is always copied first, so source may be this bitmap and the areas may overlap.
    std::vector<uint32_t> src(static_cast<size_t>(sw) * sh);
    for (long y = 0; y < sh; ++y)
        std::copy_n(source.pixels_.begin() + (sy + y) * source.width_ + sx, sw, src.begin() + y * sw);
    for (long y = 0; y < sh; ++y)
        for (long x = 0; x < sw; ++x) {
            uint32_t v = (src[y * sw + x] >> ss) & 0xFF;
            uint32_t& d = pixels_[(dy + y) * width_ + dx + x];
            // Clears the target byte and leaves the other three: red of 0xFFAB1234 into blue of
            // 0xFF000000 gives 0xFF0000AB.
            d = (d & ~(0xFFu << ds)) | (v << ds);
        }
    ++version_;
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& t) {
    IntRect r = clipRect(rect, width_, height_);
    if (r.empty()) return;
    auto ch = [](uint32_t c, double m, double o) {
        double v = c * m + o;
        // Written as a negation so that NaN also gives 0 and never reaches the cast.
        if (!(v > 0)) return 0u;
        if (v >= 255) return 255u;
        // The fraction is dropped: 101 * 0.5 gives 50.
        return static_cast<uint32_t>(v);
    };
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            uint32_t& p = pixels_[static_cast<size_t>(y) * width_ + x];
            uint32_t a = ch(p >> 24, t.alphaMultiplier, t.alphaOffset);
            uint32_t rr = ch((p >> 16) & 0xFF, t.redMultiplier, t.redOffset);
            uint32_t g = ch((p >> 8) & 0xFF, t.greenMultiplier, t.greenOffset);
            uint32_t b = ch(p & 0xFF, t.blueMultiplier, t.blueOffset);
            p = fix((a << 24) | (rr << 16) | (g << 8) | b);
        }
    ++version_;
}

ByteArray BitmapData::getPixels(const Rectangle& rect) const {
    ByteArray out;
    IntRect r = clipRect(rect, width_, height_);
    if (r.empty()) return out;
    out.data.reserve(static_cast<size_t>(r.x1 - r.x0) * (r.y1 - r.y0) * 4);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
            // Four bytes a pixel, alpha first: 0x80FF0010 is written as 80 FF 00 10.
            out.data.push_back(p >> 24);
            out.data.push_back((p >> 16) & 0xFF);
            out.data.push_back((p >> 8) & 0xFF);
            out.data.push_back(p & 0xFF);
        }
    return out;
}

void BitmapData::setPixels(const Rectangle& rect, ByteArray& input) {
    // Pixels cut off by the clipping take no bytes from the input, which matches what getPixels
    // writes for the same rectangle.
    IntRect r = clipRect(rect, width_, height_);
    if (r.empty()) return;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // Input that ends early leaves the pixels set so far in place, so the version is
            // raised here as well.
            if (input.get_bytesAvailable() < 4) {
                ++version_;
                return;
            }
            pixels_[static_cast<size_t>(y) * width_ + x] = fix(input.readUnsignedInt());
        }
    ++version_;
}

std::vector<uint32_t> BitmapData::getVector(const Rectangle& rect) const {
    std::vector<uint32_t> out;
    IntRect r = clipRect(rect, width_, height_);
    if (r.empty()) return out;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) out.push_back(pixels_[static_cast<size_t>(y) * width_ + x]);
    return out;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    auto b = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    // Replaces the initial fill with a copy of its own, so later changes to one bitmap do not show
    // in the other. The texture is not carried over.
    b->pixels_ = pixels_;
    b->disposed_ = disposed_;
    return b;
}

void BitmapData::dispose() {
    width_ = height_ = 0;
    pixels_.clear();
    // clear() alone keeps the memory reserved; this asks for it to be given back.
    pixels_.shrink_to_fit();
    disposed_ = true;
    texture_.reset();
    ++version_;
}

}  // namespace displaykit
