// The engine's text object: a sprite whose pixels are rendered from a text
// field it owns (never on the display list). It keeps a default format, an
// optional shadow or outline border in its own colour and opacity, and format
// ranges that restyle spans of the text. Setters only mark the sprite; the
// pixels are rebuilt at most once, when it is next drawn or measured.
//
// Made with make<PixText>(x, y, fieldWidth, text, size, embeddedFont).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixSprite.h"
#include "PixTextAlign.h"
#include "PixTextBorderStyle.h"
#include "PixTextFormat.h"
#include "PixTextFormatRange.h"

class PixAtlas;
namespace displaykit {
class TextField;
class TextFormat;
}  // namespace displaykit

class PixText : public PixSprite {
    PIX_CLASS(PixText)
public:
    using Ptr = std::shared_ptr<PixText>;
    using TextFieldPtr = std::shared_ptr<displaykit::TextField>;
    using FormatPtr = std::shared_ptr<displaykit::TextFormat>;

    // Pixels added below the text height for the graphic's height.
    static constexpr int VERTICAL_GUTTER = 4;

    // The text as last assigned (the field holds one space for an empty text).
    std::string text;
    PixTextBorderStyle borderStyle = PixTextBorderStyle::NONE;
    // Its alpha byte is the border's opacity.
    PixColor borderColor = 0;
    double borderSize = 1;
    // Border passes per pixel of border size, within [0, 1].
    double borderQuality = 1;
    TextFieldPtr textField;
    // Scales the return step after the shadow passes.
    PointPtr shadowOffset;

    FormatPtr _defaultFormat;
    FormatPtr _formatAdjusted;
    std::vector<PixTextFormatRange::Ptr> _formatRanges;
    std::optional<std::string> _font;
    bool _regen = true;
    BitmapPtr _borderPixels;
    std::shared_ptr<displaykit::ColorTransform> _borderColorTransform;
    bool _hasBorderAlpha = false;

    PixText();
    ~PixText() override;
    void init(double X = 0, double Y = 0, double FieldWidth = 0, const std::optional<std::string>& Text = {},
              int Size = 8, bool EmbeddedFont = true);

    // --- Overrides of the sprite.
    void destroy() override;
    void draw() override;
    double get_width() override;
    double get_height() override;
    void updateHitbox() override;
    void drawFrame(bool force = false) override;
    void updateColorTransform() override;
    void calcFrame(bool evenInTileMode = false) override;
    PixColor set_color(PixColor value) override;
    GraphicPtr set_graphic(GraphicPtr value) override;
    FramesPtr set_frames(FramesPtr value) override;

    // --- Own virtual operations.
    // Strips the rules' markers from the input and formats the spans between them.
    virtual Ptr applyMarkup(const std::string& input, const std::vector<PixTextFormatMarkerPair::Ptr>& rules);
    virtual std::string set_text(const std::string& value);
    virtual int set_size(int value);

    // --- Formats.
    Ptr setFormat(const std::optional<std::string>& font = std::nullopt, int size = 8,
                  PixColor color = 0xFFFFFFFF, const PixTextAlignValue& alignment = std::nullopt,
                  std::optional<PixTextBorderStyle> borderStyle = std::nullopt, PixColor borderColor = 0,
                  bool embedded = true);
    Ptr setBorderStyle(PixTextBorderStyle style, PixColor color = 0, double size = 1, double quality = 1);
    Ptr addFormat(const PixTextFormat::Ptr& format, int start = -1, int end = -1);
    Ptr removeFormat(const PixTextFormat::Ptr& format, std::optional<int> start = std::nullopt,
                     std::optional<int> end = std::nullopt);
    Ptr clearFormats();
    // Packs the pixels into the atlas and draws from its region; false when they do not fit.
    bool stampOnAtlas(const std::shared_ptr<PixAtlas>& atlas);
    // A copy of the text field's default format: font, size, colour, styles, url, target, align.
    FormatPtr dtfCopy() const;

    // --- Properties.
    int get_size() const;
    const std::optional<std::string>& get_font() const { return _font; }
    std::optional<std::string> set_font(const std::optional<std::string>& value);
    bool get_embedded() const;
    std::optional<std::string> get_systemFont() const;
    std::string set_systemFont(const std::string& value);
    bool get_bold() const;
    bool set_bold(bool value);
    bool get_italic() const;
    bool set_italic(bool value);
    bool get_wordWrap() const;
    bool set_wordWrap(bool value);
    std::string get_alignment() const;
    PixTextAlignValue set_alignment(const PixTextAlignValue& value);
    PixTextBorderStyle set_borderStyle(PixTextBorderStyle value);
    PixColor set_borderColor(PixColor value);
    double set_borderSize(double value);
    double set_borderQuality(double value);
    double get_fieldWidth() const;
    double set_fieldWidth(double value);
    bool get_autoSize() const;
    bool set_autoSize(bool value);

    // --- Internal steps, open to subclasses.
    // Rebuilds the pixels when marked; without `drawText` the graphic is made
    // and the field's formats applied as drawing does, and the text is left
    // undrawn (for a caller that draws it again at once).
    void regenGraphic(bool drawText = true);
    // The height regenGraphic would give the graphic now, were the graphic
    // `drawnHeight` high (the height a text of no height keeps), with the
    // field's formats left as it leaves them; nothing is drawn. For measuring
    // the text at many sizes, as a fit to a box does.
    int measureGraphicHeight(int drawnHeight);
    void applyBorderStyle();
    void applyBorderTransparency();
    void applyFormats(displaykit::TextFormat& formatAdjusted, bool withBorderColor = false);
    void copyTextWithOffset(double dx, double dy);
    static void copyTextFormat(const displaykit::TextFormat& from, displaykit::TextFormat& to,
                               bool withAlignment = true);
    void drawTextFieldTo(displaykit::BitmapData& bitmap);
    void updateDefaultFormat();

private:
    Ptr selfText() { return sharedAs<PixText>(); }
    // Clears the graphic (and the border's pixels) for a drawing.
    void clearGraphic();

    // What the last drawing without a border left in the graphic: the text
    // field's image drawn into a cleared bitmap, both at the versions they
    // had. Drawing the same image into the same pixels gives them again.
    std::weak_ptr<displaykit::BitmapData> _drawnInto, _drawnImage;
    uint64_t _drawnIntoVersion = 0, _drawnImageVersion = 0;
};
