#include "displaykit/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BDF_H

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "displaykit/DecodeError.h"
#include "displaykit/FontFace.h"
#include "displaykit/FontFileKind.h"
#include "displaykit/KitError.h"
#include "displaykit/StrikeShrink.h"
#include "displaykit/TellOnce.h"
#include "windowkit/Assets.h"

namespace fs = std::filesystem;

namespace displaykit {

namespace {

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

const char* const kFontDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/freefont/"};

std::string systemFontFile(const std::string& file) {
    std::error_code ec;
    for (const char* d : kFontDirs)
        if (fs::exists(std::string(d) + file, ec)) return std::string(d) + file;
    return "";
}

// Faces the kit provides by itself: its default families and the engine's
// built-in fonts, each from the free fonts of the system (regular, bold,
// italic, bold italic files).
struct BuiltinFamily {
    const char* name;
    const char* id;  // the engine asset id that names it, or null
    const char* files[4];
};
const BuiltinFamily kBuiltins[] = {
    {"_sans",
     nullptr,
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {"_serif",
     nullptr,
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}},
    {"_typewriter",
     nullptr,
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"}},
    {"Nokia Cellphone FC Small",
     "pix/fonts/nokiafc22.ttf",
     {"DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf", "DejaVuSansCondensed-Oblique.ttf",
      "DejaVuSansCondensed-BoldOblique.ttf"}},
    {"Monsterrat",
     "pix/fonts/monsterrat.ttf",
     {"FreeSans.ttf", "FreeSansBold.ttf", "FreeSansOblique.ttf", "FreeSansBoldOblique.ttf"}},
};
const char* const kStyles[] = {"regular", "bold", "italic", "boldItalic"};

struct Registry {
    std::map<std::string, std::vector<std::shared_ptr<Font>>> byName;
    std::vector<std::pair<std::string, std::string>> pending;  // id, name
    std::map<std::string, std::shared_ptr<FontFace>> faces;    // by path
    std::map<std::string, std::shared_ptr<Font>> byId;
    // Files told about (one that does not open or draw, a face with glyphs
    // drawn as missing or lacking a character), once each: a damaged font is
    // asked for again by every text that names it, and again after every
    // overlay change.
    TellOnce told;
    bool builtinsDone = false;
    uint64_t assetsSeen = 0;    // the asset generation the fonts of ids were read under
    bool pendingFresh = false;  // registrations by id not tried since they came or the libraries changed
    // Files of the overlay opened: read again under a new overlay, as a mod's
    // other files are, since a mod folder mounted again may hold other bytes.
    std::set<std::string> overlayFiles;
    Font::FailureReport report = nullptr;
};

uint64_t gFontGeneration = 1;

Registry& reg() {
    static Registry r;
    return r;
}

// Tells the message about a file, unless the file was told about before.
void reportFontFailure(const std::string& file, const std::string& message) {
    if (!reg().told.first(file)) return;
    if (auto to = reg().report)
        to(file, message);
    else
        std::fprintf(stderr, "Font: %s\n", message.c_str());
}

void addFont(const std::shared_ptr<Font>& font) {
    auto& list = reg().byName[font->fontName];
    for (auto& f : list)
        if (f->path() == font->path()) return;
    list.push_back(font);
    ++gFontGeneration;
}

// Tells once that a font file does not read, with what is drawn instead.
void reportUnreadable(const std::string& file, const std::string& error, const std::string& instead) {
    reportFontFailure(file, error + "; " + instead);
}

// After the libraries or the overlay changed, every font registered from an
// id is read again from the id's file now, and replaces the one it was in its
// family; the registrations still waiting are tried again.
void followAssets() {
    Registry& r = reg();
    const uint64_t now = windowkit::Assets::generation();
    if (now == r.assetsSeen) return;
    r.assetsSeen = now;
    r.pendingFresh = true;
    r.byId.clear();
    for (const std::string& file : r.overlayFiles) r.faces.erase(file);
    r.overlayFiles.clear();
    for (auto& [name, list] : r.byName)
        for (auto& f : list) {
            if (f->assetId().empty()) continue;
            auto current = Font::fromAsset(f->assetId());
            if (!current || current->path() == f->path()) continue;
            auto replacing = std::make_shared<Font>(*current);
            replacing->fontName = f->fontName;
            f = replacing;
            ++gFontGeneration;
        }
}

void registerBuiltins() {
    Registry& r = reg();
    if (r.builtinsDone) return;
    r.builtinsDone = true;
    for (auto& fam : kBuiltins) {
        for (int s = 0; s < 4; ++s) {
            std::string file = systemFontFile(fam.files[s]);
            if (file.empty()) continue;
            try {
                auto f = Font::fromFile(file, fam.name);
                f->fontStyle = kStyles[s];
                addFont(f);
            } catch (const KitError&) {
            }
        }
    }
    // A machine without the DejaVu files still draws with FreeSans.
    if (r.byName["_sans"].empty()) {
        std::string file = systemFontFile("FreeSans.ttf");
        if (!file.empty()) addFont(Font::fromFile(file, "_sans"));
    }
}

// Registrations by id take the font once a library lists the id (or it is a
// built-in engine font), under the name the library gives it: a file of the
// same path in the working folder, found before the libraries load, would
// register under its file's family name. Tried again when the libraries change.
void processPending() {
    Registry& r = reg();
    if (r.pending.empty() || !r.pendingFresh) return;
    r.pendingFresh = false;
    auto pending = std::move(r.pending);
    r.pending.clear();
    for (auto& entry : pending) {
        // Named, not bound: a lambda below takes the id.
        const std::string& id = entry.first;
        const std::string& name = entry.second;
        auto res = windowkit::Assets::resolve(id, windowkit::AssetType::FONT);
        const bool builtin = std::any_of(std::begin(kBuiltins), std::end(kBuiltins),
                                         [&](const BuiltinFamily& fam) { return fam.id && id == fam.id; });
        if (!res.library && !builtin) {
            // Not available yet (its library may load later).
            r.pending.emplace_back(id, name);
            continue;
        }
        auto f = Font::fromAsset(id);
        if (!f) {
            // Listed, and its file does not read: told once, never opened again for every text.
            const std::string file = res.library ? res.library->getOwnPath(res.id) : "";
            try {
                if (!file.empty()) Font::fromFile(file);
            } catch (const KitError& e) {
                reportUnreadable(file, e.what(), "texts of its name draw with the default font");
            }
            continue;
        }
        if (!name.empty() && name != f->fontName) {
            auto renamed = std::make_shared<Font>(*f);
            renamed->fontName = name;
            f = renamed;
        }
        addFont(f);
    }
}

// What every lookup by name sees first: the kit's own faces, the fonts of ids
// as the libraries and the overlay give them now, and registrations whose
// library has loaded since.
void refreshFonts() {
    registerBuiltins();
    followAssets();
    processPending();
}

bool styleBold(const std::string& s) { return s == "bold" || s == "boldItalic"; }
bool styleItalic(const std::string& s) { return s == "italic" || s == "boldItalic"; }

const std::vector<std::shared_ptr<Font>>* findFamily(const std::string& name) {
    auto& byName = reg().byName;
    auto it = byName.find(name);
    if (it != byName.end() && !it->second.empty()) return &it->second;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (auto& [n, list] : byName) {
        std::string l = n;
        std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
        if (l == lower && !list.empty()) return &list;
    }
    return nullptr;
}

}  // namespace

// ---- FontFace ----

namespace {

bool isBlankCharacter(FT_ULong c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x2064) || c == 0x3000 || c == 0xFEFF;
}

// Row y (from the top) of a bitmap: a negative pitch flows up from the last row.
const uint8_t* bitmapRow(const FT_Bitmap& bm, int y) {
    if (bm.pitch >= 0) return bm.buffer + size_t(y) * size_t(bm.pitch);
    return bm.buffer + size_t(int(bm.rows) - 1 - y) * size_t(-bm.pitch);
}

// A bitmap as 8-bit coverage, whatever its pixel mode: 1-, 2- and 4-bit
// levels, and grays of fewer than 256 levels, are stretched to 0-255; an LCD
// bitmap takes the mean of each pixel's three samples, a colour one its alpha.
// A mode it does not know gives no pixels.
std::vector<uint8_t> bitmapCoverage(const FT_Bitmap& bm, int& width, int& height) {
    width = int(bm.width);
    height = int(bm.rows);
    if (bm.pixel_mode == FT_PIXEL_MODE_LCD) width /= 3;
    if (bm.pixel_mode == FT_PIXEL_MODE_LCD_V) height /= 3;
    switch (bm.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
        case FT_PIXEL_MODE_GRAY2:
        case FT_PIXEL_MODE_GRAY4:
        case FT_PIXEL_MODE_GRAY:
        case FT_PIXEL_MODE_LCD:
        case FT_PIXEL_MODE_LCD_V:
        case FT_PIXEL_MODE_BGRA:
            break;
        default:
            width = height = 0;
    }
    if (!bm.buffer) width = height = 0;
    std::vector<uint8_t> out(size_t(width) * size_t(height));
    const int grays = bm.num_grays > 1 ? int(bm.num_grays) : 256;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bitmapRow(bm, bm.pixel_mode == FT_PIXEL_MODE_LCD_V ? 3 * y : y);
        uint8_t* to = &out[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x) {
            switch (bm.pixel_mode) {
                case FT_PIXEL_MODE_MONO:
                    to[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
                    break;
                case FT_PIXEL_MODE_GRAY2:
                    to[x] = uint8_t(((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 85);
                    break;
                case FT_PIXEL_MODE_GRAY4:
                    to[x] = uint8_t(((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 17);
                    break;
                case FT_PIXEL_MODE_GRAY:
                    to[x] = grays == 256 ? row[x] : uint8_t(std::min(255, row[x] * 255 / (grays - 1)));
                    break;
                case FT_PIXEL_MODE_LCD:
                    to[x] = uint8_t((row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3);
                    break;
                case FT_PIXEL_MODE_LCD_V:
                    to[x] = uint8_t((row[x] + bitmapRow(bm, 3 * y + 1)[x] + bitmapRow(bm, 3 * y + 2)[x]) / 3);
                    break;
                default:  // BGRA
                    to[x] = row[4 * x + 3];
            }
        }
    }
    return out;
}

bool bitmapHasInk(const FT_Bitmap& bm) {
    int w = 0, h = 0;
    const std::vector<uint8_t> coverage = bitmapCoverage(bm, w, h);
    return std::any_of(coverage.begin(), coverage.end(), [](uint8_t c) { return c != 0; });
}

// A strike's glyph at `scale` times the strike's size. Larger: each pixel is
// the strike's pixel under its centre, so a pixel font keeps hard edges (and
// at a whole scale, square pixels), its edges the strike's, scaled and
// rounded. Smaller: an area average, which keeps every stroke.
void scaleStrikeGlyph(Glyph& g, double scale) {
    if (scale < 1) return shrinkStrikeGlyph(g, scale);
    if (scale == 1 || g.width == 0 || g.height == 0) return;
    const int x0 = int(std::lround(g.left * scale));
    const int x1 = std::max(x0 + 1, int(std::lround((g.left + g.width) * scale)));
    const int top = int(std::lround(g.top * scale));
    const int bottom = std::min(top - 1, int(std::lround((g.top - g.height) * scale)));
    const int w = x1 - x0, h = top - bottom;
    std::vector<uint8_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const double up = (top - y - 0.5) / scale;  // the row's centre above the baseline, in strike pixels
        const int sy = std::clamp(int(std::floor(g.top - up)), 0, g.height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(int(std::floor((x0 + x + 0.5) / scale - g.left)), 0, g.width - 1);
            out[size_t(y) * size_t(w) + size_t(x)] = g.coverage[size_t(sy) * size_t(g.width) + size_t(sx)];
        }
    }
    g.coverage = std::move(out);
    g.width = w;
    g.height = h;
    g.left = x0;
    g.top = top;
}

// Synthesised bold of a bitmap: each row smeared `strength` pixels to the right.
void emboldenStrikeGlyph(Glyph& g, int strength) {
    if (g.width == 0 || g.height == 0 || strength <= 0) return;
    const int w = g.width + strength;
    std::vector<uint8_t> out(size_t(w) * size_t(g.height));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t v = 0;
            for (int from = std::max(0, x - strength); from <= std::min(x, g.width - 1); ++from)
                v = std::max(v, g.coverage[size_t(y) * size_t(g.width) + size_t(from)]);
            out[size_t(y) * size_t(w) + size_t(x)] = v;
        }
    g.coverage = std::move(out);
    g.width = w;
}

// The slant of synthesised italic, as the outlines' shear (0x3800 / 0x10000).
constexpr double kItalicSlant = 0.21875;

// Synthesised italic of a bitmap: each row moved right by its height above the baseline times the slant.
void slantStrikeGlyph(Glyph& g) {
    if (g.width == 0 || g.height == 0) return;
    auto shift = [&](int y) { return int(std::lround((g.top - y - 0.5) * kItalicSlant)); };
    const int low = shift(g.height - 1), high = shift(0);
    const int w = g.width + high - low;
    std::vector<uint8_t> out(size_t(w) * size_t(g.height));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            out[size_t(y) * size_t(w) + size_t(x + shift(y) - low)] =
                g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
    g.coverage = std::move(out);
    g.width = w;
    g.left += low;
}

// What a face of strikes only does not draw, checked on a strike when it
// opens: colour images (whose coverage would be a grey silhouette) or
// bitmaps without ink. Empty when it draws.
std::string strikeRefusal(FT_Face face, const std::vector<unsigned>& sample) {
    if (FT_Select_Size(face, 0) != 0) return "cannot be read: its bitmap strikes cannot be selected";
    if (FT_HAS_COLOR(face)) {
        for (unsigned index : sample) {
            if (FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) continue;
            if (face->glyph->format == FT_GLYPH_FORMAT_BITMAP &&
                face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA)
                return "cannot be drawn: its glyphs are colour images (a colour bitmap font), which the game "
                       "does not draw";
            break;
        }
    }
    for (unsigned index : sample)
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_BITMAP && bitmapHasInk(face->glyph->bitmap))
            return "";
    return "cannot be drawn: none of its characters has a bitmap with ink";
}

// Whether any glyph of the sample has an outline with points.
bool outlinesHaveInk(FT_Face face, const std::vector<unsigned>& sample) {
    for (unsigned index : sample)
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0)
            return true;
    return false;
}

// The charset a bitmap font names ("ISO8859-5"), empty for other fonts; its
// encoding part ("5") in `encodingPart`.
std::string bitmapCharset(FT_Face face, std::string* encodingPart = nullptr) {
    const char* encoding = nullptr;
    const char* registry = nullptr;
    if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) != 0 || !registry) return "";
    if (encodingPart) *encodingPart = encoding ? encoding : "";
    return std::string(registry) + (encoding && *encoding ? std::string("-") + encoding : "");
}

using CharsetTable = std::vector<std::pair<char32_t, uint8_t>>;

// Each character of an 8-bit charset the C library converts, with its byte,
// by code point: every byte converted alone, those that are no character or
// more than one left out (of two bytes of one character, the lower is kept).
// Empty when the library does not know the charset, or when it is a
// multi-byte one (a byte alone is part of a character).
CharsetTable byteCharsetTable(const std::string& charset) {
    iconv_t cd = iconv_open("UTF-32BE", charset.c_str());
    if (cd == iconv_t(-1)) return {};
    CharsetTable out;
    bool multiByte = false;
    for (int b = 0; b < 256 && !multiByte; ++b) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        char in = char(b);
        unsigned char converted[16];
        char* from = &in;
        char* to = reinterpret_cast<char*>(converted);
        size_t inLeft = 1, outLeft = sizeof converted;
        if (iconv(cd, &from, &inLeft, &to, &outLeft) == size_t(-1)) {
            multiByte = errno == EINVAL;
            continue;
        }
        if (sizeof converted - outLeft != 4) continue;
        out.emplace_back(char32_t(converted[0]) << 24 | char32_t(converted[1]) << 16 |
                             char32_t(converted[2]) << 8 | char32_t(converted[3]),
                         uint8_t(b));
    }
    iconv_close(cd);
    if (multiByte) return {};
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.erase(
        std::unique(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        out.end());
    return out;
}

// The table of the 8-bit charset a bitmap font is coded in, by its whole name
// ("KOI8-R") or, when that is unknown, by its encoding part alone
// ("MICROSOFT-CP1251"); empty when neither is one the C library converts.
CharsetTable bitmapCharsetTable(FT_Face face) {
    std::string encoding;
    const std::string charset = bitmapCharset(face, &encoding);
    if (charset.empty()) return {};
    CharsetTable table = byteCharsetTable(charset);
    const bool encodingNamesOne =
        std::any_of(encoding.begin(), encoding.end(), [](unsigned char c) { return std::isalpha(c); });
    if (table.empty() && encodingNamesOne) table = byteCharsetTable(encoding);
    return table;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::open(const std::string& path, std::string* why) {
    auto refuse = [why](const std::string& reason) -> std::shared_ptr<FontFace> {
        if (why) *why = reason;
        return nullptr;
    };
    FT_Library lib = library();
    if (!lib) return refuse("cannot be read: the font library did not start");
    std::error_code ec;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        return refuse("cannot be read: the file is empty");
    FT_Face face = nullptr;
    if (const FT_Error error = FT_New_Face(lib, path.c_str(), 0, &face); error != 0) {
        // No reader took the file: it may be a font the game does not read, or no font at all.
        if (error == FT_Err_Unknown_File_Format) return refuse(unknownFontFileReason(path));
        return refuse("cannot be read: it is cut or damaged");
    }
    std::shared_ptr<FontFace> f(new FontFace());
    f->face_ = face;  // closed with f when refused
    if (!face->charmap) {
        // Every character of a text would be missing, unless it is a bitmap
        // font of an 8-bit charset: its characters are found by their bytes.
        if (face->num_charmaps == 0) return refuse("cannot be drawn: it maps no character to a glyph");
        f->charset_ = bitmapCharsetTable(face);
        if (f->charset_.empty() || FT_Set_Charmap(face, face->charmaps[0]) != 0) {
            const std::string charset = bitmapCharset(face);
            return refuse("cannot be drawn: its characters are not coded in Unicode" +
                          (charset.empty() ? std::string() : " but in " + charset));
        }
    }
    if (FT_IS_SCALABLE(face)) {
        // A file damaged inside its glyph data opens, then draws nothing: the
        // outlines of the characters every text uses must load.
        int mapped = 0, broken = 0;
        for (char32_t c = 0x21; c < 0x7F; ++c) {
            const FT_UInt index = f->glyphIndex(c);
            if (index == 0) continue;
            ++mapped;
            if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) ++broken;
        }
        if (broken > 0)
            return refuse("cannot be read: the outlines of " + std::to_string(broken) + " of its " +
                          std::to_string(mapped) + " printable ASCII characters cannot be read");
    }
    // Outlines are drawn when there are any; else the bitmap strikes, as a
    // face of strikes only (or of empty outlines beside its strikes). A face
    // that maps no visible character lacks every one a text needs, and is
    // told so when a text needs one (Font::Resolved::faceOf).
    const std::vector<unsigned> sample = f->sampleGlyphs();
    const bool outlined = FT_IS_SCALABLE(face) && (sample.empty() || outlinesHaveInk(face, sample));
    if (!outlined) {
        if (!FT_HAS_FIXED_SIZES(face))
            return refuse("cannot be drawn: none of its characters has an outline");
        const std::string refusal = sample.empty() ? "" : strikeRefusal(face, sample);
        if (!refusal.empty()) return refuse(refusal);
    }
    f->path_ = path;
    f->family_ = face->family_name ? face->family_name : fs::path(path).stem().string();
    f->bold_ = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    f->italic_ = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    f->strikes_ = !outlined;
    return f;
}

FontFace::~FontFace() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

int FontFace::glyphLimit(int pixelSize) { return 6 * std::max(pixelSize, 0) + 16; }

unsigned FontFace::glyphIndex(char32_t cp) const {
    FT_Face face = static_cast<FT_Face>(face_);
    if (charset_.empty()) return FT_Get_Char_Index(face, FT_ULong(cp));
    auto it = std::lower_bound(charset_.begin(), charset_.end(), cp,
                               [](const std::pair<char32_t, uint8_t>& e, char32_t c) { return e.first < c; });
    return it != charset_.end() && it->first == cp ? FT_Get_Char_Index(face, it->second) : 0;
}

char32_t FontFace::nextCharacter(char32_t cp, bool first, unsigned& index) const {
    FT_Face face = static_cast<FT_Face>(face_);
    if (charset_.empty()) {
        FT_UInt at = 0;
        const FT_ULong c = first ? FT_Get_First_Char(face, &at) : FT_Get_Next_Char(face, FT_ULong(cp), &at);
        index = at;
        return char32_t(c);
    }
    auto it = first ? charset_.begin()
                    : std::upper_bound(
                          charset_.begin(), charset_.end(), cp,
                          [](char32_t c, const std::pair<char32_t, uint8_t>& e) { return c < e.first; });
    for (; it != charset_.end(); ++it)
        if ((index = FT_Get_Char_Index(face, it->second)) != 0) return it->first;
    index = 0;
    return 0;
}

std::vector<unsigned> FontFace::sampleGlyphs() const {
    std::vector<unsigned> out;
    for (char32_t c = 0x21; c < 0x7F; ++c)
        if (const unsigned index = glyphIndex(c)) out.push_back(index);
    const size_t ascii = out.size();
    unsigned index = 0;
    for (char32_t c = nextCharacter(0, true, index); index != 0 && out.size() < ascii + 64;
         c = nextCharacter(c, false, index))
        if (!isBlankCharacter(c) && (c < 0x21 || c >= 0x7F)) out.push_back(index);
    return out;
}

namespace {

// Whether a loaded glyph's outline fits the limit of its size, before it is
// rendered (a strike's bitmap: as scaled to the size).
bool glyphFitsLimit(FT_GlyphSlot slot, int pixelSize, double scale) {
    const double limit = FontFace::glyphLimit(pixelSize);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        return (double(box.xMax) - double(box.xMin)) / 64.0 <= limit &&
               (double(box.yMax) - double(box.yMin)) / 64.0 <= limit;
    }
    return std::fabs(slot->metrics.width / 64.0 * scale) <= limit &&
           std::fabs(slot->metrics.height / 64.0 * scale) <= limit;
}

std::string codePointName(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
    return buf;
}

// "U+0041 ("A")", the character shown when it is printable ASCII.
std::string characterName(char32_t cp) {
    return codePointName(cp) + (cp > 0x20 && cp < 0x7F ? std::string(" (\"") + char(cp) + "\")" : "");
}

}  // namespace

bool FontFace::selectSize(int pixelSize) {
    if (pixelSize == currentSize_) return true;
    FT_Face face = static_cast<FT_Face>(face_);
    if (!strikes_) {
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) return false;
    } else {
        // The strike nearest the size; of two as near, the smaller, which is
        // scaled up and keeps every pixel row.
        int best = -1;
        double bestSize = 0;
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            const FT_Bitmap_Size& size = face->available_sizes[i];
            const double px = size.y_ppem > 0 ? size.y_ppem / 64.0 : double(size.height);
            if (px <= 0) continue;
            const double off = std::fabs(px - pixelSize), bestOff = std::fabs(bestSize - pixelSize);
            if (best < 0 || off < bestOff || (off == bestOff && px < bestSize)) best = i, bestSize = px;
        }
        if (best < 0 || FT_Select_Size(face, best) != 0) return false;
        strikeScale_ = pixelSize / bestSize;
    }
    currentSize_ = pixelSize;
    return true;
}

FontMetrics FontFace::metrics(int pixelSize) {
    auto it = metrics_.find(pixelSize);
    if (it != metrics_.end()) return it->second;
    FT_Face face = static_cast<FT_Face>(face_);
    FontMetrics m;
    if (pixelSize > 0 && selectSize(pixelSize)) {
        const double ascent = face->size->metrics.ascender / 64.0;
        const double descent = -face->size->metrics.descender / 64.0;
        if (strikes_) {
            // The strike's, in the asked size.
            m.ascent = std::ceil(ascent * strikeScale_ - 1e-9);
            m.descent = std::ceil(descent * strikeScale_ - 1e-9);
        } else {
            m.ascent = std::ceil(ascent);
            m.descent = std::ceil(descent);
        }
    }
    metrics_[pixelSize] = m;
    return m;
}

const Glyph& FontFace::glyph(char32_t cp, int pixelSize, bool synthBold, bool synthItalic) {
    uint64_t key = uint64_t(cp) | (uint64_t(pixelSize & 0xFFFF) << 32) | (uint64_t(synthBold) << 48) |
                   (uint64_t(synthItalic) << 49);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    FT_Face face = static_cast<FT_Face>(face_);
    if (pixelSize > 0 && selectSize(pixelSize)) {
        const double scale = strikes_ ? strikeScale_ : 1;
        FT_Matrix shear{0x10000, synthItalic ? 0x3800 : 0, 0, 0x10000};
        if (!strikes_) FT_Set_Transform(face, &shear, nullptr);
        // Loads a glyph and emboldens it as asked; the extra advance bold takes, or -1 when it does not load.
        auto load = [&](unsigned index) -> double {
            // Outlines, never the bitmaps a scalable face may hold beside
            // them; a face drawn from its strikes loads their bitmaps.
            const FT_Int32 flags = strikes_ ? FT_LOAD_DEFAULT : FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;
            if (FT_Load_Glyph(face, index, flags) != 0) return -1;
            FT_GlyphSlot slot = face->glyph;
            // A bitmap is widened once scaled (below).
            if (synthBold && strikes_) return double(std::max(1L, std::lround(pixelSize / 24.0)));
            if (!synthBold || slot->format != FT_GLYPH_FORMAT_OUTLINE) return 0;
            const FT_Pos strength = FT_Pos(std::max(1, pixelSize) * 64 / 24);
            FT_Outline_Embolden(&slot->outline, strength);
            return strength / 64.0;
        };
        const unsigned index = glyphIndex(cp);
        double extra = load(index);
        const char* refusal = nullptr;
        if (extra < 0)
            refusal = "cannot be read";
        else if (!glyphFitsLimit(face->glyph, pixelSize, scale))
            refusal = "is larger than its size allows";
        if (refusal) {
            // Drawn as missing: the face's own missing glyph when it is fine, else nothing.
            ++refused_;
            reportFontFailure(path_, "Font file " + path_ + ": the glyph of " + codePointName(cp) + " at " +
                                         std::to_string(pixelSize) + " px " + refusal +
                                         "; such glyphs are drawn as missing");
            const bool wasMissingGlyph = index == 0;
            extra = wasMissingGlyph ? -1 : load(0);
            if (extra >= 0 && !glyphFitsLimit(face->glyph, pixelSize, scale)) extra = -1;
        }
        if (extra >= 0) {
            FT_GlyphSlot slot = face->glyph;
            // A bitmap (a strike's) is left as it is.
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
                g.coverage = bitmapCoverage(slot->bitmap, g.width, g.height);
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                if (strikes_) {
                    scaleStrikeGlyph(g, scale);
                    if (synthBold) emboldenStrikeGlyph(g, int(extra));
                    if (synthItalic) slantStrikeGlyph(g);
                }
                cachedBytes_ += g.coverage.size();
            }
            g.advance = slot->advance.x / 64.0 * scale + extra;
        }
        if (!strikes_) FT_Set_Transform(face, nullptr, nullptr);
        // A character the face lacks, drawn as a missing glyph that is empty, leaves its text blank.
        if (!isBlankCharacter(cp) && index == 0 &&
            std::none_of(g.coverage.begin(), g.coverage.end(), [](uint8_t c) { return c != 0; }))
            reportFontFailure(path_, "Font file " + path_ + " has no glyph of " + characterName(cp) +
                                         ", the first character of a text it lacks, and its missing glyph is "
                                         "empty: the characters it lacks are not drawn");
    }
    return glyphs_.emplace(key, std::move(g)).first->second;
}

bool FontFace::hasCharacter(char32_t cp) const { return glyphIndex(cp) != 0; }

std::vector<char32_t> FontFace::characters() const {
    std::vector<char32_t> out;
    unsigned index = 0;
    for (char32_t c = nextCharacter(0, true, index); index != 0; c = nextCharacter(c, false, index))
        out.push_back(c);
    return out;
}

// ---- Font ----

std::shared_ptr<Font> Font::fromFile(const std::string& path, const std::string& name) {
    auto& faces = reg().faces;
    auto known = faces.find(path);
    std::shared_ptr<FontFace> face = known != faces.end() ? known->second : nullptr;
    if (!face) {
        std::string why;
        face = FontFace::open(path, &why);
        if (!face) {
            std::error_code ec;
            if (!fs::exists(path, ec)) throw KitError("Font file not found: " + path);
            throw DecodeError("Font file " + path + " " + why);
        }
        faces[path] = face;
    }
    auto f = std::make_shared<Font>();
    f->path_ = path;
    f->face_ = face;
    f->fontName = name.empty() ? face->familyName() : name;
    f->fontStyle = face->isBold() ? (face->isItalic() ? "boldItalic" : "bold")
                                  : (face->isItalic() ? "italic" : "regular");
    return f;
}

void Font::registerFont(const std::shared_ptr<Font>& font) {
    if (font) addFont(font);
}

void Font::registerFont(const std::string& id, const std::string& name) {
    reg().pending.emplace_back(id, name);
    reg().pendingFresh = true;
}

std::vector<std::shared_ptr<Font>> Font::enumerateFonts(bool) {
    refreshFonts();
    std::vector<std::shared_ptr<Font>> out;
    for (auto& [n, list] : reg().byName)
        if (n.empty() || n[0] != '_') out.insert(out.end(), list.begin(), list.end());
    return out;
}

std::shared_ptr<Font> Font::fromAsset(const std::string& id) {
    Registry& r = reg();
    followAssets();
    auto cached = r.byId.find(id);
    if (cached != r.byId.end()) return cached->second;
    std::shared_ptr<Font> font;
    auto res = windowkit::Assets::resolve(id, windowkit::AssetType::FONT);
    if (res.library) {
        // A built-in engine font keeps the family name the engine knows it by,
        // whatever family its file declares.
        std::string name = res.library->fontNameOf(res.id);
        for (auto& fam : kBuiltins)
            if (name.empty() && fam.id && id == fam.id) name = fam.name;
        const std::string own = res.library->getOwnPath(res.id);
        const std::string file = res.library->getPath(res.id);
        // A mod's file that does not read leaves the library's own in its
        // place, and is told here, since no caller sees it fail. The library's
        // own file failing answers null: the caller says so.
        std::string modError;
        if (!file.empty() && file != own) {
            r.overlayFiles.insert(file);
            try {
                font = fromFile(file, name);
            } catch (const KitError& e) {
                modError = e.what();
            }
            // The characters the mod's file lacks are drawn with the game's.
            if (font && !own.empty()) {
                try {
                    font->fallback_ = fromFile(own, name)->face();
                } catch (const KitError&) {
                }
            }
        }
        if (!font && !own.empty()) {
            try {
                font = fromFile(own, name);
            } catch (const KitError&) {
            }
        }
        if (!modError.empty())
            reportUnreadable(
                file, modError,
                font ? "the game's own font is drawn in its place" : "the text draws with the default font");
    }
    if (!font) {
        for (auto& fam : kBuiltins) {
            if (fam.id && id == fam.id) {
                std::string file = systemFontFile(fam.files[0]);
                if (!file.empty()) font = fromFile(file, fam.name);
            }
        }
    }
    if (!font) {
        // A font file of the program's own folders ("assets/fonts/vcr.ttf"), never outside them.
        fs::path p(id);
        bool safe = !id.empty() && p.is_relative();
        for (auto& part : p)
            if (part == "..") safe = false;
        std::error_code ec;
        if (safe) {
            for (const std::string& base :
                 {fs::current_path(ec).string(), windowkit::Assets::embeddedRoot()}) {
                if (base.empty()) continue;
                fs::path file = fs::path(base) / p;
                if (fs::is_regular_file(file, ec)) {
                    try {
                        font = fromFile(file.string());
                    } catch (const KitError&) {
                    }
                    break;
                }
            }
        }
    }
    if (font) {
        font->assetId_ = id;
        r.byId[id] = font;
    }
    return font;
}

Font::Resolved Font::resolve(const std::string& name, bool bold, bool italic) {
    refreshFonts();
    const auto* family = findFamily(name);
    if (!family) family = findFamily(DEFAULT_FONT_NAME);
    Resolved out;
    if (!family) return out;
    std::shared_ptr<Font> exact, regular;
    for (auto& f : *family) {
        if (styleBold(f->fontStyle) == bold && styleItalic(f->fontStyle) == italic && !exact) exact = f;
        if (f->fontStyle == "regular" && !regular) regular = f;
    }
    if (exact) {
        out.face = exact->face();
        out.fallback = exact->fallback();
        return out;
    }
    auto base = regular ? regular : family->front();
    out.face = base->face();
    out.fallback = base->fallback();
    out.synthBold = bold && !styleBold(base->fontStyle);
    out.synthItalic = italic && !styleItalic(base->fontStyle);
    return out;
}

const std::shared_ptr<FontFace>& Font::Resolved::faceOf(char32_t cp) const {
    // Without a fallback a face draws its missing glyph, which FontFace::glyph
    // tells of when it is empty.
    if (!face || face->hasCharacter(cp)) return face;
    const bool drawnByFallback = fallback && fallback->hasCharacter(cp);
    if (fallback)
        reportFontFailure(face->path(),
                          "Font file " + face->path() + " has no glyph of " + characterName(cp) +
                              ", the first character of a text it lacks; " +
                              (drawnByFallback ? "the characters it lacks draw with the game's own font"
                                               : "the characters it lacks draw as its missing glyph"));
    return drawnByFallback ? fallback : face;
}

uint64_t Font::generation() {
    refreshFonts();
    return gFontGeneration;
}

void Font::setFailureReport(FailureReport report) { reg().report = report; }

void Font::resetRegistry() {
    Registry& r = reg();
    r.byName.clear();
    r.pending.clear();
    r.byId.clear();
    r.told.forget();
    r.faces.clear();
    r.overlayFiles.clear();
    r.builtinsDone = false;
    r.assetsSeen = windowkit::Assets::generation();
    r.pendingFresh = false;
    ++gFontGeneration;
}

}  // namespace displaykit
