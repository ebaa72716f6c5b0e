// A decoded image: non-premultiplied ARGB32 pixels (0xAARRGGBB), row by row.
// PNG is read and written with libpng.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
    // Throws displaykit::KitError naming the file when it is missing or not a readable PNG.
    static Image fromFile(const std::string& path);
    // RGBA PNG bytes of the image.
    std::vector<uint8_t> encodePNG() const;
    // Writes to a temporary file next to the path and renames it into place.
    void saveToFile(const std::string& path) const;
};

}  // namespace windowkit
