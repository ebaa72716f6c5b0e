/*
 * Turns a string and a default format into sprite pixels. Property setters write to the text field
 * or the default format and set _regen where the result may change; drawing, measuring and hitbox
 * calls then go through regenGraphic, which returns at once if nothing is marked. A rebuild sizes
 * the graphic from the field, draws the border passes, restores the text's own colours and draws
 * the field on top. The field and _matrix are shared working state: border passes recolour the one
 * and move the other, so those steps depend on their order.
 */
#include "PixText.h"

#include <algorithm>
#include <cmath>

#include "BitmapFrontEnd.h"
#include "PixAssetLoader.h"
#include "PixAssets.h"
#include "PixAtlas.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixFramesCollection.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixImageFrame.h"
#include "PixMatrix.h"
#include "PixNode.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSort.h"
#include "PixUnicodeUtil.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/text/Font.h"
#include "displaykit/geom/Rectangle.h"
#include "displaykit/text/TextField.h"
#include "displaykit/text/TextFormat.h"

using displaykit::TextFieldAutoSize;

const PixClass& PixText::staticClass() {
    static const PixClass& cls = PixClass::define<PixText>("pix.text.PixText").extends<PixSprite>().build();
    return cls;
}
PIX_REGISTER_CLASS(PixText)

PixText::PixText() = default;
PixText::~PixText() = default;

// Brings every setting back to its default and builds the field. The order matters: set_text runs
// before the field exists and so only stores the string, set_font needs both the field and
// _defaultFormat, and the embedding flag comes after set_font because that call turns embedding
// on.
void PixText::init(double X, double Y, double FieldWidth, const std::optional<std::string>& Text, int Size,
                   bool EmbeddedFont) {
    text = "";
    borderStyle = PixTextBorderStyle::NONE;
    borderColor = 0;
    borderSize = 1;
    borderQuality = 1;
    _formatRanges.clear();
    _regen = true;
    _hasBorderAlpha = false;

    PixSprite::init(X, Y);

    std::string fieldText;
    if (!Text || Text->empty()) {
        set_text("");
        // Only here does an empty text become a space; a later set_text("") leaves the field
        // empty, and regenGraphic then leaves the graphic cleared.
        fieldText = " ";
    } else {
        set_text(*Text);
        fieldText = *Text;
    }

    textField = std::make_shared<displaykit::TextField>();
    textField->selectable = false;
    textField->set_multiline(true);
    textField->set_wordWrap(true);
    _defaultFormat = std::make_shared<displaykit::TextFormat>(std::nullopt, double(Size), 0xFFFFFFu);
    set_font(PixAssets::FONT_DEFAULT);
    _formatAdjusted = std::make_shared<displaykit::TextFormat>();
    textField->set_defaultTextFormat(*_defaultFormat);
    textField->set_text(fieldText);
    set_fieldWidth(FieldWidth);
    textField->set_embedFonts(EmbeddedFont);
    textField->sharpness = 100;
    textField->set_height(10);

    allowCollisions = 0;
    set_moves(false);

    drawFrame(true);
    // Can come last because only the SHADOW case reads it, and the style is still NONE.
    shadowOffset = PixPoint::get(1, 1);
}

void PixText::destroy() {
    // The field goes first: regenGraphic, calcFrame and the width setters all test it, so nothing
    // the base destroy calls back can start a rebuild.
    textField = nullptr;
    _font = std::nullopt;
    _defaultFormat = nullptr;
    _formatAdjusted = nullptr;
    shadowOffset = PixDestroyUtil::put(shadowOffset);
    PixSprite::destroy();
}

void PixText::draw() {
    regenGraphic();
    PixSprite::draw();
}

double PixText::get_width() {
    regenGraphic();
    return PixSprite::get_width();
}

double PixText::get_height() {
    regenGraphic();
    return PixSprite::get_height();
}

void PixText::updateHitbox() {
    regenGraphic();
    PixSprite::updateHitbox();
}

// A forced call leaves the mark set for regenGraphic, and a mark already pending forces the base
// call too.
void PixText::drawFrame(bool force) {
    _regen = _regen || force;
    PixSprite::drawFrame(_regen);
}

void PixText::calcFrame(bool evenInTileMode) {
    if (!textField) return;
    // In tile mode the rebuild is left to a later draw or measurement unless the caller insists.
    if (PixG::renderTile && !evenInTileMode) return;
    regenGraphic();
    PixSprite::calcFrame(evenInTileMode);
}

// Carries only alpha. The text colour is already in the pixels through the default format, so
// tinting by it here would apply it twice.
void PixText::updateColorTransform() {
    if (!colorTransform) colorTransform = std::make_shared<displaykit::ColorTransform>();
    if (alpha != 1) {
        colorTransform->alphaMultiplier = alpha;
        useColorTransform = true;
    } else {
        colorTransform->alphaMultiplier = 1;
        useColorTransform = false;
    }
    dirty = true;
}

// Compares and stores the low 24 bits only, so 0x80FFFFFF on a white text counts as no change and
// returns without a rebuild. The colour goes into the format, since the glyphs themselves are
// drawn in it.
PixColor PixText::set_color(PixColor value) {
    const uint32_t rgb = static_cast<uint32_t>(value) & 0xFFFFFF;
    if (_defaultFormat->color && *_defaultFormat->color == rgb) return value;
    _defaultFormat->color = rgb;
    color = value;
    updateDefaultFormat();
    return value;
}

PixSprite::GraphicPtr PixText::set_graphic(GraphicPtr value) {
    auto old = graphic;
    auto result = PixSprite::set_graphic(value);
    // Must follow the base call: until then the sprite itself still holds the old graphic. Each
    // resize makes a graphic under a new unique key, so without this the earlier ones would pile
    // up in the cache.
    if (PixG::bitmap) PixG::bitmap->removeIfNoUse(old);
    return result;
}

// Frames given from outside replace the rendered pixels, so a pending rebuild is dropped; the next
// setter that marks the text brings rendering back.
PixSprite::FramesPtr PixText::set_frames(FramesPtr value) {
    PixSprite::set_frames(value);
    _regen = false;
    return value;
}

// --- Properties.

std::string PixText::set_text(const std::string& value) {
    text = value;
    if (textField) {
        const std::string old = textField->get_text();
        textField->set_text(value);
        // Compares what the field holds before and after, not the argument, so assigning the same
        // text again costs no rebuild.
        if (textField->get_text() != old) _regen = true;
    }
    return value;
}

int PixText::get_size() const { return _defaultFormat->size ? PixNumber::toInt(*_defaultFormat->size) : 0; }

int PixText::set_size(int value) {
    _defaultFormat->size = double(value);
    updateDefaultFormat();
    return value;
}

// Takes an asset id or a plain font name. A registered asset is replaced by its face name, a name
// with no asset is used as it stands, and none means the default font. _font and the return value
// hold this resolved name, not the argument.
std::optional<std::string> PixText::set_font(const std::optional<std::string>& value) {
    textField->set_embedFonts(true);
    if (value) {
        std::shared_ptr<displaykit::Font> asset;
        if (displaykit::Assets::exists(*value, "FONT")) asset = PixAssetLoader::getFont(*value);
        _defaultFormat->font = asset ? asset->fontName : *value;
    } else {
        _defaultFormat->font = PixAssets::FONT_DEFAULT;
    }
    updateDefaultFormat();
    return _font = _defaultFormat->font;
}

bool PixText::get_embedded() const { return textField->get_embedFonts(); }

std::optional<std::string> PixText::get_systemFont() const { return _defaultFormat->font; }

std::string PixText::set_systemFont(const std::string& value) {
    textField->set_embedFonts(false);
    _defaultFormat->font = value;
    updateDefaultFormat();
    return value;
}

bool PixText::get_bold() const { return _defaultFormat->bold.value_or(false); }

bool PixText::set_bold(bool value) {
    // An unset optional differs from false, so the first set_bold(false) still writes the format
    // and marks the text; repeats do not.
    if (_defaultFormat->bold != value) {
        _defaultFormat->bold = value;
        updateDefaultFormat();
    }
    return value;
}

bool PixText::get_italic() const { return _defaultFormat->italic.value_or(false); }

bool PixText::set_italic(bool value) {
    if (_defaultFormat->italic != value) {
        _defaultFormat->italic = value;
        updateDefaultFormat();
    }
    return value;
}

bool PixText::get_wordWrap() const { return textField->get_wordWrap(); }

bool PixText::set_wordWrap(bool value) {
    if (textField->get_wordWrap() != value) {
        textField->set_wordWrap(value);
        _regen = true;
    }
    return value;
}

std::string PixText::get_alignment() const { return PixTextAlign::fromDisplayKit(_defaultFormat->align); }

PixTextAlignValue PixText::set_alignment(const PixTextAlignValue& value) {
    _defaultFormat->align = PixTextAlign::toDisplayKit(value);
    updateDefaultFormat();
    return value;
}

PixTextBorderStyle PixText::set_borderStyle(PixTextBorderStyle value) {
    if (value != borderStyle) _regen = true;
    return borderStyle = value;
}

// Marks a rebuild only while a border is shown, but keeps _hasBorderAlpha current either way, so a
// style chosen later finds it right. For example 0xFF000000 gives 255/255 and draws straight to
// the graphic, while 0x80000000 gives 128/255 and goes through _borderPixels.
PixColor PixText::set_borderColor(PixColor value) {
    if (borderColor != value && borderStyle != PixTextBorderStyle::NONE) _regen = true;
    borderColor = value;
    _hasBorderAlpha = value.get_alpha() / 255.0 < 1;
    return value;
}

double PixText::set_borderSize(double value) {
    if (value != borderSize && borderStyle != PixTextBorderStyle::NONE) _regen = true;
    return borderSize = value;
}

double PixText::set_borderQuality(double value) {
    // Clamped before the comparison, so setting 3 when the quality is already 1 is no change.
    value = std::clamp(value, 0.0, 1.0);
    if (value != borderQuality && borderStyle != PixTextBorderStyle::NONE) _regen = true;
    return borderQuality = value;
}

double PixText::get_fieldWidth() const { return textField ? textField->get_width() : 0; }

// Zero or less lets the field grow with its text on unwrapped lines; a positive value fixes the
// width and wraps within it. The return value is the argument, while get_fieldWidth reads the
// width the field really has.
double PixText::set_fieldWidth(double value) {
    if (!textField) return value;
    if (value <= 0) {
        set_wordWrap(false);
        set_autoSize(true);
    } else {
        set_autoSize(false);
        set_wordWrap(true);
        textField->set_width(value);
    }
    _regen = true;
    return value;
}

bool PixText::get_autoSize() const {
    return textField && textField->get_autoSize() != TextFieldAutoSize::NONE;
}

bool PixText::set_autoSize(bool value) {
    if (textField) {
        textField->set_autoSize(value ? TextFieldAutoSize::LEFT : TextFieldAutoSize::NONE);
        _regen = true;
    }
    return value;
}

// --- Formats.

PixText::Ptr PixText::setFormat(const std::optional<std::string>& Font, int Size, PixColor Color,
                                const PixTextAlignValue& Alignment,
                                std::optional<PixTextBorderStyle> BorderStyle, PixColor BorderColor,
                                bool Embedded) {
    const PixTextBorderStyle style = BorderStyle.value_or(PixTextBorderStyle::NONE);
    // With embedding, no font means the default font; without it, no font keeps the current one.
    // An absent alignment likewise keeps the current alignment, whereas border size and quality go
    // back to 1.
    if (Embedded)
        set_font(Font);
    else if (Font)
        set_systemFont(*Font);
    set_size(Size);
    set_color(Color);
    if (Alignment) set_alignment(Alignment);
    if (style != borderStyle) _regen = true;
    // Stored before the colour, size and quality are set, because those setters look at
    // borderStyle to decide whether their change is visible.
    borderStyle = style;
    set_borderColor(BorderColor);
    set_borderSize(1);
    set_borderQuality(1);
    updateDefaultFormat();
    return selfText();
}

PixText::Ptr PixText::setBorderStyle(PixTextBorderStyle style, PixColor Color, double Size, double Quality) {
    if (style != borderStyle) _regen = true;
    borderStyle = style;
    set_borderColor(Color);
    set_borderSize(Size);
    set_borderQuality(Quality);
    return selfText();
}

PixText::FormatPtr PixText::dtfCopy() const {
    const auto d = textField->get_defaultTextFormat();
    auto f = std::make_shared<displaykit::TextFormat>();
    f->font = d.font;
    f->size = d.size;
    f->color = d.color;
    f->bold = d.bold;
    f->italic = d.italic;
    f->underline = d.underline;
    f->url = d.url;
    f->target = d.target;
    f->align = d.align;
    return f;
}

bool PixText::stampOnAtlas(const std::shared_ptr<PixAtlas>& atlas) {
    // Brings the pixels up to date first, since the atlas is handed the bitmap as it is now. If no
    // node is returned, the sprite keeps its own graphic and frames.
    regenGraphic();
    if (!atlas || !graphic) return false;
    auto node = atlas->addNode(graphic->bitmap, graphic->key);
    if (!node) return false;
    // Drawn from the atlas region from now on; the next change regenerates into a graphic of its own.
    set_frames(node->getImageFrame());
    return true;
}

// --- Regeneration.

void PixText::updateDefaultFormat() {
    // The default format covers text assigned later, and setTextFormat restyles the characters
    // already there. The second also overwrites the styling of format ranges in the field, which
    // applyFormats puts back during the rebuild.
    textField->set_defaultTextFormat(*_defaultFormat);
    textField->setTextFormat(*_defaultFormat);
    _regen = true;
}

void PixText::clearGraphic() {
    if (graphic && graphic->bitmap) graphic->bitmap->fillRect(*_flashRect, 0);
    // A translucent border needs its buffer empty as well, or the passes of the previous rebuild
    // would show through. The buffer is made here when the opacity dropped without a change of
    // size.
    if (_hasBorderAlpha) {
        if (!_borderPixels)
            _borderPixels = std::make_shared<displaykit::BitmapData>(frameWidth, frameHeight, true, 0);
        else
            _borderPixels->fillRect(*_flashRect, 0);
    }
}

// Runs in a fixed order: size, clear, border, formats, text. Returns without work when the field
// is gone or nothing is marked.
void PixText::regenGraphic(bool drawText) {
    if (!textField) return;
    // A font's face replaced since the graphic was drawn (a mod's font) draws it again.
    if (!_regen && textField->fontsChanged()) _regen = true;
    if (!_regen) return;

    double oldWidth = 0;
    double oldHeight = VERTICAL_GUTTER;
    if (graphic && graphic->bitmap) {
        oldWidth = graphic->bitmap->get_width();
        oldHeight = graphic->bitmap->get_height();
    }
    const double newWidth = textField->get_width();
    const double textHeight = textField->get_textHeight();
    // A text height of 20 gives a graphic 24 high. A height of 0 keeps the present graphic's
    // height, or the bare gutter when there is none.
    const double newHeight = textHeight == 0 ? oldHeight : textHeight + VERTICAL_GUTTER;

    // Text without a border is the field's image drawn into the cleared
    // graphic: where that image and the graphic are as the last such drawing
    // left them, clearing and drawing again would give the same pixels. The
    // clearing waits until the image is known.
    const bool plain = borderStyle == PixTextBorderStyle::NONE;
    // False means the wipe has been put off and is still owed unless the old pixels turn out to be
    // reusable.
    bool cleared = true;
    if (oldWidth != newWidth || oldHeight != newHeight) {
        set_height(newHeight);
        const std::string key = PixG::bitmap->getUniqueKey(std::string("text"));
        makeGraphic(PixNumber::toInt(newWidth), PixNumber::toInt(newHeight), PixColor(0), false, key);
        // Cloned while the new graphic is still blank, which gives an empty buffer of exactly the
        // same size.
        if (_hasBorderAlpha && graphic) _borderPixels = graphic->bitmap->clone();
        frameHeight = PixNumber::toInt(get_height());
        // Keeps the field taller than the graphic: a graphic 24 high gives a field of 28.8.
        textField->set_height(get_height() * 1.2);
        if (!_flashRect) _flashRect = std::make_shared<displaykit::Rectangle>();
        *_flashRect = displaykit::Rectangle(0, 0, newWidth, newHeight);
    } else if (plain && drawText && graphic && graphic->bitmap && _drawnInto.lock() == graphic->bitmap &&
               graphic->bitmap->version() == _drawnIntoVersion) {
        cleared = false;
    } else {
        clearGraphic();
    }
    // Forgets the last drawing until a new one is recorded below. A rebuild with a border, with an
    // empty text or without drawText thus leaves no record that a later one could wrongly reuse.
    _drawnInto.reset();

    if (graphic && graphic->bitmap && !textField->get_text().empty()) {
        copyTextFormat(*_defaultFormat, *_formatAdjusted, true);
        if (!_matrix) _matrix = std::make_shared<PixMatrix>();
        // Border passes move the matrix step by step, so each rebuild has to start from the
        // origin.
        _matrix->identity();
        if (drawText) {
            applyBorderStyle();
            applyBorderTransparency();
        }
        // Must follow the border, whose passes leave the field in the border colour. It runs
        // without drawText too, so the field ends up in the same formats either way.
        applyFormats(*_formatAdjusted, false);
        if (drawText) {
            const std::shared_ptr<displaykit::BitmapData>& image = textField->renderedImage();
            // Both the identity and the version of the image must match: the same bitmap may have
            // been rendered again, and a different bitmap may carry the same version number.
            const bool same = !cleared && image && _drawnImage.lock() == image && image->version() == _drawnImageVersion;
            if (!same) {
                if (!cleared) clearGraphic();
                drawTextFieldTo(*graphic->bitmap);
            }
            // The versions are read after the drawing, so they describe the finished pixels.
            // Bordered text is left out, because its graphic holds more than the field's image.
            if (plain && image) {
                _drawnInto = graphic->bitmap;
                _drawnIntoVersion = graphic->bitmap->version();
                _drawnImage = image;
                _drawnImageVersion = image->version();
            }
        }
    } else if (!cleared) {
        // The text is empty, so nothing was drawn above and the postponed wipe is still due.
        clearGraphic();
    }

    _regen = false;
    set_frame(frame);
}

// Leaves _regen alone, so a pending rebuild still happens. The height is read before the formats
// are applied, in the same order as regenGraphic, so a series of measurements gives what a series
// of rebuilds would.
int PixText::measureGraphicHeight(int drawnHeight) {
    if (!textField) return drawnHeight;
    const double textHeight = textField->get_textHeight();
    const double height = textHeight == 0 ? drawnHeight : textHeight + VERTICAL_GUTTER;
    // The formats as drawing applies them: the heights measured next depend on them.
    if (!textField->get_text().empty()) {
        copyTextFormat(*_defaultFormat, *_formatAdjusted, true);
        applyFormats(*_formatAdjusted, false);
    }
    return std::max(0, PixNumber::toInt(height));
}

// Draws copies of the text in the border colour, each placed relative to the last, and has to
// leave _matrix where the text itself is to be drawn. A size of 4 at quality 0.5 gives 2 passes
// with a delta of 2; a quality of 0 still gives one pass at the full size.
void PixText::applyBorderStyle() {
    int iterations = PixNumber::toInt(borderSize * borderQuality);
    if (iterations <= 0) iterations = 1;
    const double delta = borderSize / iterations;

    switch (borderStyle) {
        case PixTextBorderStyle::NONE:
            break;
        case PixTextBorderStyle::SHADOW:
            applyFormats(*_formatAdjusted, true);
            // With size 2 and quality 1 the copies land at (1,1) and (2,2). The step back is then
            // shadowOffset times the size, which for the initial (1,1) returns to the origin.
            for (int i = 0; i < iterations; ++i) copyTextWithOffset(delta, delta);
            _matrix->translate(-shadowOffset->x * borderSize, -shadowOffset->y * borderSize);
            break;
        case PixTextBorderStyle::OUTLINE: {
            applyFormats(*_formatAdjusted, true);
            double d = delta;
            for (int i = 0; i < iterations; ++i) {
                // Walks the eight neighbours clockwise from the top left: (-d,-d), (0,-d), (d,-d),
                // (d,0), (d,d), (0,d), (-d,d), (-d,0). The closing translate returns to the
                // origin, so the next, wider ring is centred too.
                copyTextWithOffset(-d, -d);
                copyTextWithOffset(d, 0);
                copyTextWithOffset(d, 0);
                copyTextWithOffset(0, d);
                copyTextWithOffset(0, d);
                copyTextWithOffset(-d, 0);
                copyTextWithOffset(-d, 0);
                copyTextWithOffset(0, -d);
                _matrix->translate(d, 0);
                d += delta;
            }
            break;
        }
        case PixTextBorderStyle::OUTLINE_FAST: {
            applyFormats(*_formatAdjusted, true);
            double d = delta;
            for (int i = 0; i < iterations; ++i) {
                // Visits only the four corners, (-d,-d), (d,-d), (d,d) and (-d,d), at half the
                // draws of OUTLINE; the translate after them goes back to the origin.
                copyTextWithOffset(-d, -d);
                copyTextWithOffset(2 * d, 0);
                copyTextWithOffset(0, 2 * d);
                copyTextWithOffset(-2 * d, 0);
                _matrix->translate(d, -d);
                d += delta;
            }
            break;
        }
    }
}

// The passes overlap, so drawing each one translucent would make the border denser where they
// meet. They are gathered at full strength in _borderPixels, faded once as a whole and then laid
// on the graphic, before the text is drawn over them.
void PixText::applyBorderTransparency() {
    if (!_hasBorderAlpha || !_borderPixels) return;
    if (!_borderColorTransform) _borderColorTransform = std::make_shared<displaykit::ColorTransform>();
    _borderColorTransform->alphaMultiplier = borderColor.get_alpha() / 255.0;
    _borderPixels->colorTransform(_borderPixels->get_rect(), *_borderColorTransform);
    graphic->bitmap->draw(*_borderPixels);
}

// Writes the default format over the whole field, then each range on top in list order, so a range
// later in the list is written over an earlier one. Alignment is not copied here: formatAdjusted
// keeps the one its caller put in. With withBorderColor each span takes its own border colour
// instead of its text colour.
void PixText::applyFormats(displaykit::TextFormat& formatAdjusted, bool withBorderColor) {
    copyTextFormat(*_defaultFormat, formatAdjusted, false);
    formatAdjusted.color = withBorderColor
                               ? std::optional<uint32_t>(static_cast<uint32_t>(borderColor) & 0xFFFFFF)
                               : _defaultFormat->color;
    textField->setTextFormat(formatAdjusted);

    const int length = textField->get_length();
    for (const auto& range : _formatRanges) {
        // The list is sorted by start, so once one range begins past the last character the rest
        // do too. In a text of 5 characters a range starting at 5 ends the loop.
        if (range->range.start > length - 1) break;
        const auto& f = *range->format;
        copyTextFormat(f.format, formatAdjusted, false);
        formatAdjusted.color = withBorderColor
                                   ? std::optional<uint32_t>(static_cast<uint32_t>(f.borderColor) & 0xFFFFFF)
                                   : f.format.color;
        const int begin = range->range.start;
        const int end = PixNumber::toInt(std::min<double>(range->range.end, length));
        // Ranges the text field would refuse (an end before the start, or
        // negative indexes other than the open markers) are skipped.
        if (begin < -1 || end < -1) continue;
        // A start of -1 means from the beginning: with an end of -1 the whole text is formatted,
        // with an end of 3 the characters 0 to 3, and with an end of 0 nothing.
        if (begin == -1) {
            if (end == -1)
                textField->setTextFormat(formatAdjusted);
            else if (end >= 1)
                textField->setTextFormat(formatAdjusted, 0, end);
            continue;
        }
        if (end != -1 && end < begin) continue;
        textField->setTextFormat(formatAdjusted, begin, end);
    }
}

// The offset adds to where the previous copy left the matrix, so callers pass steps rather than
// positions.
void PixText::copyTextWithOffset(double dx, double dy) {
    _matrix->translate(dx, dy);
    if (_hasBorderAlpha) {
        if (_borderPixels) _borderPixels->draw(*textField, _matrix.get());
    } else {
        graphic->bitmap->draw(*textField, _matrix.get());
    }
}

void PixText::copyTextFormat(const displaykit::TextFormat& from, displaykit::TextFormat& to,
                             bool withAlignment) {
    to.font = from.font;
    to.bold = from.bold;
    to.italic = from.italic;
    to.size = from.size;
    to.color = from.color;
    // Left out for ranges and border passes, so the alignment set at the start of a rebuild
    // survives them.
    if (withAlignment) to.align = from.align;
}

void PixText::drawTextFieldTo(displaykit::BitmapData& bitmap) { bitmap.draw(*textField, _matrix.get()); }

// --- Format ranges and markup.

PixText::Ptr PixText::addFormat(const PixTextFormat::Ptr& format, int start, int end) {
    _formatRanges.push_back(std::make_shared<PixTextFormatRange>(format, start, end));
    // The sort lets applyFormats stop early. It is stable, so of two ranges with the same start
    // the one added later is also written later.
    std::stable_sort(_formatRanges.begin(), _formatRanges.end(),
                     [](const auto& a, const auto& b) { return a->range.start < b->range.start; });
    _regen = true;
    return selfText();
}

PixText::Ptr PixText::removeFormat(const PixTextFormat::Ptr& format, std::optional<int> start,
                                   std::optional<int> end) {
    // Goes backwards so that erasing an entry does not shift those still to be visited. A split
    // adds its tail with a greater start than the current range, so it sorts in behind the current
    // index and leaves the lower ones in place.
    for (int i = int(_formatRanges.size()) - 1; i >= 0; --i) {
        auto range = _formatRanges[size_t(i)];
        if (range->format != format) continue;
        if (!start || !end) {
            _formatRanges.erase(_formatRanges.begin() + i);
            continue;
        }
        const int s = range->range.start, e = range->range.end;
        // Ends are exclusive, so ranges that merely touch do not overlap: removing 4 to 6 leaves a
        // range of 2 to 4 alone.
        if (*start >= e || *end <= s) continue;
        // The removed part lies inside the range, which splits in two: taking 4 to 6 out of 2 to
        // 10 leaves 2 to 4 and adds 6 to 10.
        if (s < *start && *end < e) {
            addFormat(format, *end, e);
            range->range.end = *start;
        } else if (*start <= s && *end < e) {
            range->range.start = *end;
        } else if (s < *start && e <= *end) {
            range->range.end = *start;
        } else {
            auto it = std::find(_formatRanges.begin(), _formatRanges.end(), range);
            if (it != _formatRanges.end()) _formatRanges.erase(it);
        }
    }
    _regen = true;
    return selfText();
}

PixText::Ptr PixText::clearFormats() {
    _formatRanges = {};
    updateDefaultFormat();
    return selfText();
}

PixText::Ptr PixText::applyMarkup(const std::string& input,
                                  const std::vector<PixTextFormatMarkerPair::Ptr>& rules) {
    if (rules.empty()) return selfText();
    // Earlier ranges refer to positions in the old text, so they go before the new ones are worked
    // out.
    clearFormats();

    // Parallel lists: entry i of each describes one span. They stay in step because a marker
    // alternately opens and closes, and a span still open at the end of the input gets -1 as its
    // end.
    std::vector<int> starts, ends;
    std::vector<PixTextFormatMarkerPair::Ptr> rangeRules;
    // Positions are counted by PixUnicodeUtil, not in the bytes of the string. The stripping below
    // may search by bytes because it produces no positions.
    const int inputLength = PixUnicodeUtil::uLength(input);
    for (const auto& rule : rules) {
        if (!rule || !rule->marker || !rule->format) continue;
        const std::string& marker = *rule->marker;
        const int markerLength = PixUnicodeUtil::uLength(marker);
        if (input.find(marker) == std::string::npos) continue;
        bool open = false;
        for (int i = 0; i < inputLength; ++i) {
            if (PixUnicodeUtil::uSub(input, i, markerLength) != marker) continue;
            if (open) {
                ends.push_back(i);
                open = false;
            } else {
                starts.push_back(i);
                rangeRules.push_back(rule);
                open = true;
            }
        }
        if (open) ends.push_back(-1);
    }

    std::string output = input;
    for (const auto& rule : rules) {
        if (!rule || !rule->marker || rule->marker->empty()) continue;
        const std::string& marker = *rule->marker;
        std::string next;
        size_t pos = 0;
        for (size_t found; (found = output.find(marker, pos)) != std::string::npos;
             pos = found + marker.size())
            next.append(output, pos, found - pos);
        next.append(output, pos, std::string::npos);
        output = std::move(next);
    }

    // Turns positions in the input into positions in the stripped text by taking one marker length
    // off everything behind each marker. For "*a* *b*" the spans 0-2 and 4-6 become 0-1 and 2-3,
    // which pick out the letters of "a b".
    for (size_t i = 0; i < starts.size(); ++i) {
        const int m = PixUnicodeUtil::uLength(*rangeRules[i]->marker);
        // The position is passed by value on purpose: the loops change the very lists it comes
        // from.
        auto shiftAbove = [&](int d) {
            for (auto& s : starts)
                if (s > d) s -= m;
            for (auto& e : ends)
                if (e > d) e -= m;
        };
        shiftAbove(starts[i]);
        if (ends[i] != -1) shiftAbove(ends[i]);
    }

    set_text(output);
    for (size_t i = 0; i < starts.size(); ++i) addFormat(rangeRules[i]->format, starts[i], ends[i]);
    return selfText();
}
