#include "windowkit/Image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "displaykit/KitError.h"

namespace windowkit {

Image::Image(int w, int h, std::vector<uint32_t> px) : width(w), height(h), pixels(std::move(px)) {}

Image Image::decodePNG(const uint8_t* data, size_t size, const std::string& name) {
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

Image Image::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw displaykit::KitError("Could not open image file \"" + path + "\"");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePNG(bytes, path);
}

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
    std::vector<uint8_t> bytes = encodePNG();
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw displaykit::KitError("Could not write image file \"" + path + "\"");
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw displaykit::KitError("Could not write image file \"" + path + "\"");
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        throw displaykit::KitError("Could not write image file \"" + path + "\"");
    }
}

}  // namespace windowkit
