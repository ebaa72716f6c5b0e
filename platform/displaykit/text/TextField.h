// A text display: laid out with per-character formats, wrapped at its width,
// sized to its text when auto-sized, and rasterised with FreeType into a cached
// bitmap that the renderer and BitmapData.draw show. Character indexes count
// code points. Metrics keep a gutter of 2 pixels on each side:
//   autosized width = textWidth + 4, height = textHeight + 4.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "displaykit/display/InteractiveObject.h"
#include "displaykit/text/TextFormat.h"

namespace displaykit {

class BitmapData;
struct Glyph;

class TextField : public InteractiveObject {
public:
    static constexpr int GUTTER = 2;

    TextField();
    ~TextField() override;

    const std::string& get_text() const { return textUtf8_; }
    const std::string& set_text(const std::string& text);
    void appendText(const std::string& text);
    // Replaces the characters [begin, end) with the text, in the default format.
    void replaceText(int begin, int end, const std::string& text);
    int get_length() const { return int(text_.size()); }

    // The format of new text. Members not set in the given format keep the
    // kit's defaults (font "_sans", size 12, black, left, no margins).
    TextFormat get_defaultTextFormat() const { return defaultFormat_; }
    void set_defaultTextFormat(const TextFormat& format);
    // Applies the set members of `format` to a span: begin -1 formats the whole
    // text; end -1 the one character at begin; begin = end does nothing. Throws
    // KitError #2006 (a range error) for a negative begin (other than -1), an end
    // below 1, an end before the begin, a begin at or past the length, or an end
    // past the length.
    void setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);
    // The colour (0xRRGGBB) of the first character, or of the default format
    // without text. Setting it colours the whole text and the default format.
    uint32_t get_textColor() const;
    uint32_t set_textColor(uint32_t color);
    // The members shared by every character of the span (others unset).
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;

    bool get_multiline() const { return multiline_; }
    bool set_multiline(bool v);
    bool get_wordWrap() const { return wordWrap_; }
    bool set_wordWrap(bool v);
    // A TextFieldAutoSize name: "none", "left", "right", "center".
    const std::string& get_autoSize() const { return autoSize_; }
    const std::string& set_autoSize(const std::string& v);
    bool get_embedFonts() const { return embedFonts_; }
    bool set_embedFonts(bool v);
    bool get_displayAsPassword() const { return password_; }
    bool set_displayAsPassword(bool v);
    bool selectable = true;
    double sharpness = 0;
    double thickness = 0;
    std::string type = "dynamic";
    int maxChars = 0;
    bool get_border() const { return border_; }
    bool set_border(bool v);
    uint32_t get_borderColor() const { return borderColor_; }
    uint32_t set_borderColor(uint32_t v);
    bool get_background() const { return background_; }
    bool set_background(bool v);
    uint32_t get_backgroundColor() const { return backgroundColor_; }
    uint32_t set_backgroundColor(uint32_t v);

    // The field's own size (times its scale); these hide the display object's
    // scale-changing setters.
    double get_width() const;
    double set_width(double v);
    double get_height() const;
    double set_height(double v);

    double get_textWidth() const;
    double get_textHeight() const;
    int get_numLines() const;
    int get_scrollH() const { return scrollH_; }
    int set_scrollH(int v);
    int get_maxScrollH() const;
    int get_scrollV() const { return 1; }
    int get_bottomScrollV() const { return get_numLines(); }

    // The box of a character in the field's coordinates (gutter included);
    // empty for an index outside the text.
    Rectangle getCharBoundaries(int charIndex) const;
    // The character under a point of the field's coordinates, or -1.
    int getCharIndexAtPoint(double x, double y) const;
    int getLineIndexOfChar(int charIndex) const;
    std::string getLineText(int lineIndex) const;

    // The text drawn into a bitmap of the field's size (cached until a change,
    // a change of the faces its fonts' names draw with included).
    const std::shared_ptr<BitmapData>& renderedImage() const;
    // Whether the faces its fonts' names resolve to may have changed since the
    // text was laid out (see Font::generation): a copy of its image is old then.
    bool fontsChanged() const;

    void renderContent(RenderSession& session) override;
    Rectangle contentBounds() const override;

private:
    struct Line {
        int start = 0, end = 0;  // characters [start, end), without the line break
        double width = 0, ascent = 0, descent = 0, leading = 0, y = 0, x = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        std::vector<double> charX;  // pen x of every character in the field
        std::vector<double> charAdvance;
        double textWidth = 0, textHeight = 0;
    };

    // What one render draws: each glyph's bitmap where it lands and its
    // underline, on a field of a size with its background and border. The
    // image of the same drawing is the same: it is kept.
    struct Stamp {
        const Glyph* glyph;
        int x, y;
        uint32_t color;
        bool underline;
        int underlineY, underlineX0, underlineX1;
        bool operator==(const Stamp&) const = default;
    };
    // Whether no two glyphs' boxes share a pixel and none is underlined:
    // each pixel of the text is then one glyph's.
    static bool glyphsApart(const std::vector<Stamp>& stamps);
    struct Drawing {
        int width = -1, height = -1;
        bool background = false, border = false;
        uint32_t backgroundColor = 0, borderColor = 0;
        uint64_t fonts = 0;
        std::vector<Stamp> stamps;
        bool operator==(const Drawing&) const = default;
    };

    void changed();
    void ensureLayout() const;
    void layout() const;
    void render() const;
    const TextFormat& formatAt(int index) const { return formats_[size_t(formatIndex_[size_t(index)])]; }
    int internFormat(const TextFormat& f);
    char32_t shownChar(int index) const;

    std::u32string text_;
    std::string textUtf8_;
    std::vector<int> formatIndex_;  // per character, into formats_
    std::vector<TextFormat> formats_;
    TextFormat defaultFormat_;
    bool multiline_ = false, wordWrap_ = false, embedFonts_ = false, password_ = false;
    bool border_ = false, background_ = false;
    uint32_t borderColor_ = 0, backgroundColor_ = 0xFFFFFF;
    std::string autoSize_ = "none";
    mutable double fieldWidth_ = 100, fieldHeight_ = 100;
    int scrollH_ = 0;

    mutable bool layoutDirty_ = true;
    // The default format the last layout used (for lines without characters).
    mutable TextFormat laidDefault_;
    mutable bool imageDirty_ = true;
    mutable Layout layout_;
    mutable std::shared_ptr<BitmapData> image_;
    mutable Drawing drawn_;  // what image_ holds
    // The part of the image that holds ink, or background and border (empty for none).
    mutable Rectangle inkBox_;
    mutable bool inLayout_ = false;
    mutable uint64_t laidFonts_ = 0;  // the font generation of the layout
};

}  // namespace displaykit
