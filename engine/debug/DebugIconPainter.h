// Paints the debugger's small icons from rows of characters and keeps the icon
// classes under the names of their built-in images, so an icon can also be made
// from its image name. In a row '.' is transparent, '#' the icon's white ink and
// '+' its grey shading.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PixBitmapClass;

namespace displaykit {
class BitmapData;
}

class DebugIconPainter {
public:
    DebugIconPainter() = delete;

    static constexpr uint32_t INK = 0xFFFFFFFF;
    static constexpr uint32_t SHADE = 0xFF8C8C8C;

    // Fills the whole bitmap, one row per line of the bitmap's height.
    template <size_t N>
    static void paint(displaykit::BitmapData& bitmap, const char* const (&rows)[N]) {
        paintRows(bitmap, rows, N);
    }
    static void paintRows(displaykit::BitmapData& bitmap, const char* const* rows, size_t count);

    using ClassGetter = const PixBitmapClass& (*)();
    static bool registerIcon(const std::string& resourceName, ClassGetter bitmapClass);
    // The icon whose image is kept under that name, or null for an unknown name.
    static std::shared_ptr<displaykit::BitmapData> fromResource(const std::string& resourceName);
    // Every registered image name, sorted.
    static std::vector<std::string> resourceNames();
};
