/*
 * Packs a set of added frames into one sheet image and writes it beside a text description of
 * where each frame lies. Frames pile up through add and addNumbered; a write call then runs
 * prepare, which trims if asked, folds frames with equal pixels into shared regions, picks a sheet
 * width and copies the regions into sheet_. The writers walk the frames in the order of adding and
 * look up each one's region, so several names may point at the same place. Until a write has run,
 * sheet_ is null.
 */
#include "Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include "Out.h"

namespace gen {

// Pads the index to at least four digits, so 7 after "idle" gives "idle0007" and names sort in
// frame order up to 9999.
std::string frameName(const std::string& prefix, int index) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", index);
    return prefix + buf;
}

Atlas::Atlas(std::string library, std::string key) : library_(std::move(library)), key_(std::move(key)) {}

// Regions only borrow the surfaces of their frames, so destroying the frames' surfaces covers
// both. Each added surface must therefore carry its own reference.
Atlas::~Atlas() {
    for (auto& f : frames_) cairo_surface_destroy(f.s);
    if (sheet_) cairo_surface_destroy(sheet_);
}

void Atlas::add(const std::string& name, cairo_surface_t* surface) {
    // prepare reads the pixels directly from memory, so pending cairo drawing has to reach them
    // first. It reads four bytes per pixel with alpha on top, which means ARGB32 surfaces.
    cairo_surface_flush(surface);
    Frame f{
        name, surface, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), 0, 0,
        0,    0};
    frames_.push_back(f);
}

void Atlas::addNumbered(const std::string& prefix, int index, cairo_surface_t* surface) {
    add(frameName(prefix, index), surface);
}

void Atlas::prepare(bool trim) {
    std::map<uint64_t, std::vector<int>> byHash;
    for (auto& f : frames_) {
        const unsigned char* d = cairo_image_surface_get_data(f.s);
        int stride = cairo_image_surface_get_stride(f.s);
        int x0 = 0, y0 = 0, x1 = f.fw, y1 = f.fh;
        if (trim) {
            // The box starts inside out, so the first visible pixel sets all four sides, and a
            // frame without one is still inverted afterwards.
            x0 = f.fw, y0 = f.fh, x1 = 0, y1 = 0;
            for (int y = 0; y < f.fh; ++y) {
                const uint32_t* row = reinterpret_cast<const uint32_t*>(d + static_cast<size_t>(y) * stride);
                for (int x = 0; x < f.fw; ++x)
                    if (row[x] >> 24) {
                        // The right and bottom edges are exclusive: visible columns 3 to 6 give x0
                        // = 3, x1 = 7 and a width of 4.
                        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
                    }
            }
            if (x1 <= x0 || y1 <= y0) x0 = y0 = 0, x1 = y1 = 1;  // empty frame keeps one pixel
        }
        f.tx = x0, f.ty = y0, f.tw = x1 - x0, f.th = y1 - y0;
        uint64_t h = 1469598103934665603ull ^ (static_cast<uint64_t>(f.tw) << 32 | f.th);
        for (int y = y0; y < y1; ++y) {
            const unsigned char* row = d + static_cast<size_t>(y) * stride + x0 * 4;
            for (int i = 0; i < f.tw * 4; ++i) h = (h ^ row[i]) * 1099511628211ull;
        }
        int found = -1;
        // The hash only narrows the search. Size and every row are compared before a region is
        // shared, so a collision cannot merge different pictures.
        for (int ri : byHash[h]) {
            const Region& r = regions_[ri];
            if (r.w != f.tw || r.h != f.th) continue;
            bool same = true;
            const unsigned char* rd = cairo_image_surface_get_data(r.s);
            int rs = cairo_image_surface_get_stride(r.s);
            for (int y = 0; y < f.th && same; ++y)
                same = std::memcmp(rd + static_cast<size_t>(r.sy + y) * rs + r.sx * 4,
                                   d + static_cast<size_t>(y0 + y) * stride + x0 * 4, f.tw * 4) == 0;
            if (same) {
                found = ri;
                break;
            }
        }
        if (found < 0) {
            found = static_cast<int>(regions_.size());
            regions_.push_back({f.s, x0, y0, f.tw, f.th, 0, 0, h});
            byHash[h].push_back(found);
        }
        f.region = found;
    }
    // Shelf packing, tallest first; 2 px of clear border around every region.
    const int pad = 2;
    double area = 0;
    int maxW = 0;
    for (auto& r : regions_) area += (r.w + pad) * (r.h + pad), maxW = std::max(maxW, r.w + pad);
    std::vector<int> order(regions_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // The stable sort keeps equal heights in the order of adding, so the same input gives the same
    // layout.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return regions_[a].h > regions_[b].h; });
    // Try a few sheet widths and keep the squarest result (textures stay small on every GPU).
    auto pack = [&](int width, bool place) {
        int x = pad, y = pad, shelfH = 0;
        for (int i : order) {
            Region& r = regions_[i];
            // A shelf is as tall as its tallest region; one that would touch the right border
            // starts the next shelf.
            if (x + r.w + pad > width) x = pad, y += shelfH + pad, shelfH = 0;
            if (place) r.x = x, r.y = y;
            x += r.w + pad;
            shelfH = std::max(shelfH, r.h);
        }
        return y + shelfH + pad;
    };
    int base = std::max(maxW + pad, static_cast<int>(std::ceil(std::sqrt(area * 1.1))));
    int sheetW = base, best = -1;
    // Tries 0.68 to 1.96 times the base width without placing anything. The smallest longer side
    // wins, and the earlier width wins a tie.
    for (int k = -4; k <= 12; ++k) {
        int w = std::max(maxW + pad, static_cast<int>(base * (1 + 0.08 * k)));
        w = std::min(std::max(w, 16), 8192);
        int h = pack(w, false);
        int score = std::max(w, h);
        if (best < 0 || score < best) best = score, sheetW = w;
    }
    int sheetH = pack(sheetW, true);
    if (sheetW > 8192 || sheetH > 8192) throw std::runtime_error("atlas too large: " + key_);
    sheet_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetW, sheetH);
    cairo_t* cr = cairo_create(sheet_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (auto& r : regions_) {
        // Shifts the whole source surface so that its trimmed box lands exactly on the region's
        // place; the rectangle keeps the rest out.
        cairo_set_source_surface(cr, r.s, r.x - r.sx, r.y - r.sy);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet_);
}

static std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&':
                o += "&amp;";
                break;
            case '<':
                o += "&lt;";
                break;
            case '>':
                o += "&gt;";
                break;
            case '"':
                o += "&quot;";
                break;
            case '\'':
                o += "&apos;";
                break;
            default:
                o += c;
        }
    }
    return o;
}

void Atlas::writeSparrow() {
    prepare(true);
    std::string base = key_.substr(key_.find_last_of('/') + 1);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" +
                      xmlEscape(base) + ".png\">\n";
    char buf[256];
    for (auto& f : frames_) {
        const Region& r = regions_[f.region];
        // The offsets are negative: a frame trimmed by 5 pixels on the left gets frameX -5, which
        // lets a reader restore the full frame size.
        std::snprintf(buf, sizeof buf,
                      "\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" frameX=\"%d\" frameY=\"%d\" "
                      "frameWidth=\"%d\" frameHeight=\"%d\"/>\n",
                      r.x, r.y, r.w, r.h, -f.tx, -f.ty, f.fw, f.fh);
        xml += "\t<SubTexture name=\"" + xmlEscape(f.name) + buf;
    }
    xml += "</TextureAtlas>\n";
    Out::writePng(library_, "images/" + key_ + ".png", sheet_);
    Out::write(library_, "images/" + key_ + ".xml", "TEXT", xml);
}

void Atlas::writePacker() {
    // The text lines hold only a rectangle and have no room for trim offsets, so frames stay
    // whole.
    prepare(false);
    std::string txt;
    char buf[128];
    for (auto& f : frames_) {
        const Region& r = regions_[f.region];
        std::snprintf(buf, sizeof buf, " = %d %d %d %d\n", r.x, r.y, r.w, r.h);
        txt += f.name + buf;
    }
    Out::writePng(library_, "images/" + key_ + ".png", sheet_);
    Out::write(library_, "images/" + key_ + ".txt", "TEXT", txt);
}

}  // namespace gen
