// A bitmap whose pixel operations read and write non-premultiplied ARGB32
// (0xAARRGGBB). The renderer uploads it as a premultiplied texture, and again
// only after the pixels changed (`version`).
// A bitmap decoded from a PNG starts as the premultiplied image the texture
// takes, with no CPU pixels; once the renderer has uploaded it that image is
// dropped too. The first pixel operation (a read or a write) decodes the CPU
// pixels again from the bitmap's PNG, and from then on they stay. A bitmap of
// one fill colour that nothing has read or written drops its pixels in the
// same way and fills them again when used. Bitmaps made any other way always
// keep their pixels.
// After `dispose` the bitmap is 0 × 0 and every operation does nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "displaykit/display/BlendMode.h"
#include "displaykit/storage/ByteArray.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/geom/Matrix.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"
#include "windowkit/PixelBuffer.h"

namespace windowkit {
class Image;
}

namespace displaykit {

class DisplayObject;
class GLTexture;

class BitmapData : public std::enable_shared_from_this<BitmapData> {
public:
    // Negative sizes become 0. An opaque bitmap (transparent false) forces alpha
    // 255 in everything written to it, the fill included.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    virtual ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    // A transparent bitmap with the image's pixels.
    static std::shared_ptr<BitmapData> fromImage(const windowkit::Image& image);
    static std::shared_ptr<BitmapData> fromImage(windowkit::Image&& image);
    // Decodes PNG bytes; throws KitError naming `name` when they are not a PNG image.
    static std::shared_ptr<BitmapData> fromPNGBytes(const std::vector<uint8_t>& bytes,
                                                    const std::string& name);
    // A file whose bitmap was disposed and still holds the same bytes takes
    // over that bitmap's texture while it is kept (see dropDisposedTextures):
    // it is neither decoded nor uploaded again. A screen switch disposes the
    // old screen's images, and the next screen, or the one after, loads many
    // of the same files.
    // Otherwise it reads a PNG file and checks its chunks now, and decodes it on a worker
    // thread: the bitmap has its size at once and its pixels when they are
    // first used (drawn or read), waiting for the decode only then, so the
    // files of a screen decode side by side. Throws KitError naming the file
    // when it cannot be read or is not a whole PNG (cut, or a checksum that
    // does not match); damage found later, inside the compressed data, is
    // reported once (see setFailureReport) naming the file and leaves it
    // transparent, as does a decode that fails on a worker for want of memory.
    // Workers run only so far ahead of the use of what they decode; a file
    // needed before a worker started it is decoded then.
    static std::shared_ptr<BitmapData> fromFile(const std::string& path);

    // Where the failures found after a bitmap was made go, on the main thread,
    // once each: damage inside a file's compressed data, an image larger than
    // the GPU takes. `file` is the file's name, `message` names it too.
    // Standard error while none is set.
    using FailureReport = void (*)(const std::string& file, const std::string& message);
    static void setFailureReport(FailureReport report);

    int get_width() const { return width_; }
    int get_height() const { return height_; }
    Rectangle get_rect() const { return Rectangle(0, 0, width_, height_); }
    bool get_transparent() const { return transparent_; }

    // 0xRRGGBB of the pixel; 0 outside the bitmap.
    uint32_t getPixel(int x, int y) const;
    // 0xAARRGGBB of the pixel; 0 outside the bitmap.
    uint32_t getPixel32(int x, int y) const;
    // Sets the colour and keeps the pixel's alpha; outside the bitmap nothing happens.
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);
    // Replaces the pixels of the rectangle (clipped to the bitmap) with the colour.
    void fillRect(const Rectangle& rect, uint32_t argb);
    // Copies the source rectangle to destPoint. Without mergeAlpha the pixels are
    // replaced; with it they are composited source-over. An alpha bitmap
    // multiplies the source alpha by its own alpha at alphaPoint (plus the offset
    // into the copied area). Source and destination may be the same bitmap.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    const BitmapData* alphaBitmapData = nullptr, const Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    // Copies one channel (BitmapDataChannel flag) of the source into one channel here.
    void copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                     int sourceChannel, int destChannel);
    // Applies the transform to the non-premultiplied channels of the rectangle.
    void colorTransform(const Rectangle& rect, const ColorTransform& transform);
    // The rectangle's pixels (clipped), 4 bytes each: alpha, red, green, blue, row by row.
    ByteArray getPixels(const Rectangle& rect) const;
    // Writes pixels in the getPixels layout from the array's position on.
    void setPixels(const Rectangle& rect, ByteArray& input);
    std::vector<uint32_t> getVector(const Rectangle& rect) const;
    std::shared_ptr<BitmapData> clone() const;
    void dispose();
    bool disposed() const { return disposed_; }
    // Changes are tracked per call; these are kept for callers that batch writes.
    void lock() {}
    void unlock() {}

    // Draws a display object (with its children) or a bitmap into this bitmap,
    // through the matrix, colour transform, blend mode and clip rectangle.
    void draw(const DisplayObject& source, const Matrix* matrix = nullptr,
              const ColorTransform* colorTransform = nullptr,
              std::optional<BlendMode> blendMode = std::nullopt, const Rectangle* clipRect = nullptr,
              bool smoothing = false);
    void draw(const BitmapData& source, const Matrix* matrix = nullptr,
              const ColorTransform* colorTransform = nullptr,
              std::optional<BlendMode> blendMode = std::nullopt, const Rectangle* clipRect = nullptr,
              bool smoothing = false);

    // Raw pixels, row by row, width × height entries. Writing through
    // `mutablePixels` must be followed by `markChanged`.
    const uint32_t* pixels() const { return cpu().data(); }
    uint32_t* mutablePixels() { return writable().data(); }
    void markChanged() { ++version_; }
    // Changes whenever the pixels change; the renderer re-uploads on a new value.
    uint64_t version() const { return version_; }

    // For the renderer: the pixels as premultiplied RGBA8 (red first in
    // memory), handed over top to bottom in bands of at most `band` rows as
    // `send(context, y, rows, pixels)`: the decoded image itself while it is
    // kept, else converted band by band into `scratch`. Rows of an image a
    // worker is still decoding go as soon as they are decoded, and each band
    // of a decoded image gives its memory back once sent, as the decoded
    // image goes after an upload anyway.
    // While it waits for a worker's rows, `idle(idleContext)` may do other work
    // until it returns false.
    using RowSink = void (*)(void* context, int y, int rows, const uint32_t* rgba);
    void sendPremultiplied(int band, std::vector<uint32_t>& scratch, RowSink send, void* context,
                           bool (*idle)(void*) = nullptr, void* idleContext = nullptr) const;
    // For the renderer: a bitmap whose file a worker decoded ahead of its use,
    // each offered once, or null. Workers decode ahead only so far, until the
    // renderer (or a pixel operation) takes what they have decoded.
    static std::shared_ptr<const BitmapData> decodedAhead();
    // For the renderer: the pixels of this version are on the GPU. The decoded
    // image goes, and so do CPU pixels that nothing has used since the decode
    // or the fill.
    void uploaded() const;
    // For the renderer: the bitmap is larger than its largest texture (`limit`
    // on a side). Reported once, naming its file and the limit; the room its
    // decode holds ahead goes back, and its pixels are decoded when used.
    void tooLargeToDraw(int limit) const;
    // Whether a worker is still decoding the bitmap's file, or has yet to start.
    // Asking starts one that waits for room ahead: whoever asks wants it.
    bool decoding() const;
    // Whether the bitmap's file waits for room before a worker decodes it.
    bool waitingToDecode() const;
    // For the window, each time before it renders the stage: of the textures
    // of bitmaps of files disposed before, kept for a bitmap made again from
    // the same file (see fromFile), as many as 3 MB stay: first those of the
    // files shown again most often, then those last disposed, of one frame
    // the largest that fit. The others go before the frame's textures are
    // made, which take their memory.
    static void dropDisposedTextures();
    // The bytes of the textures kept so.
    static int64_t disposedTextureBytes();
    // Whether the CPU pixels exist now (they are made on demand).
    bool hasCpuPixels() const { return !pixels_.empty() || width_ == 0 || height_ == 0; }
    // The colour of every pixel of a bitmap made of one colour (or filled,
    // colour transformed or copied whole to one) that nothing has written
    // since: drawing or copying it need not read its pixels.
    std::optional<uint32_t> fillColor() const;

private:
    struct Source;
    struct Decode;
    struct DisposedTexture;
    static std::vector<DisposedTexture>& disposedTextures();
    friend class GLTexture;
    BitmapData(int width, int height, std::vector<uint32_t> pixels);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint32_t fix(uint32_t argb) const { return transparent_ ? argb : (argb | 0xFF000000u); }
    uint32_t transformed(uint32_t argb, const ColorTransform& transform) const;
    // Every pixel is `argb` from now on, made when used.
    void fillAll(uint32_t argb);
    // Whether the clipped rectangle (x0, y0, x1, y1) is the whole bitmap.
    bool covers(int x0, int y0, int x1, int y1) const {
        return x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_;
    }
    // The decode on a worker, finished (run here when no worker has started it).
    void finishDecode() const;
    // A decode that failed: reported, and the bitmap is transparent.
    void decodeFailed(const std::string& error) const;
    void reportFailure(const std::string& message) const;
    // The CPU pixels, decoded again from the source when they were dropped.
    std::vector<uint32_t>& cpu() const;
    // The CPU pixels for writing: from now on they are the only copy.
    std::vector<uint32_t>& writable();

    int width_, height_;
    bool transparent_;
    bool disposed_ = false;
    mutable std::vector<uint32_t> pixels_;
    // The decoded premultiplied image (width × height words), kept until it is uploaded.
    mutable windowkit::PixelBuffer premultiplied_;
    // The PNG the pixels came from, while they are unchanged.
    mutable std::shared_ptr<const Source> source_;
    // Its decode on a worker, until it is taken.
    mutable std::shared_ptr<Decode> decode_;
    // The colour every pixel has, while nothing has written to them.
    std::optional<uint32_t> fill_;
    // The CPU pixels were used: they stay.
    mutable bool pixelsUsed_ = false;
    mutable bool tooLargeReported_ = false;
    uint64_t version_ = 1;
    // The renderer's texture of this bitmap; its own type, opaque here.
    mutable std::shared_ptr<GLTexture> texture_;
    // How many bitmaps of its file took their texture over from one disposed.
    int textureClaims_ = 0;

public:
    std::shared_ptr<GLTexture>& textureSlot() const { return texture_; }
};

}  // namespace displaykit
