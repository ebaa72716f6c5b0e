#include "windowkit/Image.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "displaykit/KitError.h"
#include "displaykit/storage/SafeFile.h"

namespace windowkit {

namespace {

constexpr png_uint_32 kMaxSide = 16384;
// What one chunk, a colour profile above all, may unpack to: libpng's usual
// limit, set here as a build of the library may come without one.
constexpr png_alloc_size_t kChunkUnpackedMax = 8'000'000;

[[noreturn]] void fail(const std::string& name, const std::string& why) {
    throw displaykit::KitError("Could not decode image \"" + name + "\": " + why);
}

// One channel over its alpha, as the renderer has always premultiplied.
inline uint8_t over(uint32_t c, uint32_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }

// RGBA8 in place: every pixel's colour times its alpha.
void premultiplyRGBA(uint8_t* p, size_t count) {
    for (size_t i = 0; i < count; ++i, p += 4) {
        const uint32_t a = p[3];
        if (a == 255) continue;
        p[0] = over(p[0], a);
        p[1] = over(p[1], a);
        p[2] = over(p[2], a);
    }
}

// A big-endian word of a PNG: a chunk's length or CRC.
inline uint32_t bigEndianWord(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Whether the chunk whose header starts at `at` lies inside the bytes, its
// length, type, data and CRC; `next` is set to where the chunk after it starts.
bool chunkFits(const uint8_t* data, size_t size, size_t at, size_t& next) {
    if (at > size || size - at < 12) return false;
    const uint32_t length = bigEndianWord(data + at);
    if (length > 0x7FFFFFFFu || size - at - 12 < length) return false;
    next = at + 12 + length;
    return true;
}

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

struct Failure {
    char message[200];
};

void onPngError(png_structp png, png_const_charp message) {
    auto* f = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(f->message, sizeof f->message, "%s", message ? message : "damaged data");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > r->size - r->at) png_error(png, "read beyond end of data");
    std::memcpy(out, r->data + r->at, count);
    r->at += count;
}

// Whether a chunk is one a pixel can depend on, or one libpng is to judge:
// critical chunks, transparency and colour space, the significant bits and
// background the simplified reader looks at, and a type that is not four
// letters (which libpng refuses).
bool changesPixels(const uint8_t* type) {
    for (int i = 0; i < 4; ++i)
        if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) return true;
    if ((type[0] & 0x20) == 0) return true;  // critical
    for (const char* kept : {"tRNS", "gAMA", "cHRM", "iCCP", "sRGB", "sBIT", "bKGD"})
        if (std::memcmp(type, kept, 4) == 0) return true;
    return false;
}

// The bytes as libpng is to read them, or nothing when they are those given.
// Up to the image data libpng makes room for each chunk's length before it
// reads it, and keeps what it read (text unpacked, each to the limit above):
// a chunk there whose length runs past the end is refused here, naming the
// file, and from the header to the first IDAT only chunks a pixel can depend
// on are kept. What comes before the header or from the first IDAT on is left
// as it is, for libpng to judge; after the image data it keeps nothing. Bytes
// without a PNG signature are left to the readers to refuse.
std::vector<uint8_t> pixelChunks(const uint8_t* data, size_t size, const std::string& name) {
    std::vector<uint8_t> kept;
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return kept;
    size_t at = 8, copied = 0;
    bool header = false;
    while (size - at >= 8 && std::memcmp(data + at + 4, "IDAT", 4) != 0 && std::memcmp(data + at + 4, "IEND", 4) != 0) {
        size_t next = 0;
        if (!chunkFits(data, size, at, next)) fail(name, "read beyond end of data");
        if (std::memcmp(data + at + 4, "IHDR", 4) == 0) header = true;
        if (header && !changesPixels(data + at + 4)) {
            if (kept.empty()) kept.reserve(size);
            kept.insert(kept.end(), data + copied, data + at);
            copied = next;
        }
        at = next;
    }
    if (copied > 0) kept.insert(kept.end(), data + copied, data + size);
    return kept;
}

// The bytes of image data the chunks hold, as far as they lie inside the file.
uint64_t imageDataBytes(const uint8_t* data, size_t size) {
    uint64_t total = 0;
    for (size_t at = 8, next = 0; size - at >= 8; at = next) {
        const bool fits = chunkFits(data, size, at, next);
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0)
            total += fits ? bigEndianWord(data + at) : std::min<uint64_t>(bigEndianWord(data + at), size - at - 8);
        if (!fits || std::memcmp(data + at + 4, "IEND", 4) == 0) break;
    }
    return total;
}

// Whether image data of this many bytes can hold the pixels: deflate unpacks
// to 1032 times its size at most (a 258-byte copy in two bits). Data too short
// for the size the header gives is refused before room is made for its pixels.
bool holdsPixels(uint64_t dataBytes, uint64_t width, uint64_t height, uint64_t bitsPerPixel) {
    return width * height * bitsPerPixel / 8 <= dataBytes * 1032 + 1024;
}

enum class Decoded { DONE, OTHER_WAY, FAILED };

// Reads a PNG without colour space information row by row, expanded to
// RGBA8 and premultiplied while each row is still in cache. Its samples are
// sRGB, as image viewers show such a file, whatever its depth: 16 bits are
// rounded to 8, and nothing else changes them. Images with gamma, chromaticity
// or colour profile chunks (and no sRGB chunk) are left to the simplified
// reader (OTHER_WAY), whose colour handling decides their pixels.
// Only plain data lives in this frame, as libpng leaves it by longjmp.
// With `into` set the image must be of the size given and goes there, and
// `ready` hears of each row once it is final; with `straight` set the image
// goes there as 0xAARRGGBB words, not premultiplied; else a buffer is made for it.
struct RowsOut {
    int width = 0, height = 0;
    PixelBuffer pixels;
    uint32_t* into = nullptr;
    std::vector<uint32_t>* straight = nullptr;
    void (*ready)(void* context, int rows) = nullptr;
    void* context = nullptr;
};

// Room in `straight` for the image; false when there is none.
bool sizeStraight(std::vector<uint32_t>& straight, size_t count) noexcept {
    try {
        straight.resize(count);
        return true;
    } catch (...) {
        return false;
    }
}

Decoded decodeRows(const uint8_t* data, size_t size, RowsOut* out, Failure* failure) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, failure, onPngError, onPngWarning);
    if (!png) {
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return Decoded::FAILED;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return Decoded::FAILED;
    }
    MemoryReader reader{data, size, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Decoded::FAILED;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_set_chunk_malloc_max(png, kChunkUnpackedMax);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (width > kMaxSide || height > kMaxSide) png_error(png, "image too large");
    if (!holdsPixels(imageDataBytes(data, size), width, height, uint64_t(png_get_channels(png, info)) * depth))
        png_error(png, "Not enough image data");
    const bool colourManaged = png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_iCCP | PNG_INFO_cHRM) &&
                               !png_get_valid(png, info, PNG_INFO_sRGB);
    if (colourManaged) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Decoded::OTHER_WAY;
    }
    const bool tRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // To 8 bits by rounding (v * 255 / 65535 to the nearest), not by dropping the low byte.
    if (depth == 16) png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (tRNS) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !tRNS) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Blue first in memory is 0xAARRGGBB in a little-endian word.
    if (out->straight) png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");
    if (out->into && (static_cast<int>(width) != out->width || static_cast<int>(height) != out->height))
        png_error(png, "its size changed");
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    uint8_t* base = nullptr;
    if (out->straight) {
        if (!sizeStraight(*out->straight, static_cast<size_t>(width) * height)) png_error(png, "out of memory");
        base = reinterpret_cast<uint8_t*>(out->straight->data());
    } else {
        if (!out->into) out->pixels = allocatePixels(static_cast<size_t>(width) * height);
        base = reinterpret_cast<uint8_t*>(out->into ? out->into : out->pixels.get());
    }
    const bool premultiply = !out->straight;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) {
            uint8_t* row = base + static_cast<size_t>(y) * width * 4;
            png_read_row(png, row, nullptr);
            if (passes > 1) continue;
            if (premultiply) premultiplyRGBA(row, width);
            if (out->ready) out->ready(out->context, static_cast<int>(y) + 1);
        }
    // Interlaced rows are complete only after the last pass.
    if (passes > 1) {
        if (premultiply) premultiplyRGBA(base, static_cast<size_t>(width) * height);
        if (out->ready) out->ready(out->context, static_cast<int>(height));
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return Decoded::DONE;
}

}  // namespace

Image::Image(int w, int h, std::vector<uint32_t> px) : width(w), height(h), pixels(std::move(px)) {}

Image Image::decodePNG(const uint8_t* data, size_t size, const std::string& name) {
    if (!data || size == 0) fail(name, "no data");
    const std::vector<uint8_t> kept = pixelChunks(data, size, name);
    if (!kept.empty()) data = kept.data(), size = kept.size();
    {
        Image out;
        RowsOut rows;
        rows.straight = &out.pixels;
        Failure failure{};
        switch (decodeRows(data, size, &rows, &failure)) {
            case Decoded::DONE:
                out.width = rows.width;
                out.height = rows.height;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
                for (auto& p : out.pixels) p = __builtin_bswap32(p);
#endif
                return out;
            case Decoded::FAILED:
                fail(name, failure.message);
            case Decoded::OTHER_WAY:
                break;
        }
    }
    // Colour-managed images: the simplified reader converts them to sRGB.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!data || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) {
        std::string why = image.message[0] ? image.message : "no data";
        png_image_free(&image);
        throw displaykit::KitError("Could not decode image \"" + name + "\": " + why);
    }
    // BGRA in memory is 0xAARRGGBB in a little-endian word.
    image.format = PNG_FORMAT_BGRA;
    if (image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        throw displaykit::KitError("Could not decode image \"" + name + "\": image too large");
    }
    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        throw displaykit::KitError("Could not decode image \"" + name + "\": " + why);
    }
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (auto& p : out.pixels) p = __builtin_bswap32(p);
#endif
    return out;
}

namespace {

// 0xAARRGGBB words to premultiplied red, green, blue, alpha bytes.
void premultiplyStraight(const std::vector<uint32_t>& straight, uint32_t* into) {
    auto* o = reinterpret_cast<uint8_t*>(into);
    for (size_t i = 0; i < straight.size(); ++i, o += 4) {
        const uint32_t p = straight[i], a = p >> 24;
        o[0] = static_cast<uint8_t>((p >> 16) & 0xFF);
        o[1] = static_cast<uint8_t>((p >> 8) & 0xFF);
        o[2] = static_cast<uint8_t>(p & 0xFF);
        o[3] = static_cast<uint8_t>(a);
        if (a != 255) o[0] = over(o[0], a), o[1] = over(o[1], a), o[2] = over(o[2], a);
    }
}

// Decodes into `out`: into the buffer it names, of its size, else into one
// made for the image. An image libpng's own way does not take comes from the
// simplified reader, premultiplied here.
void decodePremultiplied(const uint8_t* data, size_t size, const std::string& name, RowsOut& out) {
    if (!data || size == 0) fail(name, "no data");
    const std::vector<uint8_t> kept = pixelChunks(data, size, name);
    if (!kept.empty()) data = kept.data(), size = kept.size();
    Failure failure{};
    switch (decodeRows(data, size, &out, &failure)) {
        case Decoded::DONE:
            return;
        case Decoded::FAILED:
            fail(name, failure.message);
        case Decoded::OTHER_WAY:
            break;
    }
    const Image straight = Image::decodePNG(data, size, name);
    if (out.into) {
        if (straight.width != out.width || straight.height != out.height) fail(name, "its size changed");
    } else {
        out.width = straight.width;
        out.height = straight.height;
        out.pixels = allocatePixels(straight.pixels.size());
    }
    premultiplyStraight(straight.pixels, out.into ? out.into : out.pixels.get());
    if (out.ready) out.ready(out.context, out.height);
}

}  // namespace

PixelBuffer Image::decodePNGPremultiplied(const uint8_t* data, size_t size, const std::string& name, int& width,
                                          int& height) {
    RowsOut out;
    decodePremultiplied(data, size, name, out);
    width = out.width;
    height = out.height;
    return std::move(out.pixels);
}

void Image::decodePNGPremultipliedInto(const uint8_t* data, size_t size, const std::string& name, int width,
                                       int height, uint32_t* into, void (*ready)(void* context, int rows),
                                       void* context) {
    RowsOut out;
    out.width = width;
    out.height = height;
    out.into = into;
    out.ready = ready;
    out.context = context;
    decodePremultiplied(data, size, name, out);
}

void Image::readPNGSize(const uint8_t* data, size_t size, const std::string& name, int& width, int& height) {
    const std::vector<uint8_t> kept = data ? pixelChunks(data, size, name) : std::vector<uint8_t>();
    if (!kept.empty()) data = kept.data(), size = kept.size();
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!data || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) {
        std::string why = image.message[0] ? image.message : "no data";
        png_image_free(&image);
        fail(name, why);
    }
    png_image_free(&image);
    if (image.width > kMaxSide || image.height > kMaxSide) fail(name, "image too large");
    // Chunk by chunk from after the signature to IEND: length, type, data, CRC.
    bool sawData = false;
    uint64_t dataBytes = 0, bitsPerPixel = 0;
    for (size_t at = 8;;) {
        size_t next = 0;
        if (!chunkFits(data, size, at, next)) fail(name, "read beyond end of data");
        const uint32_t length = bigEndianWord(data + at);
        const uint8_t* type = data + at + 4;
        const bool critical = (type[0] & 0x20) == 0;
        if (critical) {
            const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length + 4));
            if (crc != bigEndianWord(data + at + 8 + length))
                fail(name, std::string(reinterpret_cast<const char*>(type), 4) + ": CRC error");
        }
        // The header libpng has checked: its depth times the samples its colour type has.
        if (std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
            static const uint8_t samples[7] = {1, 0, 3, 1, 2, 0, 4};
            bitsPerPixel = uint64_t(data[at + 16]) * (data[at + 17] < 7 ? samples[data[at + 17]] : 0);
        }
        if (std::memcmp(type, "IDAT", 4) == 0) sawData = true, dataBytes += length;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at = next;
    }
    if (!sawData) fail(name, "no image data");
    if (!holdsPixels(dataBytes, image.width, image.height, bitsPerPixel)) fail(name, "Not enough image data");
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
}

std::vector<uint8_t> Image::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw displaykit::KitError("Could not open image file \"" + path + "\"");
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes;
    if (length > 0) {
        bytes.resize(static_cast<size_t>(length));
        in.read(reinterpret_cast<char*>(bytes.data()), length);
        if (in.gcount() != length) throw displaykit::KitError("Could not read image file \"" + path + "\"");
    }
    return bytes;
}

Image Image::fromFile(const std::string& path) { return decodePNG(readFile(path), path); }

std::vector<uint8_t> Image::encodePNG() const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> px = pixels;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (auto& p : px) p = __builtin_bswap32(p);
#endif
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr))
        throw displaykit::KitError(std::string("Could not encode image: ") + image.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr))
        throw displaykit::KitError(std::string("Could not encode image: ") + image.message);
    out.resize(size);
    return out;
}

void Image::saveToFile(const std::string& path) const {
    const std::vector<uint8_t> bytes = encodePNG();
    // SafeFile's error names the path and the system's reason.
    displaykit::SafeFile::write(path,
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace windowkit
