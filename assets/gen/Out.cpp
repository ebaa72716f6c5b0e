/*
 * Writes bytes and cairo surfaces as files below a root folder and keeps a list of the library
 * assets among them. write and writePng pass through writeRaw and then add an entry, while alias
 * adds an entry alone. writeManifests turns a sorted copy of that list into one JSON file per
 * requested library. The root has to be set before the first relative write, and manifests come
 * last, because they hold just the entries recorded by then.
 */
#include "Out.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace gen {
namespace {
std::string gRoot;
// Guards gEntries during appends and while entries copies it.
std::mutex gMutex;
std::vector<AssetEntry> gEntries;

// libpng hands over the encoded bytes piece by piece. The io pointer is the string given to
// png_set_write_fn, so that string must live until encoding ends.
void pngWriteCb(png_structp png, png_bytep data, png_size_t len) {
    auto* s = static_cast<std::string*>(png_get_io_ptr(png));
    s->append(reinterpret_cast<const char*>(data), len);
}
void pngFlushCb(png_structp) {}
}  // namespace

void Out::setRoot(const std::string& root) { gRoot = root; }
const std::string& Out::root() { return gRoot; }

// Callers append the file name directly, so the result has to end in a slash.
std::string Out::libraryFolder(const std::string& library) {
    if (library == "default") return "assets/";
    return "assets/" + library + "/";
}

// Compares first, then writes a temporary file and renames it over the target, so the target name
// is not used for half-written data.
void Out::writeRaw(const std::string& relPath, const std::string& bytes) {
    std::filesystem::path p = std::filesystem::path(gRoot) / relPath;
    std::filesystem::create_directories(p.parent_path());
    // Leave an identical file untouched so its time stamp stays.
    {
        std::ifstream in(p, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return;
        }
    }
    std::filesystem::path tmp = p;
    tmp += ".tmp";
    {
        // The inner block ends the stream's life, which flushes and closes the file before the
        // rename.
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        if (!o) throw std::runtime_error("cannot write " + tmp.string());
        o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::rename(tmp, p);
}

void Out::write(const std::string& library, const std::string& file, const std::string& type,
                const std::string& bytes, const std::string& fontName) {
    std::string rel = libraryFolder(library) + file;
    writeRaw(rel, bytes);
    // Locked after the disk work, so threads wait only for the append. If writeRaw throws, no
    // entry is recorded.
    std::lock_guard<std::mutex> lock(gMutex);
    gEntries.push_back({library, rel, rel, type, fontName});
}

void Out::alias(const std::string& library, const std::string& fromLibrary, const std::string& file,
                const std::string& type) {
    std::lock_guard<std::mutex> lock(gMutex);
    // The id lies in library but the path in fromLibrary: week3 aliasing a.png of shared gives id
    // assets/week3/a.png and path assets/shared/a.png.
    gEntries.push_back({library, libraryFolder(library) + file, libraryFolder(fromLibrary) + file, type, ""});
}

void Out::writeLoose(const std::string& relPath, const std::string& bytes) { writeRaw(relPath, bytes); }

namespace {
std::string gSheets;
}
void Out::setSheetsDir(const std::string& dir) { gSheets = dir; }
const std::string& Out::sheetsDir() { return gSheets; }

// Unlike writeRaw, this ignores the root and rewrites the file even when its content is the same.
void Out::writeAbsolute(const std::string& path, const std::string& bytes) {
    std::filesystem::path p(path);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream o(p, std::ios::binary | std::ios::trunc);
    if (!o) throw std::runtime_error("cannot write " + path);
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Out::pngBytes(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(png, &out, pngWriteCb, pngFlushCb);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, which may exceed w * 4. Each pixel is a native 32-bit word
        // with alpha on top, so the surface must be ARGB32.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = src[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Divides alpha out with rounding: a 128 and r 64 give (16320 + 64) / 128 = 128. Alpha
            // 0 must stay out of this division.
            if (a != 0 && a != 255) {  // cairo stores premultiplied colour
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            } else if (a == 0) {
                r = g = b = 0;
            }
            row[x * 4 + 0] = static_cast<unsigned char>(r);
            row[x * 4 + 1] = static_cast<unsigned char>(g);
            row[x * 4 + 2] = static_cast<unsigned char>(b);
            row[x * 4 + 3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void Out::writePng(const std::string& library, const std::string& file, cairo_surface_t* surface) {
    write(library, file, "IMAGE", pngBytes(surface));
}

// Sorting by library and id keeps the output independent of the order in which threads finished.
std::vector<AssetEntry> Out::entries() {
    std::lock_guard<std::mutex> lock(gMutex);
    auto v = gEntries;
    std::sort(v.begin(), v.end(), [](const AssetEntry& a, const AssetEntry& b) {
        return a.library != b.library ? a.library < b.library : a.id < b.id;
    });
    return v;
}

void Out::writeManifests(const std::vector<std::string>& libraries) {
    auto all = entries();
    for (const auto& lib : libraries) {
        // The ordered type keeps keys in insertion order in the file.
        nlohmann::ordered_json m;
        m["version"] = 1;
        m["name"] = lib;
        m["rootPath"] = "..";
        m["preload"] = true;
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& e : all) {
            if (e.library != lib) continue;
            nlohmann::ordered_json a;
            a["id"] = e.id;
            a["type"] = e.type;
            // Only entries whose file lies elsewhere, as alias makes them, need a path.
            if (e.path != e.id) a["path"] = e.path;
            if (!e.fontName.empty()) a["fontName"] = e.fontName;
            list.push_back(a);
        }
        m["assets"] = list;
        writeRaw("manifest/" + lib + ".json", m.dump(1, '\t') + "\n");
    }
}

}  // namespace gen
