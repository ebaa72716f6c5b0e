// PNG files of every layout, written with libpng from samples at the file's
// own depth, for tests of what the reader makes of them.
#pragma once
#include <png.h>

#include <cstdint>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platformtest {

struct PngLayout {
    int width = 0, height = 0;
    int colour = PNG_COLOR_TYPE_RGBA;  // PNG_COLOR_TYPE_*
    int depth = 8;
    bool interlaced = false;
    // Channels per pixel, row by row, at the depth (a palette image: its indices).
    std::vector<uint16_t> samples;
    std::vector<png_color> palette;
    // Palette alpha, or the colour key (grey in `gray`, else red, green, blue).
    std::vector<uint8_t> paletteAlpha;
    std::optional<png_color_16> key;
    // gAMA as the file stores it (gamma × 100000), and an sRGB chunk.
    std::optional<png_uint_32> gamma;
    bool srgb = false;
};

inline int pngChannels(int colour) {
    switch (colour) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
    }
}

namespace detail {
inline void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
inline void noFlush(png_structp) {}
// A fixture libpng refuses is a fault of the test itself.
[[noreturn]] inline void refuse(png_structp, png_const_charp message) {
    std::fprintf(stderr, "writePng: %s\n", message);
    std::abort();
}
}  // namespace detail

inline std::vector<uint8_t> writePng(const PngLayout& l) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, detail::refuse, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, detail::appendBytes, detail::noFlush);
    png_set_IHDR(png, info, png_uint_32(l.width), png_uint_32(l.height), l.depth, l.colour,
                 l.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!l.palette.empty()) png_set_PLTE(png, info, l.palette.data(), int(l.palette.size()));
    if (!l.paletteAlpha.empty())
        png_set_tRNS(png, info, l.paletteAlpha.data(), int(l.paletteAlpha.size()), nullptr);
    if (l.key) png_set_tRNS(png, info, nullptr, 0, &*l.key);
    if (l.gamma) png_set_gAMA_fixed(png, info, png_fixed_point(*l.gamma));
    if (l.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    // Samples below 8 bits one to a byte, packed by libpng; 16 bits big-endian.
    if (l.depth < 8) png_set_packing(png);
    const int channels = pngChannels(l.colour);
    const size_t bytesPerSample = l.depth == 16 ? 2 : 1;
    std::vector<std::vector<uint8_t>> rows(size_t(l.height));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < l.height; ++y) {
        auto& row = rows[size_t(y)];
        row.resize(size_t(l.width) * channels * bytesPerSample);
        for (size_t i = 0; i < size_t(l.width) * channels; ++i) {
            const uint16_t v = l.samples[size_t(y) * l.width * channels + i];
            if (bytesPerSample == 2) {
                row[2 * i] = uint8_t(v >> 8);
                row[2 * i + 1] = uint8_t(v);
            } else {
                row[i] = uint8_t(v);
            }
        }
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace platformtest
