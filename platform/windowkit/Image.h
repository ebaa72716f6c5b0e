// A decoded image: non-premultiplied ARGB32 pixels (0xAARRGGBB), row by row.
// PNG is read and written with libpng. A file's pixels are the colours an
// image viewer shows: samples without colour space information are sRGB at
// every depth (16 bits rounded to 8); gamma, chromaticity and ICC profile
// chunks are honoured, converting to sRGB.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "windowkit/PixelBuffer.h"

namespace windowkit {

class Image {
public:
    Image() = default;
    Image(int width, int height, std::vector<uint32_t> pixels);

    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // Throws displaykit::KitError naming `name` when the bytes are not a readable PNG.
    static Image decodePNG(const uint8_t* data, size_t size, const std::string& name);
    static Image decodePNG(const std::vector<uint8_t>& bytes, const std::string& name) {
        return decodePNG(bytes.data(), bytes.size(), name);
    }
    // The same image in the form GL textures take: width × height words of
    // premultiplied RGBA8, red first in memory, each row premultiplied as it is
    // decoded into a buffer that is never filled first. Every channel is
    // (c * a + 127) / 255, c itself where a is 255. Throws as decodePNG does.
    static PixelBuffer decodePNGPremultiplied(const uint8_t* data, size_t size, const std::string& name,
                                              int& width, int& height);
    // The same into `into`, room for the width × height words readPNGSize
    // gave; throws as decodePNG does, and when the image is of another size.
    // `ready(context, rows)` is called on the decoding thread whenever rows
    // [0, rows) are final: after each row, or once at the end for interlaced
    // images and those the simplified reader decodes.
    static void decodePNGPremultipliedInto(const uint8_t* data, size_t size, const std::string& name, int width,
                                           int height, uint32_t* into, void (*ready)(void* context, int rows),
                                           void* context);
    // Width and height from a PNG's header, without decoding. The chunks are
    // walked and the checksums of the critical ones compared, so a cut or
    // damaged file is found here; throws as decodePNG does.
    static void readPNGSize(const uint8_t* data, size_t size, const std::string& name, int& width, int& height);
    // Throws displaykit::KitError naming the file when it is missing or not a readable PNG.
    static Image fromFile(const std::string& path);
    // The bytes of a file; throws displaykit::KitError naming it when it cannot be read.
    static std::vector<uint8_t> readFile(const std::string& path);
    // RGBA PNG bytes of the image.
    std::vector<uint8_t> encodePNG() const;
    // Writes the PNG bytes whole through displaykit::SafeFile; throws KitError naming the path.
    void saveToFile(const std::string& path) const;
};

}  // namespace windowkit
