// The nine-slice painter: the statics of PixUI9SliceSprite that cut a source
// into sections, keep them in the section cache and paint them at any size.
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "BitmapFrontEnd.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixNumber.h"
#include "PixUI9SliceSprite.h"
#include "U.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {

// These names are the keys of _staticRects and of the map paintCompoundBitmap reads, so its size
// calls and places table must use the same spelling.
const char* const SECTION_NAMES[] = {"top.left", "top",         "top.right", "left",        "middle",
                                     "right",    "bottom.left", "bottom",    "bottom.right"};

double trunc(double v) { return PixNumber::toInt(v); }

// Works in place, so a rectangle handed to the painter comes back without its fractions: a width
// of 50.7 becomes 50.
void truncate(PixRect& r) {
    r.x = trunc(r.x);
    r.y = trunc(r.y);
    r.width = trunc(r.width);
    r.height = trunc(r.height);
}

// The runtime's integer parse: "0x" hexadecimal, else white space, a sign and
// the leading digits; no digits read as 0.
int parseInt(const std::string& text) {
    size_t i = 0;
    // The hexadecimal test runs before white space and sign are skipped, so "0x1F" gives 31 while
    // " 0x1F" and "-0x1F" stop at the x and give 0.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        long long v = 0;
        for (i = 2; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); i++) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
            // Masking at each digit keeps the low 32 bits, so long input wraps and v cannot
            // overflow; "0xFFFFFFFF" ends as -1 after the casts.
            v = (v * 16 + (c <= '9' ? c - '0' : c - 'a' + 10)) & 0xFFFFFFFFLL;
        }
        return static_cast<int>(static_cast<uint32_t>(v));
    }
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    // Stops at the first character that is no digit, so "12px" gives 12, and wraps as the
    // hexadecimal branch does: "4294967297" gives 1.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); i++)
        v = (v * 10 + (text[i] - '0')) & 0xFFFFFFFFLL;
    int32_t result = static_cast<int32_t>(static_cast<uint32_t>(v));
    // Negating as unsigned also works for the lowest int, where a plain minus would overflow.
    return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(result)) : result;
}

}  // namespace

void PixUI9SliceSprite::ensureScratchRects() {
    if (!_staticPixRect) _staticPixRect = PixRect::get();
    if (!_staticPixRect2) _staticPixRect2 = PixRect::get();
}

// paintBitmapSection stores sections under this key and paintScale9 writes the same keys into the
// use record. Both must get the same text for a section, or purgeSections would not find it.
std::string PixUI9SliceSprite::sectionKey(const std::string& assetId, const PixRect& s) {
    return assetId + "_" + PixNumber::toString(s.x) + "_" + PixNumber::toString(s.y) + "_" +
           PixNumber::toString(s.width) + "_" + PixNumber::toString(s.height) + "_";
}

std::string PixUI9SliceSprite::makePaintScale9Id(const std::string& assetId, const Slice9& slice9,
                                                 const PixRect::Ptr& rect) {
    // With asset "a" and slicing 4,4,7,7 the id starts "a_4,4,7,7_". Tile and smooth are left out,
    // since they change how sections are laid down and not which ones are cut; paintingKey does
    // include them.
    std::string id = assetId + "_";
    if (slice9)
        for (size_t i = 0; i < slice9->size(); i++) id += (i ? "," : "") + std::to_string((*slice9)[i]);
    return id + "_" + (rect ? rect->toString() : std::string("null"));
}

std::string PixUI9SliceSprite::paintScale9(const BitmapPtr& target, const std::string& assetId,
                                           const Slice9& slice9, const PixRect::Ptr& rect, int tile,
                                           bool smooth, const BitmapPtr& raw) {
    if (!slice9) return "";
    double W = 0, H = 0;
    // Only the source's size is needed here, to bound the right and bottom sections. Given raw
    // pixels win over the asset id, and the graphic cache is asked last.
    if (raw) {
        W = raw->get_width();
        H = raw->get_height();
    } else if (BitmapPtr bmp = U::getBmp(assetId)) {
        W = bmp->get_width();
        H = bmp->get_height();
    } else if (auto graphic = PixG::bitmap->get(assetId)) {
        W = graphic->width;
        H = graphic->height;
    }
    // A slicing with fewer than four numbers reads the missing ones as 0.
    auto at = [&](size_t i) { return i < slice9->size() ? double((*slice9)[i]) : 0.0; };
    double x1 = at(0), y1 = at(1), x2 = at(2), y2 = at(3);
    if (!_staticRects) {
        _staticRects = std::make_unique<std::map<std::string, PixRect::Ptr>>();
        for (const char* name : SECTION_NAMES) (*_staticRects)[name] = PixRect::get();
    }
    auto& r = *_staticRects;
    // The slicing holds two cut lines per axis, x1,y1 and x2,y2. A source of 11 by 11 cut at
    // 4,4,7,7 gives 4 by 4 corners, a top of 3 by 4 and a middle of 3 by 3.
    r["top.left"]->set(0, 0, x1, y1);
    r["top"]->set(x1, 0, x2 - x1, y1);
    r["top.right"]->set(x2, 0, W - x2, y1);
    r["left"]->set(0, y1, x1, y2 - y1);
    r["middle"]->set(x1, y1, x2 - x1, y2 - y1);
    r["right"]->set(x2, y1, W - x2, y2 - y1);
    r["bottom.left"]->set(0, y2, x1, H - y2);
    r["bottom"]->set(x1, y2, x2 - x1, H - y2);
    r["bottom.right"]->set(x2, y2, W - x2, H - y2);
    if (!cacheCounter) cacheCounter = std::make_unique<std::map<std::string, UseRecord>>();
    // The id must be made before painting: paintCompoundBitmap truncates rect in place, and resize
    // compares this id with one it made from the untruncated size.
    std::string id = makePaintScale9Id(assetId, slice9, rect);
    if (!cacheCounter->count(id)) {
        // A new record starts with a use count of 0. Painting does not count as a use; resize adds
        // it once the sprite takes the id.
        UseRecord record;
        record.subKeys = std::vector<std::string>();
        for (const char* name : SECTION_NAMES) record.subKeys->push_back(sectionKey(assetId, *r[name]));
        (*cacheCounter)[id] = std::move(record);
    }
    paintCompoundBitmap(target, assetId, r, rect, tile, smooth, raw);
    return id;
}

void PixUI9SliceSprite::paintCompoundBitmap(const BitmapPtr& target, const std::string& assetId,
                                            const std::map<std::string, PixRect::Ptr>& sectionRects,
                                            const PixRect::Ptr& rect, int tile, bool smooth,
                                            const BitmapPtr& raw) {
    ensureScratchRects();
    // The caller's rectangle is changed here, and the size is then copied out, so the places below
    // are worked out from whole numbers.
    truncate(*rect);
    const double W = rect->width, H = rect->height;
    // A missing section reads as an empty rectangle where others are placed by it.
    auto size = [&](const char* name) -> PixRect {
        auto it = sectionRects.find(name);
        PixRect s;
        if (it != sectionRects.end() && it->second) s.set(0, 0, it->second->width, it->second->height);
        return s;
    };
    const PixRect TL = size("top.left"), TR = size("top.right"), T = size("top"), BL = size("bottom.left"),
                  BR = size("bottom.right"), B = size("bottom"), L = size("left"), R = size("right");
    struct Place {
        const char* name;
        double x, y, w, h;
        int tile;
    };
    // Corners keep their source size and the other sections take what is left. With 4 by 4 corners
    // on a 50 by 20 target, the top starts at x 4 and is 50 - 4 - 4 = 42 wide, and the middle is
    // 42 by 12. On a target 6 wide the top comes to -2, which paintBitmapSection does not paint.
    // Top and bottom can repeat only sideways, left and right only downwards.
    const Place places[] = {
        {"top.left", 0, 0, TL.width, TL.height, TILE_NONE},
        {"top.right", W - TR.width, 0, TR.width, TR.height, TILE_NONE},
        {"top", TL.width, 0, W - TL.width - TR.width, T.height, tile & TILE_H},
        {"bottom.left", 0, H - BL.height, BL.width, BL.height, TILE_NONE},
        {"bottom.right", W - BR.width, H - BR.height, BR.width, BR.height, TILE_NONE},
        {"bottom", BL.width, H - B.height, W - BL.width - BR.width, B.height, tile & TILE_H},
        {"left", 0, TL.height, L.width, H - TL.height - BL.height, tile & TILE_V},
        {"right", W - R.width, TR.height, R.width, H - TR.height - BR.height, tile & TILE_V},
        {"middle", L.width, T.height, W - L.width - R.width, H - T.height - B.height, tile},
    };
    for (const Place& p : places) {
        auto it = sectionRects.find(p.name);
        if (it == sectionRects.end() || !it->second) continue;
        // One scratch rectangle serves all places in turn, so rect must be a different object;
        // resize passes _staticPixRect for that reason.
        _staticPixRect2->set(p.x, p.y, p.w, p.h);
        paintBitmapSection(target, assetId, it->second, _staticPixRect2, nullptr, p.tile, smooth, raw);
    }
}

void PixUI9SliceSprite::paintBitmapSection(const BitmapPtr& target, const std::string& assetId,
                                           const PixRect::Ptr& src, const PixRect::Ptr& dst,
                                           BitmapPtr srcGraphic, int tile, bool smooth,
                                           const BitmapPtr& raw) {
    // An explicit srcGraphic comes first, then the raw pixels, then the bitmap found by asset id.
    if (!srcGraphic) srcGraphic = raw ? raw : U::getBmp(assetId);
    truncate(*src);
    truncate(*dst);
    std::string key;
    BitmapPtr section;
    bool keyed = false;
    if (useSectionCache) {
        if (!sectionCache) sectionCache = std::make_unique<std::unordered_map<std::string, BitmapPtr>>();
        // The key is built after src is truncated, from the asset id and rectangle alone, so a
        // section found in the cache is used without looking at srcGraphic.
        key = sectionKey(assetId, *src);
        keyed = true;
        auto it = sectionCache->find(key);
        if (it != sectionCache->end()) section = it->second;
    }
    if (!section) {
        // The kit takes no negative sizes: such a section is cut empty.
        section = std::make_shared<displaykit::BitmapData>(std::max(0, int(src->width)),
                                                           std::max(0, int(src->height)), true, 0x00FFFFFF);
        _staticRect2.setTo(src->x, src->y, src->width, src->height);
        if (srcGraphic) section->copyPixels(*srcGraphic, _staticRect2, _staticPointZero);
        // With the section cache off, keyed stays false and the section lives only for this call.
        if (keyed) (*sectionCache)[key] = section;
        bitmapsCreated++;
    }
    // The section is cut and cached even when the destination has no area; only the painting is
    // skipped.
    if (dst->width > 0 && dst->height > 0) {
        // _staticRect2 held the source area above and now goes by reference into bitmapFillRect,
        // which must therefore keep to _staticRect for its own work.
        _staticRect2.setTo(dst->x, dst->y, dst->width, dst->height);
        bitmapFillRect(target, _staticRect2, section, tile, smooth);
    }
}

void PixUI9SliceSprite::bitmapFillRect(const BitmapPtr& target, const displaykit::Rectangle& rect,
                                       const BitmapPtr& source, int tile, bool smooth) {
    // The section is built up on a canvas of its own, so that repeated tiles running over the edge
    // cannot reach neighbouring sections of the target. The rectangle needs a positive size, which
    // paintBitmapSection checks.
    auto canvas = std::make_shared<displaykit::BitmapData>(PixNumber::toInt(rect.width),
                                                           PixNumber::toInt(rect.height), true, 0x00000000);
    const double sw = source->get_width(), sh = source->get_height();
    _staticMatrix.identity();
    _staticRect.setTo(0, 0, sw, sh);
    // An axis that does not repeat is stretched to the full size: 3 pixels into 42 scale by 14. A
    // repeating axis keeps scale 1, and _staticRect ends up as the area of the first tile.
    if ((tile & TILE_H) == 0) {
        _staticMatrix.scale(rect.width / sw, 1);
        _staticRect.width = rect.width;
    }
    if ((tile & TILE_V) == 0) {
        _staticMatrix.scale(1, rect.height / sh);
        _staticRect.height = rect.height;
    }
    if (sw == rect.width && sh == rect.height) {
        _staticPoint = displaykit::Point(0, 0);
        canvas->copyPixels(*source, source->get_rect(), _staticPoint);
    } else if (sw > 0 && sh > 0) {
        // An empty section would scale without bound: it leaves the canvas transparent.
        canvas->draw(*source, &_staticMatrix, nullptr, std::nullopt, nullptr, smooth);
    }
    if (tile != 0) {
        // The first tile is already drawn at 0 and is copied onward from the canvas itself. A tile
        // 3 wide on a canvas 10 wide goes to 3, 6, 9 and 12, the last of them past the edge.
        if (tile & TILE_H) {
            _staticPoint = displaykit::Point(0, 0);
            // A zero-width step would never end.
            while (rect.width > _staticPoint.x && _staticRect.width > 0) {
                _staticPoint.x += _staticRect.width;
                canvas->copyPixels(*canvas, _staticRect, _staticPoint);
            }
        }
        if (tile & TILE_V) {
            _staticPoint = displaykit::Point(0, 0);
            // The row is complete by now, so the whole canvas width is copied down. The horizontal
            // pass has to come first for this.
            _staticRect.width = canvas->get_width();
            while (rect.height > _staticPoint.y && _staticRect.height > 0) {
                _staticPoint.y += _staticRect.height;
                canvas->copyPixels(*canvas, _staticRect, _staticPoint);
            }
        }
    }
    _staticPoint = displaykit::Point(rect.x, rect.y);
    target->copyPixels(*canvas, canvas->get_rect(), _staticPoint);
    PixDestroyUtil::dispose(canvas);
}

// Only the number of parts is checked: "4,4,7" gives null, while "4,4,7," has an empty fourth part
// that parseInt reads as 0, as it does a part without digits.
std::optional<std::vector<int>> PixUI9SliceSprite::getRectIntsFromString(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    if (parts.size() != 4) return std::nullopt;
    std::vector<int> ints;
    for (const std::string& part : parts) ints.push_back(parseInt(part));
    return ints;
}

// The four numbers are passed on in the order x, y, width, height, and null is handed through when
// there are not four parts.
std::optional<displaykit::Rectangle> PixUI9SliceSprite::getRectFromString(const std::string& text) {
    auto ints = getRectIntsFromString(text);
    if (!ints) return std::nullopt;
    return displaykit::Rectangle((*ints)[0], (*ints)[1], (*ints)[2], (*ints)[3]);
}
