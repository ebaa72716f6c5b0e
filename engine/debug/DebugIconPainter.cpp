/*
 * Converts character rows to pixels, and maps image names to functions that yield an icon's bitmap
 * class, so that fromResource can create the icon on demand.
 */
#include "DebugIconPainter.h"

#include <cstring>
#include <map>

#include "PixBitmapClass.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {
std::map<std::string, DebugIconPainter::ClassGetter>& registry() {
    // Created on first use, so icon files may register during static initialisation in whatever
    // order they are run.
    static std::map<std::string, DebugIconPainter::ClassGetter> icons;
    return icons;
}
}  // namespace

void DebugIconPainter::paintRows(displaykit::BitmapData& bitmap, const char* const* rows, size_t count) {
    const int w = bitmap.get_width(), h = bitmap.get_height();
    for (int y = 0; y < h; y++) {
        // Missing rows and short rows are padded with transparent pixels; surplus ones are
        // ignored.
        const char* row = size_t(y) < count ? rows[y] : "";
        const int len = int(std::strlen(row));
        for (int x = 0; x < w; x++) {
            char c = x < len ? row[x] : '.';
            bitmap.setPixel32(x, y, c == '#' ? INK : c == '+' ? SHADE : 0x00000000);
        }
    }
}

bool DebugIconPainter::registerIcon(const std::string& resourceName, ClassGetter bitmapClass) {
    // A repeated name replaces the earlier entry.
    registry()[resourceName] = bitmapClass;
    // The constant result lets a static variable's initialiser make the call.
    return true;
}

std::shared_ptr<displaykit::BitmapData> DebugIconPainter::fromResource(const std::string& resourceName) {
    auto it = registry().find(resourceName);
    return it == registry().end() ? nullptr : it->second().create(0, 0);
}

std::vector<std::string> DebugIconPainter::resourceNames() {
    std::vector<std::string> names;
    for (auto& [name, getter] : registry()) names.push_back(name);
    return names;
}
