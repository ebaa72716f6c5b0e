#include "displaykit/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "displaykit/text/FontCharset.h"
#include "displaykit/text/FontFileKind.h"
#include "displaykit/text/FontStrike.h"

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

bool isBlankCharacter(FT_ULong c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x2064) || c == 0x3000 || c == 0xFEFF;
}

// Whether any glyph of the sample has an outline with points.
bool outlinesHaveInk(FT_Face face, const std::vector<unsigned>& sample) {
    for (unsigned index : sample)
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0)
            return true;
    return false;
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

}  // namespace

std::string characterName(char32_t cp) {
    return codePointName(cp) + (cp > 0x20 && cp < 0x7F ? std::string(" (\"") + char(cp) + "\")" : "");
}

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

}  // namespace displaykit
