// U: image and sound paths, bitmaps scaled once and kept in the graphic cache,
// tile sheets scaled tile by tile, colour layers and the resize fitting.
#include <cmath>

#include "BitmapFrontEnd.h"
#include "PixError.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixUIAssets.h"
#include "U.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/bitmap/BitmapDataChannel.h"
#include "displaykit/geom/Matrix.h"

// One scratch matrix for the whole class, created by getMatrix on first use. It still holds the
// scale of the last user, so anyone who borrows it has to call identity before adding a scale of
// their own.
std::unique_ptr<displaykit::Matrix> U::_matrix;

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string lower(std::string s) {
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Continues the search behind the inserted text, so a replacement that itself contains the
// searched text is not replaced again. An empty search text would match everywhere and is refused
// first.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        at += to.size();
    }
}

// Also gives null while PixG::bitmap is unset, so callers treat having no cache like a miss and
// build the image.
std::shared_ptr<PixGraphic> cached(const std::string& key) {
    return PixG::bitmap ? PixG::bitmap->get(key) : nullptr;
}

void store(const U::BitmapPtr& bitmap, bool unique, const std::string& key) {
    if (PixG::bitmap && bitmap) PixG::bitmap->add(bitmap, unique, key);
}

std::string scaleText(double scale) { return PixNumber::toString(scale); }

}  // namespace

// Only the id is lowered; folder names keep their case, although their dashes do become
// underscores. The first empty folder ends the list and later ones are ignored. For example, id
// "Btn-Up" with folder1 "ui" becomes "ui/btn_up" and leaves get_gfx as "assets/gfx/ui/btn_up.png".
std::string U::gfx(std::string id, const std::optional<std::string>& folder1,
                   const std::optional<std::string>& folder2, const std::optional<std::string>& folder3,
                   const std::optional<std::string>& folder4) {
    id = lower(id);
    const std::string folders[4] = {folder1.value_or(""), folder2.value_or(""), folder3.value_or(""),
                                    folder4.value_or("")};
    std::string prefix;
    for (const auto& f : folders) {
        if (f.empty()) break;
        prefix += f + "/";
    }
    if (!prefix.empty()) id = prefix + id;
    // The id was lowered above, so this one test also covers ids given with "RAW:". Such ids keep
    // their dashes because they name a path outside the usual naming scheme.
    if (!startsWith(id, "raw:")) replaceAll(id, "-", "_");
    return get_gfx(id);
}

// Removes a known extension and puts it back at the end, so ids work with or without one; .png is
// assumed unless .jpg appears. A path already under assets/gfx/ comes back unchanged, which lets
// the loaders below pass a finished path through gfx a second time.
std::string U::get_gfx(std::string id) {
    std::string extension = id.find(".jpg") != std::string::npos ? ".jpg" : ".png";
    if (id.size() > 4 && id.find(extension) != std::string::npos) id = id.substr(0, id.size() - 4);
    std::string result;
    if (startsWith(id, "raw:") || startsWith(id, "RAW:")) {
        id = id.substr(4);
        result = id + extension;
    }
    if (startsWith(id, "assets/gfx/")) result = id + extension;
    if (result.empty()) result = "assets/gfx/" + id + extension;
    // A stitch description is a text file, so the image extension added above is taken off again:
    // "tiles.stitch.txt" ends as "assets/gfx/tiles.stitch.txt".
    replaceAll(result, ".stitch.txt" + extension, ".stitch.txt");
    return result;
}

// Unlike gfx, this keeps the case and dashes of the id and takes only the upper-case prefix.
// "click" gives "assets/sfx/click.ogg", while "RAW:music/a" gives "music/a.ogg".
std::string U::sfx(std::string id) {
    if (startsWith(id, "RAW:"))
        id = id.substr(4);
    else
        id = "assets/sfx/" + id;
    return id + ".ogg";
}

// A real image asset wins over one drawn by PixUIAssets. When neither is there the asset lookup
// still runs and its result is returned, so callers check for null.
U::BitmapPtr U::registryBitmap(const std::string& path, bool useCache) {
    if (!displaykit::Assets::exists(path, "IMAGE"))
        if (auto drawn = PixUIAssets::drawImage(path)) return drawn;
    return displaykit::Assets::getBitmapData(path, useCache);
}

// Looks in the graphic cache before the assets, so keys of scaled images made by the loaders below
// work here too. A cached bitmap is shared, not copied: drawing on it changes the cached graphic.
U::BitmapPtr U::getBmp(const std::string& key) {
    if (auto g = cached(key); g && g->bitmap) return g->bitmap;
    return registryBitmap(key);
}

U::BitmapPtr U::getBmp(const std::shared_ptr<PixGraphic>& graphic) {
    if (!graphic || !graphic->key) return registryBitmap("");
    return getBmp(*graphic->key);
}

displaykit::Matrix& U::getMatrix() {
    if (!_matrix) _matrix = std::make_unique<displaykit::Matrix>();
    return *_matrix;
}

// Returns the cache key of the scaled image rather than the bitmap, or nothing when the source is
// missing. A negative width or height means the source's own size: a 100 by 50 image asked for
// with width 200 and height -1 gets a key ending in "_200x50".
std::optional<std::string> U::loadScaledImage(const std::string& id, double width, double height,
                                              bool smooth) {
    std::string path = gfx(id);
    auto source = registryBitmap(path);
    if (!source) return std::nullopt;
    const double sw = source->get_width(), sh = source->get_height();
    if (width < 0) width = sw;
    if (height < 0) height = sh;
    // The two differences are added together, so a request within 0.01 pixel of the source size
    // needs no copy and the plain path serves as the key.
    if (std::abs(width - sw) + std::abs(height - sh) <= 0.01) return path;
    const int w = PixNumber::toInt(width), h = PixNumber::toInt(height);
    std::string key = path + "_" + std::to_string(w) + "x" + std::to_string(h);
    if (!cached(key)) {
        auto bitmap = std::make_shared<displaykit::BitmapData>(w, h, true, 0);
        auto& m = getMatrix();
        m.identity();
        // The factors come from the requested size before it was cut to whole pixels, while the
        // bitmap and the key use whole pixels. Widths of 200.2 and 200.4 therefore share one key.
        m.scale(width / sw, height / sh);
        bitmap->draw(*source, &m, nullptr, std::nullopt, nullptr, smooth);
        store(bitmap, true, key);
    }
    return key;
}

// Turns the height into a uniform scale and leaves the rest to loadMonoScaledImage: a 40 pixel
// high source asked for at 60 gets scale 1.5. If nothing can be measured, scale 1 is passed on and
// that method does its own lookup and decides whether to give up.
std::optional<std::string> U::loadImageScaleToHeight(const std::string& id, double height, bool smooth,
                                                     bool fromCache) {
    std::string path = gfx(id);
    BitmapPtr measured;
    if (fromCache) {
        if (auto g = cached(path)) measured = g->bitmap;
    } else {
        measured = registryBitmap(path);
    }
    double scale = measured ? height / measured->get_height() : 1;
    return loadMonoScaledImage(path, scale, smooth, fromCache, false);
}

// With fromCache the source must already be in the graphic cache; the assets are not tried as a
// fallback. The source is looked up before the scale is checked, so a missing image returns
// nothing even when the scale is invalid.
std::optional<std::string> U::loadMonoScaledImage(const std::string& id, double scale, bool smooth,
                                                  bool fromCache, bool blackUnderlay) {
    std::string path = gfx(id);
    BitmapPtr source;
    if (fromCache) {
        if (auto g = cached(path)) source = g->bitmap;
    } else {
        source = registryBitmap(path);
        if (!source) source = registryBitmap(path, true);
    }
    if (!source) return std::nullopt;
    if (scale <= 0)
        throw PixError("Error! Scale must be positive & > 0! (Scale was = " + scaleText(scale) + ")");
    // Scales within 0.001 of 1 skip the copy. The source itself is then stored under its path, so
    // the returned key can be found in the cache in that case as well.
    if (std::abs(scale - 1) > 0.001) {
        std::string key = path + "_ScaleX" + scaleText(scale);
        if (!cached(key)) {
            const int w = PixNumber::toInt(scale * source->get_width());
            const int h = PixNumber::toInt(scale * source->get_height());
            auto bitmap = std::make_shared<displaykit::BitmapData>(w, h, true, 0);
            auto& m = getMatrix();
            m.identity();
            m.scale(scale, scale);
            bitmap->draw(*source, &m, nullptr, std::nullopt, nullptr, smooth);
            if (blackUnderlay) {
                // Blends the scaled image onto opaque black, which darkens half-transparent
                // pixels, then copies the scaled image's alpha back so that the outline and
                // transparency stay as they were. The order counts: copying the alpha first would
                // let the blend change it again.
                auto under = std::make_shared<displaykit::BitmapData>(w, h, true, 0xFF000000);
                under->copyPixels(*bitmap, bitmap->get_rect(), displaykit::Point(0, 0), nullptr, nullptr,
                                  true);
                under->copyChannel(*bitmap, bitmap->get_rect(), displaykit::Point(0, 0),
                                   displaykit::BitmapDataChannel::ALPHA,
                                   displaykit::BitmapDataChannel::ALPHA);
                // The scaled copy is read by both steps above and may be released only after them.
                bitmap->dispose();
                bitmap = under;
            }
            store(bitmap, true, key);
        }
        return key;
    }
    store(source, false, path);
    return path;
}

std::string U::scaleAndStoreTileset(const std::string& source, double scale, int tileWidth, int tileHeight,
                                    int cellWidth, int cellHeight, bool smooth) {
    // The key is made of the source and the scale alone, and a hit returns before the tile and
    // cell sizes are looked at.
    std::string key = source + "_x" + scaleText(scale);
    if (cached(key)) return key;
    // Without a source there is nothing to store; the key still names what
    // would have been built.
    auto bitmap = scaleTileBmp(source, scale, tileWidth, tileHeight, cellWidth, cellHeight, smooth);
    store(bitmap, false, key);
    return key;
}

// Scales each tile on its own, so smoothing cannot mix in pixels from the neighbouring tiles. It
// looks for an asset first and then for a cached graphic, the reverse of getBmp. The result is a
// new bitmap, or null when there is no source or a tile size is not positive.
U::BitmapPtr U::scaleTileBmp(const std::string& source, double scale, int tileWidth, int tileHeight,
                             int cellWidth, int cellHeight, bool smooth) {
    auto bmp = registryBitmap(source);
    if (!bmp) {
        auto g = cached(source);
        if (!g) return nullptr;
        bmp = g->bitmap;
        if (!bmp) return nullptr;
    }
    if (tileWidth <= 0 || tileHeight <= 0) return nullptr;
    // Whole division drops incomplete tiles at the right and bottom edges: a sheet 70 pixels wide
    // with 16 pixel tiles has 4 columns, and the last 6 pixels are ignored.
    const int columns = bmp->get_width() / tileWidth;
    const int rows = bmp->get_height() / tileHeight;
    if (cellWidth == -1) cellWidth = PixNumber::toInt(scale * tileWidth);
    if (cellHeight == -1) {
        cellHeight = PixNumber::toInt(scale * tileHeight);
        // The cell height is a whole number, so the scale is worked out again from it to make the
        // tile fill the cell exactly. If 16 pixels at 1.3 give 20.8 and are cut to 20, the tiles
        // are drawn at 1.25.
        scale = static_cast<double>(cellHeight) / tileHeight;
    }
    // Tested after the correction above, because rounding can bring the scale back to 1: 16 pixels
    // at 1.02 give 16.32, cut to 16. The clone keeps the caller from sharing the source bitmap.
    if (std::abs(scale - 1) <= 0.001) return bmp->clone();
    auto result = std::make_shared<displaykit::BitmapData>(cellWidth * columns, rows * cellHeight, true, 0);
    displaykit::Matrix m;
    m.scale(scale, scale);
    // Two work bitmaps serve every tile: the first holds the tile cut from the sheet, the second
    // its scaled picture.
    auto tile = std::make_shared<displaykit::BitmapData>(tileWidth, tileHeight, true, 0);
    auto cell = std::make_shared<displaykit::BitmapData>(cellWidth, cellHeight, true, 0);
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < columns; c++) {
            tile->copyPixels(*bmp,
                             displaykit::Rectangle(c * tileWidth, r * tileHeight, tileWidth, tileHeight),
                             displaykit::Point(0, 0));
            // Drawing blends onto what is already there, so without this clearing the previous
            // tile would show through the transparent parts of the next one.
            cell->fillRect(cell->get_rect(), 0);
            cell->draw(*tile, &m, nullptr, std::nullopt, nullptr, smooth);
            result->copyPixels(*cell, cell->get_rect(), displaykit::Point(c * cellWidth, r * cellHeight));
        }
    }
    tile->dispose();
    cell->dispose();
    return result;
}

// Entries run row by row, so pixel (x, y) is at y * width + x; in a bitmap 3 pixels wide, pixel
// (2, 1) is entry 5. Matching pixels give 1 and others 0.
std::vector<int> U::bmpToArrayIntLayer(int color, const displaykit::BitmapData& bitmap) {
    std::vector<int> out;
    out.reserve(static_cast<size_t>(bitmap.get_width()) * bitmap.get_height());
    for (int y = 0; y < bitmap.get_height(); y++)
        for (int x = 0; x < bitmap.get_width(); x++)
            out.push_back(static_cast<int>(bitmap.getPixel(x, y)) == color ? 1 : 0);
    return out;
}

// Writes one line per row with no line break at the end; a 2 by 2 bitmap with a matching diagonal
// gives "1, 0" and "0, 1".
std::string U::bmpToCSVLayer(int color, const displaykit::BitmapData& bitmap) {
    std::string out;
    auto entries = bmpToArrayIntLayer(color, bitmap);
    const int w = bitmap.get_width();
    for (int y = 0; y < bitmap.get_height(); y++) {
        if (y > 0) out += "\n";
        for (int x = 0; x < w; x++) {
            if (x > 0) out += ", ";
            out += std::to_string(entries[static_cast<size_t>(y) * w + x]);
        }
    }
    return out;
}

// A ratio of 0 or less leaves the proportions alone. With axis 1 the width leads: 200 by 100 at
// ratio 4 becomes 200 by 50. A point passed in is overwritten and returned; a new one is made only
// when it is null.
PixPoint::Ptr U::applyResize(double ratio, int axis, double width, double height, PixPoint::Ptr point) {
    if (!point) point = make<PixPoint>(0, 0);
    if (ratio > 0 && std::abs(width / height - ratio) > 0.0001) {
        if (axis == 1)
            height = width * (1 / ratio);
        else
            width = height * (1 / ratio);
    }
    // Keeps both sides at one pixel or more. A NaN size passes the ratio test above untouched and
    // is caught here, before toInt would have to convert it.
    if (std::isnan(width) || PixNumber::toInt(width) < 1) width = 1;
    if (std::isnan(height) || PixNumber::toInt(height) < 1) height = 1;
    point->set(width, height);
    return point;
}
