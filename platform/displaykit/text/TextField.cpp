/*
 * Holds a text field: code points with one format index each, laid out into lines and drawn into a
 * cached bitmap. Setters change that state and mark the layout, the image or both as stale;
 * ensureLayout lays out again when a getter or a draw needs it or the fonts' generation has moved.
 * layout measures, breaks, sizes and places the lines, render turns them into stamps and pixels,
 * and renderContent draws the result. text_ and formatIndex_ must keep the same length, and
 * positions in layout_ leave out the horizontal scroll, which is subtracted where they are read.
 */
#include "displaykit/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/UncoveredLoop.h"
#include "displaykit/text/Font.h"
#include "displaykit/text/FontFace.h"
#include "displaykit/KitError.h"
#include "displaykit/render/RenderSession.h"

namespace displaykit {

namespace {

// The lead byte gives the sequence's length and top bits, and each further byte adds six: C3 A9
// gives 3, then 3 << 6 | 0x29 = 0xE9. Malformed input turns into U+FFFD instead of failing: after
// a bad lead or continuation byte decoding resumes one byte on, while a sequence cut off by the
// string's end gives one U+FFFD and stops.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        char32_t cp;
        int n;
        if (c < 0x80)
            cp = c, n = 1;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, n = 2;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, n = 3;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, n = 4;
        else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + size_t(n) > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            unsigned char cc = (unsigned char)s[i + size_t(k)];
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? size_t(n) : 1;
    }
    return out;
}

// Picks one to four bytes by the size of the code point. A U+FFFD put in by decodeUtf8 comes out
// as EF BF BD, so text read back can differ from malformed input.
std::string encodeUtf8(const std::u32string& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp < 0x80)
            out += char(cp);
        else if (cp < 0x800)
            out += char(0xC0 | (cp >> 6)), out += char(0x80 | (cp & 0x3F));
        else if (cp < 0x10000)
            out += char(0xE0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3F)),
                out += char(0x80 | (cp & 0x3F));
        else
            out += char(0xF0 | (cp >> 18)), out += char(0x80 | ((cp >> 12) & 0x3F)),
                out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

bool isBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

TextFormat kitDefault() {
    TextFormat f("_sans", 12.0, 0u, false, false, false, std::string(), std::string(), TextFormatAlign::LEFT,
                 0.0, 0.0, 0.0, 0.0);
    f.letterSpacing = 0.0;
    f.kerning = false;
    f.blockIndent = 0.0;
    f.bullet = false;
    return f;
}

struct FaceAt {
    Font::Resolved font;
    int px = 0;
};

FaceAt faceFor(const TextFormat& f) {
    FaceAt out;
    out.font = Font::resolve(f.font.value_or("_sans"), f.bold.value_or(false), f.italic.value_or(false));
    double size = f.size.value_or(12.0);
    // Rounds half up and keeps at least one pixel: 12.5 gives 13 and 0.3 gives 1. A zero, negative
    // or non-finite size gives 0, for which layout and render ask for no glyph.
    out.px = size > 0 && std::isfinite(size) ? std::max(1, int(std::floor(size + 0.5))) : 0;
    out.px = std::min(out.px, 1000);
    return out;
}

KitError rangeError() { return KitError("Error #2006: The supplied index is out of bounds.", 2006); }

}  // namespace

TextField::TextField() {
    defaultFormat_ = kitDefault();
    formats_.push_back(defaultFormat_);
}

TextField::~TextField() = default;

// Computes nothing itself; the work waits until a getter or a draw asks. The scroll and the border
// and background colours set imageDirty_ alone, as they move no line.
void TextField::changed() {
    layoutDirty_ = true;
    imageDirty_ = true;
}

// Finds an equal format by a linear search or appends a new one. When the table is compacted
// first, the indexes stored in formatIndex_ are rewritten to match: with 65 entries of which 0 and
// 7 are in use, 7 becomes 1 and the new format gets index 2.
int TextField::internFormat(const TextFormat& f) {
    for (size_t i = 0; i < formats_.size(); ++i)
        if (formats_[i] == f) return int(i);
    // Formats no character uses any more are dropped when the table grows large.
    if (formats_.size() > 64) {
        std::vector<int> used(formats_.size(), 0);
        for (int idx : formatIndex_) used[size_t(idx)] = 1;
        std::vector<TextFormat> kept;
        std::vector<int> remap(formats_.size(), 0);
        for (size_t i = 0; i < formats_.size(); ++i) {
            if (!used[i]) continue;
            remap[i] = int(kept.size());
            kept.push_back(formats_[i]);
        }
        for (int& idx : formatIndex_) idx = remap[size_t(idx)];
        formats_ = std::move(kept);
    }
    formats_.push_back(f);
    return int(formats_.size() - 1);
}

const std::string& TextField::set_text(const std::string& text) {
    std::u32string decoded = decodeUtf8(text);
    // Interned before the comparison below, because a compaction inside internFormat renumbers
    // formatIndex_.
    int def = internFormat(defaultFormat_);
    // The same text, all in the default format and not scrolled, laid out with
    // this default format, is no change: the layout and the image stay (some
    // callers set their fields every frame).
    if (decoded == text_ && scrollH_ == 0 && (layoutDirty_ || laidDefault_ == defaultFormat_) &&
        std::all_of(formatIndex_.begin(), formatIndex_.end(), [def](int f) { return f == def; }))
        return textUtf8_;
    text_ = std::move(decoded);
    textUtf8_ = encodeUtf8(text_);
    formatIndex_.assign(text_.size(), def);
    scrollH_ = 0;
    changed();
    return textUtf8_;
}

void TextField::appendText(const std::string& text) {
    replaceText(int(text_.size()), int(text_.size()), text);
}

// Positions out of range are clamped, not refused, and an end before begin counts as begin: on a
// five-character text, 9 and 2 become 5 and 5, so the text is appended. The new characters take
// the default format whatever stands around them, and the scroll offset stays.
void TextField::replaceText(int begin, int end, const std::string& text) {
    int len = int(text_.size());
    begin = std::clamp(begin, 0, len);
    end = std::clamp(end, begin, len);
    std::u32string add = decodeUtf8(text);
    int def = internFormat(defaultFormat_);
    text_.replace(size_t(begin), size_t(end - begin), add);
    formatIndex_.erase(formatIndex_.begin() + begin, formatIndex_.begin() + end);
    formatIndex_.insert(formatIndex_.begin() + begin, add.size(), def);
    textUtf8_ = encodeUtf8(text_);
    changed();
}

// Characters already in the field keep their formats; the new default serves text set or inserted
// later. Starting from kitDefault again keeps the settings of an earlier default from lasting on.
void TextField::set_defaultTextFormat(const TextFormat& format) {
    defaultFormat_ = kitDefault();
    defaultFormat_.merge(format);
}

// -1 stands for a bound left out: both -1 mean the whole text, an end of -1 alone means the one
// character at begin, and a begin of -1 alone counts from 0.
void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    int len = int(text_.size());
    if (begin == -1) {
        begin = 0;
        if (end == -1) end = len;
    } else if (end == -1) {
        end = begin + 1;
    }
    // Comes before the range check, so formatting the whole of an empty text (0 to 0) does nothing
    // instead of throwing.
    if (begin == end) return;
    if (begin < 0 || end < 1 || end < begin || begin >= len || end > len) throw rangeError();
    // Characters with the same format before keep sharing one after.
    std::vector<int> remap(formats_.size(), -1);
    bool differs = false;
    for (int i = begin; i < end; ++i) {
        int old = formatIndex_[size_t(i)];
        if (remap[size_t(old)] < 0) {
            TextFormat f = formats_[size_t(old)];
            f.merge(format);
            // A merge that alters nothing keeps the old index, so these characters do not set
            // differs.
            if (f == formats_[size_t(old)]) {
                remap[size_t(old)] = old;
            } else {
                int idx = internFormat(f);
                if (remap.size() < formats_.size()) remap.resize(formats_.size(), -1);
                remap[size_t(old)] = idx;
            }
        }
        if (formatIndex_[size_t(i)] != remap[size_t(old)]) differs = true;
        formatIndex_[size_t(i)] = remap[size_t(old)];
    }
    // The same formats again (set every frame by some callers) are no change.
    if (differs) changed();
}

uint32_t TextField::get_textColor() const {
    const TextFormat& f = text_.empty() ? defaultFormat_ : formatAt(0);
    return f.color.value_or(0);
}

uint32_t TextField::set_textColor(uint32_t color) {
    // Every character and the default already in the colour: nothing to draw again.
    bool same = defaultFormat_.color == color;
    for (int f : formatIndex_) same = same && formats_[size_t(f)].color == color;
    if (same) return color;
    defaultFormat_.color = color;
    // Recolours the table in place, which leaves formatIndex_ as it is. Two formats that differed
    // in colour alone become equal under separate indexes; internFormat then finds the first of
    // them.
    for (TextFormat& f : formats_) f.color = color;
    changed();
    return color;
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    int len = int(text_.size());
    if (begin == -1) {
        begin = 0;
        if (end == -1) end = len;
    } else if (end == -1) {
        end = begin + 1;
    }
    if (len == 0) return defaultFormat_;
    if (begin < 0 || end > len || end < begin || begin >= len) throw rangeError();
    // An empty range inside the text gives the format of the character at begin; one at the text's
    // end has thrown already.
    if (begin == end) return formatAt(begin);
    TextFormat f = formatAt(begin);
    for (int i = begin + 1; i < end; ++i) f.intersect(formatAt(i));
    return f;
}

#define PIX_SETTER(name, field)          \
    bool TextField::set_##name(bool v) { \
        if (field != v) {                \
            field = v;                   \
            changed();                   \
        }                                \
        return v;                        \
    }
PIX_SETTER(multiline, multiline_)
PIX_SETTER(wordWrap, wordWrap_)
PIX_SETTER(embedFonts, embedFonts_)
PIX_SETTER(displayAsPassword, password_)
PIX_SETTER(border, border_)
PIX_SETTER(background, background_)
#undef PIX_SETTER

uint32_t TextField::set_borderColor(uint32_t v) {
    // Compared with the top byte dropped, so a value that differs in that byte alone causes no
    // redraw.
    if (borderColor_ == (v & 0xFFFFFF)) return v;
    borderColor_ = v & 0xFFFFFF;
    imageDirty_ = true;
    return v;
}

uint32_t TextField::set_backgroundColor(uint32_t v) {
    if (backgroundColor_ == (v & 0xFFFFFF)) return v;
    backgroundColor_ = v & 0xFFFFFF;
    imageDirty_ = true;
    return v;
}

const std::string& TextField::set_autoSize(const std::string& v) {
    const std::string size = (v == "left" || v == "right" || v == "center") ? v : "none";
    if (size == autoSize_) return autoSize_;
    autoSize_ = size;
    changed();
    return autoSize_;
}

// With autosize the width comes out of the layout, so that has to run first. The absolute scale
// keeps a mirrored field's width from going negative.
double TextField::get_width() const {
    ensureLayout();
    return fieldWidth_ * std::fabs(scaleX_);
}

double TextField::set_width(double v) {
    // NaN and infinity become 0, as negative values do. Under autosize without word wrap the next
    // layout replaces this width.
    const double w = std::isfinite(v) ? std::max(0.0, v) : 0;
    if (w == fieldWidth_) return v;
    fieldWidth_ = w;
    changed();
    return v;
}

double TextField::get_height() const {
    ensureLayout();
    return fieldHeight_ * std::fabs(scaleY_);
}

double TextField::set_height(double v) {
    const double h = std::isfinite(v) ? std::max(0.0, v) : 0;
    if (h == fieldHeight_) return v;
    fieldHeight_ = h;
    changed();
    return v;
}

double TextField::get_textWidth() const {
    ensureLayout();
    return layout_.textWidth;
}

double TextField::get_textHeight() const {
    ensureLayout();
    return layout_.textHeight;
}

// An empty text is laid out as no lines at all, yet counts as one here.
int TextField::get_numLines() const {
    ensureLayout();
    return std::max(1, int(layout_.lines.size()));
}

// Clamped to what the current layout can scroll, which may run the layout first. Positions in
// layout_ stay as they are, so a new offset needs a new image but no new layout; the return value
// is the one asked for.
int TextField::set_scrollH(int v) {
    int clamped = std::clamp(v, 0, get_maxScrollH());
    if (clamped != scrollH_) {
        scrollH_ = clamped;
        imageDirty_ = true;
    }
    return v;
}

int TextField::get_maxScrollH() const {
    ensureLayout();
    // Rounded up so that the last, partly hidden pixel can be reached: 150.2 of text with 100
    // visible gives 51.
    double visible = fieldWidth_ - 2 * GUTTER;
    return std::max(0, int(std::ceil(layout_.textWidth - visible)));
}

// layout measures and render draws what this returns, while places to wrap are sought in text_
// itself, so a masked field still wraps at its real spaces. Breaks stay as they are to keep the
// lines apart.
char32_t TextField::shownChar(int i) const {
    char32_t c = text_[size_t(i)];
    return password_ && !isBreak(c) ? U'*' : c;
}

bool TextField::fontsChanged() const { return laidFonts_ != Font::generation(); }

void TextField::ensureLayout() const {
    // A call that comes back in while layout runs returns at once instead of starting a second
    // layout inside the first.
    if (inLayout_) return;
    if (fontsChanged()) layoutDirty_ = imageDirty_ = true;
    if (!layoutDirty_) return;
    inLayout_ = true;
    layout();
    inLayout_ = false;
    layoutDirty_ = false;
    // After the layout: its first lookups may register the faces it drew with.
    laidFonts_ = Font::generation();
}

// Works in four passes: advances, line breaks with metrics, vertical positions and horizontal
// placement. Autosize comes before the last, because alignment needs the final width. Though
// const, it writes the field's size and, under right or center autosize, its x, so a mere getter
// can move the field.
void TextField::layout() const {
    laidDefault_ = defaultFormat_;
    Layout L;
    int n = int(text_.size());
    L.charX.assign(size_t(n), 0);
    L.charAdvance.assign(size_t(n), 0);
    // Advances first: they do not depend on where lines break.
    for (int i = 0; i < n; ++i) {
        char32_t c = shownChar(i);
        if (isBreak(c)) continue;
        const TextFormat& f = formatAt(i);
        FaceAt fa = faceFor(f);
        double adv = 0;
        if (fa.font.face && fa.px > 0) {
            // A tab is measured as four spaces, with letter spacing added once: a space of 3.5 and
            // a spacing of 1 give 4 * 3.5 + 1 = 15.
            const char32_t drawn = c == U'\t' ? U' ' : c;
            adv = fa.font.faceOf(drawn)->glyph(drawn, fa.px, fa.font.synthBold, fa.font.synthItalic).advance;
            if (c == U'\t') adv *= 4;
        }
        L.charAdvance[size_t(i)] = adv + f.letterSpacing.value_or(0);
    }
    // A line's metrics take those of the face each character is drawn with
    // (a mod's font, or the game's for what it lacks); a line without
    // characters those of its format's face.
    auto lineMetrics = [&](Line& line, int fmtIndex, bool ofCharacter) {
        // fmtIndex is a character's position in the text, not an index into formats_; a negative
        // one takes the default format.
        const TextFormat& f = fmtIndex >= 0 ? formatAt(fmtIndex) : defaultFormat_;
        FaceAt fa = faceFor(f);
        FontFace* face = fa.font.face.get();
        if (face && ofCharacter) {
            const char32_t c = shownChar(fmtIndex);
            face = fa.font.faceOf(c == U'\t' ? U' ' : c).get();
        }
        // Without a usable face the pixel size serves as the ascent, so a line of some size still
        // has height.
        FontMetrics m = face && fa.px > 0 ? face->metrics(fa.px) : FontMetrics{double(fa.px), 0};
        line.ascent = std::max(line.ascent, m.ascent);
        line.descent = std::max(line.descent, m.descent);
        line.leading = std::max(line.leading, f.leading.value_or(0));
    };
    double textWidth = 0;
    int i = 0;
    bool newParagraph = true;
    std::vector<double> lineIndent;
    while (i < n) {
        // The first character of each line decides its margins, so a wrapped line can differ from
        // the one above it.
        const TextFormat& pf = formatAt(std::min(i, n - 1));
        double margins = pf.leftMargin.value_or(0) + pf.rightMargin.value_or(0) + pf.blockIndent.value_or(0);
        double indent = newParagraph ? pf.indent.value_or(0) : 0;
        double avail = fieldWidth_ - 2 * GUTTER - margins - indent;
        Line line;
        line.start = i;
        int lastSpace = -1;
        double x = 0;
        int j = i;
        for (; j < n && !isBreak(text_[size_t(j)]); ++j) {
            double adv = L.charAdvance[size_t(j)];
            // Wraps after the last space if the line has one, else in front of the character that
            // does not fit. With advances of 10 and 45 available, "aa bb" overflows at the last b
            // (40 + 10), so the line ends after the space and "bb" starts the next. j > i puts at
            // least one character on a line, so the loop moves on even in a field of no width;
            // 0.001 absorbs rounding, and a space may hang over the edge.
            if (wordWrap_ && j > i && x + adv > avail + 0.001 && text_[size_t(j)] != U' ') {
                if (lastSpace >= i) j = lastSpace + 1;
                break;
            }
            if (text_[size_t(j)] == U' ') lastSpace = j;
            x += adv;
        }
        line.end = j;
        // Spaces at a wrapped line's end take no width.
        int visibleEnd = line.end;
        if (j < n && !isBreak(text_[size_t(j)]))
            while (visibleEnd > line.start && text_[size_t(visibleEnd - 1)] == U' ') --visibleEnd;
        // Positions count from the line's own start for now; line.x is added in the last pass. The
        // width stops at visibleEnd, so a wrapped "aa " with advances of 10 measures 20, not 30.
        double w = 0;
        for (int k = line.start; k < line.end; ++k) {
            L.charX[size_t(k)] = w;
            w += L.charAdvance[size_t(k)];
            if (k == visibleEnd - 1) line.width = w;
        }
        for (int k = line.start; k < line.end; ++k) lineMetrics(line, k, true);
        if (line.start == line.end)
            lineMetrics(line, line.start < n ? line.start : (n > 0 ? n - 1 : -1), false);
        // Margins and indent count as text width, so an autosized field leaves room for them.
        textWidth = std::max(textWidth, line.width + margins + indent);
        L.lines.push_back(line);
        lineIndent.push_back(indent);
        // A wrapped line goes on with the same paragraph and gets no first-line indent.
        newParagraph = j < n && isBreak(text_[size_t(j)]);
        if (newParagraph) {
            // "\r\n" is one break.
            if (text_[size_t(j)] == U'\r' && j + 1 < n && text_[size_t(j + 1)] == U'\n') ++j;
            i = j + 1;
            if (i == n) {
                // A break at the very end opens an empty last line.
                Line last;
                last.start = last.end = n;
                lineMetrics(last, n - 1, false);
                L.lines.push_back(last);
                lineIndent.push_back(0);
                break;
            }
        } else {
            i = j;
            if (i >= n) break;
        }
    }
    double y = 0;
    for (size_t k = 0; k < L.lines.size(); ++k) {
        L.lines[k].y = y;
        y += L.lines[k].ascent + L.lines[k].descent;
        // Leading goes between lines and not below the last: two lines of ascent 10, descent 3 and
        // leading 2 start at 0 and 15 and give a height of 28.
        if (k + 1 < L.lines.size()) y += L.lines[k].leading;
    }
    L.textWidth = n == 0 ? 0 : textWidth;
    L.textHeight = n == 0 ? 0 : y;
    layout_ = std::move(L);
    if (autoSize_ != "none") {
        // Right autosize keeps the right edge still and center the middle: shrinking from 100 to
        // 60 at scale 1 moves x by 40 or by 20. With word wrap the width, and so x, stays.
        double oldW = fieldWidth_;
        if (!wordWrap_) fieldWidth_ = layout_.textWidth + 2 * GUTTER;
        fieldHeight_ = layout_.textHeight + 2 * GUTTER;
        auto* self = const_cast<TextField*>(this);
        if (autoSize_ == "right")
            self->x_ += (oldW - fieldWidth_) * scaleX_;
        else if (autoSize_ == "center")
            self->x_ += (oldW - fieldWidth_) * scaleX_ / 2;
    }
    // Placement of every line inside the field, by its paragraph's alignment.
    for (size_t l = 0; l < layout_.lines.size(); ++l) {
        Line& line = layout_.lines[l];
        // The empty line after a final break starts at n, past the last character, so the index is
        // held to n - 1.
        const TextFormat& pf = formatAt(std::min(line.start, n - 1));
        double margins = pf.leftMargin.value_or(0) + pf.rightMargin.value_or(0) + pf.blockIndent.value_or(0);
        double left = GUTTER + pf.leftMargin.value_or(0) + pf.blockIndent.value_or(0) + lineIndent[l];
        double room = fieldWidth_ - 2 * GUTTER - margins - lineIndent[l];
        int align = pf.align.value_or(TextFormatAlign::LEFT);
        // Centring is floored so that it adds no half pixel: a room of 101 for a line of 60 gives
        // 20, not 20.5. Alignments not named here are placed at the left.
        if (align == TextFormatAlign::CENTER)
            line.x = left + std::floor((room - line.width) / 2);
        else if (align == TextFormatAlign::RIGHT || align == TextFormatAlign::END)
            line.x = left + room - line.width;
        else
            line.x = left;
        for (int k = line.start; k < line.end; ++k) layout_.charX[size_t(k)] += line.x;
    }
    imageDirty_ = true;
}

// The box spans the character's advance and its line's full height rather than its ink. A break
// lies in no line and gives an empty rectangle, as an index out of range does.
Rectangle TextField::getCharBoundaries(int index) const {
    ensureLayout();
    if (index < 0 || index >= int(text_.size())) return Rectangle();
    for (auto& line : layout_.lines) {
        if (index >= line.start && index < line.end)
            return Rectangle(layout_.charX[size_t(index)] - scrollH_, GUTTER + line.y,
                             layout_.charAdvance[size_t(index)], line.ascent + line.descent);
    }
    return Rectangle();
}

int TextField::getCharIndexAtPoint(double x, double y) const {
    ensureLayout();
    for (auto& line : layout_.lines) {
        // The leading below a line counts as part of it, so a point in the gap between two lines
        // hits the upper one.
        if (y < GUTTER + line.y || y >= GUTTER + line.y + line.ascent + line.descent + line.leading) continue;
        for (int k = line.start; k < line.end; ++k) {
            double cx = layout_.charX[size_t(k)] - scrollH_;
            if (x >= cx && x < cx + layout_.charAdvance[size_t(k)]) return k;
        }
    }
    return -1;
}

int TextField::getLineIndexOfChar(int index) const {
    ensureLayout();
    if (index < 0 || index >= int(text_.size())) return -1;
    for (size_t l = 0; l < layout_.lines.size(); ++l) {
        auto& line = layout_.lines[l];
        if (index >= line.start && (index < line.end || (index == line.end && l + 1 < layout_.lines.size())))
            return int(l);
    }
    return int(layout_.lines.size()) - 1;
}

std::string TextField::getLineText(int lineIndex) const {
    ensureLayout();
    if (lineIndex < 0 || lineIndex >= int(layout_.lines.size())) throw rangeError();
    auto& line = layout_.lines[size_t(lineIndex)];
    // The range leaves out the break but keeps the spaces a wrapped line ends with.
    return encodeUtf8(text_.substr(size_t(line.start), size_t(line.end - line.start)));
}

Rectangle TextField::contentBounds() const {
    ensureLayout();
    return Rectangle(0, 0, fieldWidth_, fieldHeight_);
}

const std::shared_ptr<BitmapData>& TextField::renderedImage() const {
    ensureLayout();
    if (imageDirty_ || !image_) render();
    return image_;
}

namespace {

// `count` pixels of a row of one glyph blended onto nothing: `colour` at
// each one's coverage.
PIX_UNCOVERED_LOOP void colourRow(uint32_t* to, const uint8_t* coverage, int count, uint32_t colour) {
    // Straight alpha needs no arithmetic on a clear pixel: coverage 128 in white writes
    // 0x80FFFFFF. The colour's top byte has to be 0, which the caller sees to by masking it.
    for (int x = 0; x < count; ++x)
        if (coverage[x]) to[x] = uint32_t(coverage[x]) << 24 | colour;
}

// `count` pixels of a row of one glyph blended over premultiplied ones.
PIX_UNCOVERED_LOOP void blendRow(float* to, const uint8_t* coverage, int count, float r, float g, float b) {
    // Source over in premultiplied form: full coverage replaces the pixel and zero leaves it. On a
    // clear pixel, coverage 51 gives a = 0.2 and stores 0.2 times the colour.
    for (int x = 0; x < count; ++x) {
        if (!coverage[x]) continue;
        const float a = float(coverage[x]) / 255.0f, k = 1 - a;
        float* p = to + int64_t(x) * 4;
        p[0] = r * a + p[0] * k;
        p[1] = g * a + p[1] * k;
        p[2] = b * a + p[2] * k;
        p[3] = a + p[3] * k;
    }
}

// A row of premultiplied pixels in straight alpha, where they are not clear.
PIX_UNCOVERED_LOOP void straightRow(uint32_t* to, const float* from, int count) {
    // Divides the colour by its alpha: red 0.5 at alpha 0.5 becomes 0x80FF0000. Pixels without
    // alpha are not written, so the target has to be cleared beforehand.
    for (int x = 0; x < count; ++x) {
        const float* p = from + size_t(x) * 4;
        const float a = p[3];
        if (a <= 0.0f) continue;
        auto ch = [&](float v) { return uint32_t(std::clamp(v / a, 0.0f, 1.0f) * 255.0f + 0.5f); };
        const uint32_t A = uint32_t(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        to[x] = (A << 24) | (ch(p[0]) << 16) | (ch(p[1]) << 8) | ch(p[2]);
    }
}

}  // namespace

// Boxes that share columns are compared a bounded number of times (then
// they are taken as sharing pixels).
bool TextField::glyphsApart(const std::vector<Stamp>& stamps) {
    // Giving up returns false, which costs time alone: render then takes the accumulation, which
    // draws overlapping glyphs too.
    constexpr size_t kMostComparisons = 1 << 16;
    struct Box {
        int x0, x1, y0, y1;
    };
    std::vector<Box> boxes;
    boxes.reserve(stamps.size());
    for (const Stamp& st : stamps) {
        // An underline can cross its own glyph and its neighbours', so a single one rules out the
        // direct way.
        if (st.underline) return false;
        if (st.glyph->width > 0 && st.glyph->height > 0)
            boxes.push_back({st.x, st.x + st.glyph->width, st.y, st.y + st.glyph->height});
    }
    // Sorted by left edge so that the inner loop can stop at the first box starting at or past the
    // current one's right edge.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.x0 < b.x0; });
    size_t comparisons = 0;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size() && boxes[j].x0 < boxes[i].x1; ++j) {
            if (++comparisons > kMostComparisons) return false;
            if (boxes[j].y0 < boxes[i].y1 && boxes[i].y0 < boxes[j].y1) return false;
        }
    return true;
}

void TextField::render() const {
    // The 1e-9 keeps a rounding error just above a whole number from adding a column or row.
    int w = std::max(0, int(std::ceil(fieldWidth_ - 1e-9)));
    int h = std::max(0, int(std::ceil(fieldHeight_ - 1e-9)));
    w = std::min(w, 8192);
    h = std::min(h, 8192);
    auto rgb = [](uint32_t c, float& r, float& g, float& b) {
        r = float((c >> 16) & 0xFF) / 255.0f;
        g = float((c >> 8) & 0xFF) / 255.0f;
        b = float(c & 0xFF) / 255.0f;
    };
    // What is drawn, in order: each glyph's bitmap where it lands, and its underline.
    Drawing drawing{w, h, background_, border_, backgroundColor_, borderColor_, laidFonts_, {}};
    std::vector<Stamp>& stamps = drawing.stamps;
    // The box the ink falls in: the accumulation covers it alone, since a
    // field as large as a screen holds a line or two of text.
    int boxX0 = w, boxY0 = h, boxX1 = 0, boxY1 = 0;
    // Grows the box, clipped to the image. The box begins inside out (from w to 0), so when
    // nothing is covered its width and height come out as 0 below.
    auto cover = [&](int x0, int y0, int x1, int y1) {
        boxX0 = std::min(boxX0, std::max(0, x0));
        boxY0 = std::min(boxY0, std::max(0, y0));
        boxX1 = std::max(boxX1, std::min(w, x1));
        boxY1 = std::max(boxY1, std::min(h, y1));
    };
    if (background_ || border_) cover(0, 0, w, h);
    for (auto& line : layout_.lines) {
        double baseline = GUTTER + line.y + line.ascent;
        for (int k = line.start; k < line.end; ++k) {
            char32_t c = shownChar(k);
            if (c == U' ' || c == U'\t') continue;
            const TextFormat& f = formatAt(k);
            FaceAt fa = faceFor(f);
            if (!fa.font.face || fa.px <= 0) continue;
            const Glyph& gl = fa.font.faceOf(c)->glyph(c, fa.px, fa.font.synthBold, fa.font.synthItalic);
            Stamp st{&gl, 0, 0, f.color.value_or(0), f.underline.value_or(false), 0, 0, 0};
            // The pen position is rounded to a whole pixel before the glyph's own offset is added:
            // 10.6 becomes 11. top counts upward from the baseline, hence the minus in y.
            st.x = int(std::floor(layout_.charX[size_t(k)] - scrollH_ + 0.5)) + gl.left;
            st.y = int(std::floor(baseline + 0.5)) - gl.top;
            cover(st.x, st.y, st.x + gl.width, st.y + gl.height);
            if (st.underline) {
                st.underlineY = int(std::floor(baseline + 0.5)) + 1;
                st.underlineX0 = int(std::floor(layout_.charX[size_t(k)] - scrollH_ + 0.5));
                // The end is rounded as the next character's start is, so the underlines of
                // neighbours meet without a gap.
                st.underlineX1 = int(
                    std::floor(layout_.charX[size_t(k)] + layout_.charAdvance[size_t(k)] - scrollH_ + 0.5));
                cover(st.underlineX0, st.underlineY, st.underlineX1, st.underlineY + 1);
            }
            stamps.push_back(st);
        }
    }
    // Drawn again as it was (the text set to another and back), the image is as it was.
    if (image_ && drawing == drawn_) {
        imageDirty_ = false;
        return;
    }
    const int boxW = std::max(0, boxX1 - boxX0), boxH = std::max(0, boxY1 - boxY0);
    inkBox_ = boxW > 0 && boxH > 0 ? Rectangle(boxX0, boxY0, boxW, boxH) : Rectangle();
    // A bitmap of the right size is written over in place, so whoever holds the pointer sees the
    // new pixels.
    if (!image_ || image_->get_width() != w || image_->get_height() != h)
        image_ = std::make_shared<BitmapData>(w, h, true, 0);
    // Cleared whole (which costs nothing until its pixels are made), then the box's pixels written.
    image_->fillRect(image_->get_rect(), 0);
    uint32_t* px = boxW > 0 && boxH > 0 ? image_->mutablePixels() : nullptr;
    if (px && !background_ && !border_ && glyphsApart(stamps)) {
        // Each pixel blends one glyph onto nothing: its colour at the glyph's
        // coverage, as the accumulation below gives it exactly.
        for (const Stamp& st : stamps) {
            const Glyph& gl = *st.glyph;
            // The glyph's columns inside the box: at st.x = -3 with the box from 0, the first
            // three are left out.
            const int x0 = std::max(0, boxX0 - st.x), x1 = std::min(gl.width, boxX1 - st.x);
            for (int y = std::max(0, boxY0 - st.y); y < std::min(gl.height, boxY1 - st.y); ++y)
                colourRow(px + (int64_t(st.y + y) * w + st.x + x0), gl.coverage.data() + (int64_t(y) * gl.width + x0),
                          x1 - x0, st.color & 0xFFFFFFu);
        }
        image_->markChanged();
        imageDirty_ = false;
        // Moved last, because stamps refers into drawing.
        drawn_ = std::move(drawing);
        return;
    }
    // Premultiplied accumulation, converted to the bitmap's straight alpha: a
    // band of the box's rows at a time, each drawn in the same order as the
    // whole would be, so that every pixel blends the same.
    constexpr int kBandRows = 64;
    // Four floats a pixel for at most 64 rows: a box 1000 wide needs 1000 * 64 * 4 = 256000
    // floats, however tall it is.
    std::vector<float> acc(size_t(boxW) * size_t(std::min(boxH, kBandRows)) * 4);
    for (int band0 = boxY0; px && band0 < boxY1; band0 += kBandRows) {
        const int band1 = std::min(boxY1, band0 + kBandRows);
        std::memset(acc.data(), 0, acc.size() * sizeof(float));
        // Clips to the band and the box, so callers may offer rows of other bands, as the border's
        // top and bottom rows are below.
        auto plot = [&](int x, int y, float r, float g, float b, float a) {
            if (x < boxX0 || y < band0 || x >= boxX1 || y >= band1 || a <= 0) return;
            float* p = &acc[(size_t(y - band0) * size_t(boxW) + size_t(x - boxX0)) * 4];
            float k = 1 - a;
            p[0] = r * a + p[0] * k;
            p[1] = g * a + p[1] * k;
            p[2] = b * a + p[2] * k;
            p[3] = a + p[3] * k;
        };
        float r, g, b;
        // The background goes first, then the text, then the border, each over what came before.
        if (background_) {
            rgb(backgroundColor_, r, g, b);
            for (int y = std::max(0, band0); y < std::min(h, band1); ++y)
                for (int x = 0; x < w; ++x) plot(x, y, r, g, b, 1);
        }
        for (const Stamp& st : stamps) {
            const Glyph& gl = *st.glyph;
            rgb(st.color, r, g, b);
            // The glyph's pixels that fall in the band and the box.
            const int x0 = std::max(0, boxX0 - st.x), x1 = std::min(gl.width, boxX1 - st.x);
            for (int y = std::max(0, band0 - st.y); y < std::min(gl.height, band1 - st.y); ++y)
                blendRow(acc.data() + (int64_t(st.y + y - band0) * boxW + (st.x + x0 - boxX0)) * 4,
                         gl.coverage.data() + (int64_t(y) * gl.width + x0), x1 - x0, r, g, b);
            if (st.underline && st.underlineY >= band0 && st.underlineY < band1)
                for (int x = st.underlineX0; x < st.underlineX1; ++x) plot(x, st.underlineY, r, g, b, 1);
        }
        if (border_) {
            rgb(borderColor_, r, g, b);
            for (int x = 0; x < w; ++x) plot(x, 0, r, g, b, 1), plot(x, h - 1, r, g, b, 1);
            for (int y = std::max(0, band0); y < std::min(h, band1); ++y)
                plot(0, y, r, g, b, 1), plot(w - 1, y, r, g, b, 1);
        }
        // Rows count from band0 in acc but from the top of the image in px.
        for (int y = band0; y < band1; ++y)
            straightRow(px + size_t(y) * size_t(w) + size_t(boxX0), &acc[size_t(y - band0) * size_t(boxW) * 4], boxW);
    }
    image_->markChanged();
    imageDirty_ = false;
    drawn_ = std::move(drawing);
}

void TextField::renderContent(RenderSession& session) {
    const auto& img = renderedImage();
    if (!img || img->get_width() <= 0 || img->get_height() <= 0) return;
    // Clear pixels leave the target as it is unless the blend writes alpha or
    // the colour transform gives them some: then the box of ink alone is drawn
    // (a screen-wide field mostly holds none).
    const ColorTransform& ct = session.colorTransform;
    // A clear pixel's alpha stays 0 under a finite multiplier with no positive offset; an infinite
    // multiplier would turn 0 * infinity into NaN.
    const bool clearLeavesTarget =
        session.blendMode != BlendMode::ALPHA &&
        (ct.isIdentity() || (std::isfinite(ct.alphaMultiplier) && ct.alphaOffset <= 0));
    const bool whole = inkBox_.x == 0 && inkBox_.y == 0 && inkBox_.width == img->get_width() &&
                       inkBox_.height == img->get_height();
    if (!clearLeavesTarget || whole) {
        session.drawBitmap(*img, nullptr, false);
        return;
    }
    if (inkBox_.isEmpty()) return;
    const Matrix saved = session.matrix;
    // Moves the origin to the box's corner through the matrix, so the part lands where it sits in
    // the whole image: at scale 2 without rotation, a box at 10, 5 adds 20 and 10.
    session.matrix.tx += saved.a * inkBox_.x + saved.c * inkBox_.y;
    session.matrix.ty += saved.b * inkBox_.x + saved.d * inkBox_.y;
    session.drawBitmap(*img, &inkBox_, false);
    // The session belongs to the caller, so its matrix is put back for whatever is drawn next.
    session.matrix = saved;
}

}  // namespace displaykit
