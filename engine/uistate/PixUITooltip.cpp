/*
 * Draws a box with a title, a body and an arrow, and places it next to an object. init completes
 * the style and builds the parts through refresh; show then measures the texts, sizes the box,
 * sets the arrow against it and anchors the whole group, so init has to come before show. Box and
 * arrow-outline bitmaps are kept in PixG::bitmap under keys made from size and style, so tooltips
 * that look alike share them. The arrow has an anchor of its own, derived from the tooltip's, and
 * its animation name tells which way it points. styleFix fills gaps in the style object it is
 * given, while cloneStyle makes a separate copy that can be changed freely.
 */
#include "PixUITooltip.h"

#include <cmath>
#include <limits>

#include "BitmapFrontEnd.h"
#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixNumber.h"
#include "PixText.h"
#include "PixUIAssets.h"
#include "PixUIText.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Rectangle.h"
#include "displaykit/text/TextField.h"
#include "displaykit/text/TextFormat.h"

const std::string PixUITooltip::DEFAULT_ARROW = "pix/pix-ui/img/tooltip_arrow.png";

const PixClass& PixUITooltip::staticClass() {
    static const PixClass& cls = PixClass::define<PixUITooltip>("pix.addons.ui.PixUITooltip")
                                     .extends<PixUIGroup>()
                                     .field("title", &PixUITooltip::title, &PixUITooltip::set_title)
                                     .field("body", &PixUITooltip::body, &PixUITooltip::set_body)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUITooltip)

namespace {

// Layout positions are whole pixels: the fraction dropped, kept as a number.
double whole(double v) { return PixNumber::toInt(v); }

// A word that is not set matches nothing, so an incomplete anchor falls through every placement
// test in getArrowAnchor.
bool is(const Anchor::Word& word, const std::string& value) { return word && *word == value; }

// Unset, zero and negative all count as "not given" here, which lets the -1 marker of styleFix
// pass through harmlessly.
bool positive(const std::optional<double>& v) { return v && *v > 0; }

// An unset value is written as "null" so that it gets a cache key different from that of a real 0.
std::string numberText(const std::optional<double>& v) { return v ? PixNumber::toString(*v) : "null"; }

std::string hexText(const std::optional<PixColor>& c) { return c ? c->toHexString() : "null"; }

std::string decimalText(const std::optional<PixColor>& c) { return c ? std::to_string(c->toInt()) : "null"; }

// A text's far edge counts only when it shows something.
double rightEdge(PixText& text) { return text.text.empty() ? 0 : text.x + text.get_width(); }
double bottomEdge(PixText& text) { return text.text.empty() ? 0 : text.y + text.get_height(); }

// The font carries no border; the style's separate titleBorder and bodyBorder are applied after
// it.
FontDef::Ptr defaultFontDef() {
    auto def = std::make_shared<FontDef>(std::nullopt);
    def->set_size(8);
    def->format->color = 0xFF000000u;
    def->border = nullptr;
    return def;
}

BorderDef::Ptr defaultBorderDef() { return std::make_shared<BorderDef>(PixTextBorderStyle::NONE, 0, 0, 1); }

// Negative numbers mark a gap to be filled, while 0 is a real choice: a borderSize of 0 stays
// borderless and does not become the default.
bool unsetOrNegative(const std::optional<double>& v) { return !v || *v < 0; }

}  // namespace

void PixUITooltip::init(int width, int height, Anchor::Ptr withAnchor, TooltipStyle::Ptr withStyle) {
    PixUIGroup::init(0, 0);
    if (!withAnchor)
        withAnchor = std::make_shared<Anchor>(0, 0, Anchor::LEFT, Anchor::TOP, Anchor::RIGHT, Anchor::TOP);
    // A style passed in by the caller is completed in place, so the caller's object has its gaps
    // filled after this.
    withStyle = styleFix(withStyle);
    // show falls back on this size for a direction that is not sized automatically.
    _contentWidth = width;
    _contentHeight = height;
    refresh(width, height, "", "", withAnchor, withStyle);
    setScrollFactor(0, 0);
}

void PixUITooltip::refresh(int width, int height, const std::string& titleText, const std::string& bodyText,
                           const Anchor::Ptr& withAnchor, const TooltipStyle::Ptr& withStyle) {
    // The flags are taken before any part is made, because the same answers are needed at the end
    // to add each part to the group just once. On a later refresh the existing parts are reused.
    const bool makeBkg = !_bkg, makeArrow = !_arrow, makeTitle = !_titleText, makeBody = !_bodyText;

    if (makeBkg) _bkg = make<PixSprite>();
    if (makeArrow) _arrow = make<PixSprite>();
    if (makeTitle) {
        _titleText = make<PixUIText>(0, 0, width, std::nullopt, 8, true);
        // Formats and borders are applied here only to a newly made text. show applies them every
        // time, which is how a changed style reaches existing texts.
        if (withStyle->titleFormat) withStyle->titleFormat->apply(nullptr, _titleText.get());
        if (withStyle->titleBorder) withStyle->titleBorder->apply(*_titleText);
    }
    if (makeBody) {
        _bodyText = make<PixUIText>(0, 0, width, std::nullopt, 8, true);
        if (withStyle->bodyFormat) withStyle->bodyFormat->apply(nullptr, _bodyText.get());
        if (withStyle->bodyBorder) withStyle->bodyBorder->apply(*_bodyText);
    }
    _titleText->set_text(titleText);
    _bodyText->set_text(bodyText);

    // The arrow is tinted with the box's fill colour so that the two look like one shape.
    _arrow->set_color(withStyle->background.value_or(PixColor(0)));

    // refresh can be called with a style that has not been through styleFix, so a missing arrow is
    // filled in here as well.
    if (withStyle->arrow.isNull()) withStyle->arrow = DEFAULT_ARROW;
    if (withStyle->arrow.kind() == PixGraphicSource::Kind::STRING) PixUIAssets::ensure(withStyle->arrow.string());
    // An arrow source that names no image leaves the arrow without a graphic.
    if (auto graphic = PixG::bitmap->add(withStyle->arrow))
        _arrow->loadGraphic(graphic, true, graphic->height, graphic->height);
    // Frames are squares as high as the image and lie in one row, so an image of 28 by 7 gives
    // frames 0 to 3 of 7 by 7. Artwork must keep this order: right, down, left, up.
    if (makeArrow) {
        _arrow->animation->add("right", {0}, 0, false);
        _arrow->animation->add("down", {1}, 0, false);
        _arrow->animation->add("left", {2}, 0, false);
        _arrow->animation->add("up", {3}, 0, false);
    }

    refreshBkg(width, height, withStyle);
    // The style is stored before the anchor and outline steps below, since getArrowAnchor and
    // makeArrowBkg read their border size and colours from it.
    style = withStyle;

    // The outline is made only together with the arrow and only for a style with a border. It is
    // added before everything else, so it lies beneath the box and the arrow.
    if (makeArrow && positive(withStyle->borderSize)) {
        _arrowBkg = make<PixSprite>();
        add(_arrowBkg);
    }

    anchor = withAnchor;
    // This comes before the outline because it picks the arrow's direction, which is part of the
    // outline's cache key.
    _anchorArrow = getArrowAnchor(anchor, _anchorArrow);
    if (_arrowBkg) makeArrowBkg(_arrowBkg);

    // The order of adding is the drawing order: box, then arrow, then texts. The arrow therefore
    // covers the box's border where the two meet.
    if (makeBkg) add(_bkg);
    if (makeArrow) add(_arrow);
    if (makeTitle) add(_titleText);
    if (makeBody) add(_bodyText);
}

// The key holds everything that decides the box's pixels. A new property that changes the drawing
// has to be added here, or boxes of different looks would share one bitmap.
std::string PixUITooltip::getStyleKey(int width, int height, const TooltipStyle::Ptr& withStyle) const {
    return std::to_string(width) + "," + std::to_string(height) + "," + hexText(withStyle->background) + "," +
           numberText(withStyle->borderSize) + "," + hexText(withStyle->borderColor);
}

void PixUITooltip::refreshBkg(int width, int height, const TooltipStyle::Ptr& withStyle) {
    // Empty texts would ask for a box without width, and a bitmap needs a pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const std::string key = getStyleKey(width, height, withStyle);
    // A box of the same size and colours is drawn once and afterwards taken from the cache.
    if (!PixG::bitmap->get(key)) {
        const uint32_t fill = withStyle->background.value_or(PixColor(0));
        auto bitmap = std::make_shared<displaykit::BitmapData>(width, height, false, fill);
        // The border is made by filling the whole box with the border colour and laying the inside
        // over it. For 100 by 40 with a border of 1 the inside is 98 by 38 at (1, 1); for 4 by 4
        // with a border of 2 nothing is left inside.
        if (positive(withStyle->borderSize)) {
            const double b = *withStyle->borderSize;
            bitmap->fillRect(displaykit::Rectangle(0, 0, width, height),
                             withStyle->borderColor.value_or(PixColor(0)));
            // A border wider than half the box leaves no inside at all.
            const double innerWidth = width - 2 * b, innerHeight = height - 2 * b;
            if (innerWidth > 0 && innerHeight > 0)
                bitmap->fillRect(displaykit::Rectangle(b, b, innerWidth, innerHeight), fill);
        }
        PixG::bitmap->add(bitmap, true, key);
    }
    _bkg->loadGraphic(key);
}

// Produces the arrow's outline by stamping the arrow in the border colour around its own position.
// Once the real arrow is drawn on top, only a rim as wide as the border shows. It reads style and
// _arrow, so both must be set.
std::shared_ptr<PixSprite> PixUITooltip::makeArrowBkg(std::shared_ptr<PixSprite> sprite) {
    if (!sprite) sprite = make<PixSprite>();
    std::optional<std::string> direction;
    // The frame showing at this moment decides the shape, so the direction goes into the key and
    // each direction gets its own outline.
    if (_arrow && _arrow->animation) direction = _arrow->animation->get_name();
    const std::string key = "arrowBkg:" + decimalText(style->background) + "," + numberText(style->borderSize) +
                            "," + decimalText(style->borderColor) + "," + direction.value_or("null");
    if (!PixG::bitmap->get(key)) {
        const int b = style->borderSize && *style->borderSize >= 0 ? PixNumber::toInt(*style->borderSize) : 0;
        // The outline is larger than the arrow by the border on every side: a 7 by 7 arrow with a
        // border of 1 needs 9 by 9. It starts fully transparent.
        auto bitmap = std::make_shared<displaykit::BitmapData>(PixNumber::toInt(_arrow->get_width() + 2 * b),
                                                               PixNumber::toInt(_arrow->get_height() + 2 * b),
                                                               true, 0);
        sprite->loadGraphic(PixG::bitmap->add(bitmap, false, key));
        // Stamping uses the arrow's current colour, so the arrow takes the border colour for a
        // moment and gets its own back afterwards.
        const PixColor tint = _arrow->color;
        _arrow->set_color(style->borderColor.value_or(PixColor(0)));
        // Every neighbour of (b, b), where the arrow itself will sit.
        const int offsets[8][2] = {{0, 0}, {b, 0}, {2 * b, 0}, {0, b}, {2 * b, b}, {0, 2 * b}, {b, 2 * b},
                                   {2 * b, 2 * b}};
        if (_arrow->graphic)
            for (const auto& o : offsets) sprite->stamp(_arrow, o[0], o[1]);
        _arrow->set_color(tint);
    }
    // Both paths meet here, so a sprite that found its outline in the cache is switched to it too.
    sprite->loadGraphic(key);
    return sprite;
}

// An inactive tooltip is not updated while it is invisible; show turns both flags on again.
void PixUITooltip::hide() {
    set_visible(false);
    set_active(false);
}

// Derives the arrow's anchor to the box from the tooltip's anchor to the object, and plays the
// matching arrow frame. Without an anchor the previous result stays. It reads the border size from
// style and relies on the animations that refresh adds.
Anchor::Ptr PixUITooltip::getArrowAnchor(const Anchor::Ptr& withAnchor, const Anchor::Ptr& previous) {
    if (!withAnchor) return previous;
    const double b = style && style->borderSize ? PixNumber::toInt(*style->borderSize) : 0;
    const AnchorPoint& ax = *withAnchor->x;
    const AnchorPoint& ay = *withAnchor->y;
    // The tooltip stands beside the object when opposite edges meet, such as its right edge flush
    // with the object's left side. The same test on y finds a tooltip above or below.
    const bool beside = (is(ax.side, Anchor::LEFT) && is(ax.flush, Anchor::RIGHT)) ||
                        (is(ax.side, Anchor::RIGHT) && is(ax.flush, Anchor::LEFT));
    const bool aboveOrBelow = (is(ay.side, Anchor::TOP) && is(ay.flush, Anchor::BOTTOM)) ||
                              (is(ay.side, Anchor::BOTTOM) && is(ay.flush, Anchor::TOP));
    // Equal edges, such as left with left, mean that the tooltip lines up with the object on that
    // axis and does not stand off from it.
    const bool alignedX = (is(ax.side, Anchor::LEFT) && is(ax.flush, Anchor::LEFT)) ||
                          (is(ax.side, Anchor::RIGHT) && is(ax.flush, Anchor::RIGHT));
    const bool alignedY = (is(ay.side, Anchor::TOP) && is(ay.flush, Anchor::TOP)) ||
                          (is(ay.side, Anchor::BOTTOM) && is(ay.flush, Anchor::BOTTOM));

    // A corner placement keeps the arrow as it was; the first one gets an
    // anchor of its own rather than the caller's.
    if (beside && aboveOrBelow) return previous ? previous : withAnchor->clone();

    Anchor::Ptr result;
    if (beside) {
        // The arrow sits on the side of the box that faces the object, so the horizontal words are
        // flipped: a tooltip to the right of its object has its arrow on its left side, pointing
        // left.
        result = withAnchor->getFlipped(true, false, previous);
        if (is(result->x->flush, Anchor::LEFT)) {
            // The arrow moves towards the box by the border's width, so that its base covers the
            // border line and the fill runs on into the arrow.
            result->x->offset -= b;
            _arrow->animation->play(std::string("right"));
        } else if (is(result->x->flush, Anchor::RIGHT)) {
            result->x->offset += b;
            _arrow->animation->play(std::string("left"));
        }
    } else if (aboveOrBelow) {
        result = withAnchor->getFlipped(false, true, previous);
        if (is(result->y->flush, Anchor::TOP)) {
            result->y->offset -= b;
            _arrow->animation->play(std::string("down"));
        } else if (is(result->y->flush, Anchor::BOTTOM)) {
            result->y->offset += b;
            _arrow->animation->play(std::string("up"));
        }
    } else {
        // No side faces the object: the arrow follows the anchor's own
        // placement, restarted from it on every call so the pull below does
        // not pile up.
        result = withAnchor->getFlipped(false, false, previous);
    }

    // On an axis that lines up, the arrow is pulled inwards by the border so that it does not sit
    // on the box's corner line. With a border of 2 and left edges aligned, the x offset grows by
    // 2. When both axes line up there is no pull.
    if (!(alignedX && alignedY)) {
        if (alignedX) {
            if (is(result->x->flush, Anchor::LEFT))
                result->x->offset += b;
            else if (is(result->x->flush, Anchor::RIGHT))
                result->x->offset -= b;
        }
        if (alignedY) {
            if (is(result->y->flush, Anchor::TOP))
                result->y->offset += b;
            else if (is(result->y->flush, Anchor::BOTTOM))
                result->y->offset -= b;
        }
    }
    return result;
}

// A new anchor can turn the arrow, so the outline is chosen again afterwards. A null anchor leaves
// the arrow's own anchor as it was.
Anchor::Ptr PixUITooltip::set_anchor(Anchor::Ptr value) {
    anchor = value;
    _anchorArrow = getArrowAnchor(anchor, _anchorArrow);
    if (_arrowBkg) makeArrowBkg(_arrowBkg);
    return anchor;
}

// Only stores the style. Colours, text formats and padding take effect at the next show, while the
// arrow image is loaded by refresh alone.
TooltipStyle::Ptr PixUITooltip::set_style(TooltipStyle::Ptr value) { return style = std::move(value); }

// Stores the string without touching the display; the visible text comes from the arguments of
// refresh and show.
const std::string& PixUITooltip::set_title(const std::string& value) { return title = value; }

const std::string& PixUITooltip::set_body(const std::string& value) { return body = value; }

// Measures from the highest top to the lowest bottom of the box, arrow and outline. Texts are left
// out, so a text field larger than its box does not count. A box from 7 to 47 with an arrow from 0
// to 7 gives 47.
double PixUITooltip::get_height() {
    if (!group || group->length == 0 || !_sprites) return 0;
    double top = std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    bool measured = false;
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        if (!member || dynamic_cast<PixText*>(member.get())) continue;
        auto& sprite = static_cast<PixSprite&>(*member);
        top = PixNumber::min(top, sprite.y);
        bottom = PixNumber::max(bottom, sprite.y + sprite.get_height());
        measured = true;
    }
    // With nothing but texts in the group the limits are still infinite, so 0 is returned in their
    // place.
    return measured ? bottom - top : 0;
}

void PixUITooltip::show(const std::shared_ptr<PixObject>& object, const std::optional<std::string>& titleText,
                        const std::optional<std::string>& bodyText, bool autoSizeVertical,
                        bool autoSizeHorizontal, bool showArrow) {
    const std::string titleString = titleText.value_or("");
    const std::string bodyString = bodyText.value_or("");
    // This is a reference to the stored style, so the padding defaults written further down stay
    // in it after the call.
    TooltipStyle& s = *style;
    PixUIText& titleField = *_titleText;
    PixUIText& bodyField = *_bodyText;

    set_visible(true);
    set_active(true);
    // The group and its graphics go back to the origin first. All the layout below is worked out
    // from (0, 0), and the shifts of an earlier show do not add up.
    set_x(0);
    set_y(0);
    _bkg->set_x(0);
    _bkg->set_y(0);
    _arrow->set_x(0);
    _arrow->set_y(0);
    if (_arrowBkg) {
        _arrowBkg->set_x(0);
        _arrowBkg->set_y(0);
        // The style or the arrow's direction may have changed since the last call, so the outline
        // is looked up again.
        makeArrowBkg(_arrowBkg);
    }

    _arrow->set_color(s.background.value_or(PixColor(0)));
    if (_arrowBkg) _arrowBkg->set_visible(showArrow);
    _arrow->set_visible(showArrow);

    // The text field and the sprite around it each get the width. An unset or zero width leaves
    // both as they are.
    if (positive(s.titleWidth)) {
        titleField.textField->set_width(*s.titleWidth);
        titleField.set_width(whole(*s.titleWidth));
    }
    if (positive(s.bodyWidth)) {
        bodyField.textField->set_width(*s.bodyWidth);
        bodyField.set_width(whole(*s.bodyWidth));
    }

    // Formats, borders and strings all go in before anything is measured, because the heights and
    // edges read below depend on them.
    if (s.titleFormat) s.titleFormat->apply(nullptr, &titleField);
    if (s.bodyFormat) s.bodyFormat->apply(nullptr, &bodyField);
    if (s.titleBorder) s.titleBorder->apply(titleField);
    if (s.bodyBorder) s.bodyBorder->apply(bodyField);

    titleField.set_text(titleString);
    bodyField.set_text(bodyString);
    titleField.update(0);
    bodyField.update(0);

    const double titleHeight = whole(titleField.textField->get_textHeight() + 4);

    if (s.titleOffset) {
        titleField.set_x(whole(s.titleOffset->x));
        titleField.set_y(whole(s.titleOffset->y));
    }
    // The body is stacked under the title. With the title at y 2, a titleHeight of 16 and a body
    // offset of 3, the body starts at 21.
    if (s.bodyOffset) {
        bodyField.set_x(whole(s.bodyOffset->x));
        bodyField.set_y(whole(titleField.y + titleHeight + s.bodyOffset->y));
    }

    // The last content size is the starting point, and a direction without automatic sizing keeps
    // it.
    double w = whole(_contentWidth);
    double h = whole(_contentHeight);
    if (autoSizeHorizontal) w = whole(PixNumber::max(rightEdge(titleField), rightEdge(bodyField)));
    if (autoSizeVertical) {
        h = whole(PixNumber::max(bottomEdge(titleField), bottomEdge(bodyField)));
        // The content is made at least as high as the outline, so a single short line does not
        // give a box smaller than its arrow.
        if (_arrowBkg) h = whole(PixNumber::max(h, _arrowBkg->get_height()));
    }
    // Stored before the padding is added; otherwise a tooltip of fixed size would grow by its
    // padding at every show.
    _contentWidth = w;
    _contentHeight = h;

    if (!s.leftPadding) s.leftPadding = 0;
    if (!s.rightPadding) s.rightPadding = 0;
    if (!s.topPadding) s.topPadding = 0;
    if (!s.bottomPadding) s.bottomPadding = 0;
    const double left = *s.leftPadding, right = *s.rightPadding, top = *s.topPadding, bottom = *s.bottomPadding;

    // Content of 80 by 20 with 5 on the left and right and 3 above and below makes a box of 90 by
    // 26.
    w = whole(w + left + right);
    h = whole(h + top + bottom);
    refreshBkg(PixNumber::toInt(w), PixNumber::toInt(h), style);

    // The whole box moves by the tooltip anchor's offset; the arrow takes it
    // back so that it still points at the object.
    if (_anchorArrow && anchor) {
        // The arrow's anchor lives on between calls, so its offsets are changed only for this one
        // placement and then put back. Without that the arrow would drift a little further at
        // every show.
        const double savedX = whole(_anchorArrow->x->offset), savedY = whole(_anchorArrow->y->offset);
        _anchorArrow->x->offset = whole(_anchorArrow->x->offset - anchor->x->offset);
        _anchorArrow->y->offset = whole(_anchorArrow->y->offset + anchor->y->offset);
        _anchorArrow->anchorThing(*_arrow, *_bkg);
        _anchorArrow->x->offset = savedX;
        _anchorArrow->y->offset = savedY;
    }

    // An arrow sticking out left or up: the box moves over so the group's
    // origin stays its top-left corner.
    if (_arrow->x < 0) {
        // With the arrow at x -6, the box and both texts move 6 to the right and the arrow ends at
        // 0, so their distances to each other stay the same.
        const double d = whole(std::abs(_arrow->x));
        _bkg->set_x(_bkg->x + d);
        titleField.set_x(titleField.x + d);
        bodyField.set_x(bodyField.x + d);
        _arrow->set_x(0);
    }
    if (_arrow->y < 0) {
        const double d = whole(std::abs(_arrow->y));
        _bkg->set_y(_bkg->y + d);
        titleField.set_y(titleField.y + d);
        bodyField.set_y(bodyField.y + d);
        _arrow->set_y(0);
    }

    // A title on its own is centred in the height inside the padding. For a box 40 high with 10 of
    // padding in total and a titleHeight of 16, it moves down by 7.
    if (!titleField.text.empty() && bodyField.text.empty())
        titleField.set_y(titleField.y + whole((h - PixNumber::toInt(top + bottom) - titleHeight) * 0.5));

    // The padding shifts the texts only; the box has already been made larger to hold it.
    titleField.set_x(titleField.x + left);
    bodyField.set_x(bodyField.x + left);
    titleField.set_y(titleField.y + top);
    bodyField.set_y(bodyField.y + top);

    // An empty field is laid over the box with the box's width, so that it does not reach out past
    // the box's sides.
    for (PixUIText* field : {&titleField, &bodyField}) {
        if (!field->text.empty()) continue;
        field->set_x(_bkg->x);
        field->set_y(_bkg->y);
        field->set_width(_bkg->get_width());
    }

    // Anchoring comes after the sizes and inner positions are settled, because it places the group
    // as a whole. Without an object the tooltip stays where it is.
    if (object && anchor) anchor->anchorThing(*this, *object);
    set_x(whole(x));
    set_y(whole(y));

    const double border = s.borderSize.value_or(0);
    // The outline follows once the arrow has its final place, offset up and left by the border, so
    // that the arrow sits in its middle with an equal rim on each side.
    if (_arrowBkg) {
        _arrowBkg->set_x(whole(_arrow->x - border));
        _arrowBkg->set_y(whole(_arrow->y - border));
    }

    titleField.set_x(whole(titleField.x));
    bodyField.set_x(whole(bodyField.x));
    _bkg->set_x(whole(_bkg->x));
    _bkg->set_y(whole(_bkg->y));
    if (_arrowBkg) {
        _arrowBkg->set_x(whole(_arrowBkg->x));
        _arrowBkg->set_y(whole(_arrowBkg->y));
    }
    _arrow->set_x(whole(_arrow->x));
    _arrow->set_y(whole(_arrow->y));
}

// --- Styles

TooltipStyle::Ptr PixUITooltip::styleFix(TooltipStyle::Ptr withStyle, const TooltipStyle::Ptr& defaultStyle) {
    // A missing style is replaced by a new one whose numbers are all -1, so that each of them
    // counts as a gap below. Gaps are filled from defaultStyle first and from the built-in values
    // last, and the object returned is the one passed in whenever there was one.
    if (!withStyle) {
        withStyle = std::make_shared<TooltipStyle>();
        TooltipStyle& n = *withStyle;
        n.titleWidth = n.bodyWidth = n.borderSize = -1;
        n.leftPadding = n.rightPadding = n.topPadding = n.bottomPadding = -1;
    }
    TooltipStyle& s = *withStyle;

    if (defaultStyle) {
        const TooltipStyle& d = *defaultStyle;
        // Fonts, borders and offsets are taken over as shared pointers, so changing them through
        // this style changes defaultStyle too. A caller that wants to alter them starts from
        // cloneStyle.
        if (!s.titleFormat) s.titleFormat = d.titleFormat;
        if (!s.bodyFormat) s.bodyFormat = d.bodyFormat;
        if (!s.titleBorder) s.titleBorder = d.titleBorder;
        if (!s.bodyBorder) s.bodyBorder = d.bodyBorder;
        if (!s.titleOffset) s.titleOffset = d.titleOffset;
        if (!s.bodyOffset) s.bodyOffset = d.bodyOffset;
        if (!s.background) s.background = d.background;
        if (!s.borderColor) s.borderColor = d.borderColor;
        if (s.arrow.isNull()) s.arrow = d.arrow;

        // With -1 here and 2 in the default style the border becomes 2; with 0 here it stays 0.
        if (unsetOrNegative(s.borderSize)) s.borderSize = d.borderSize;
        if (unsetOrNegative(s.titleWidth)) s.titleWidth = d.titleWidth;
        if (unsetOrNegative(s.bodyWidth)) s.bodyWidth = d.bodyWidth;

        if (!s.autoSizeHorizontal) s.autoSizeHorizontal = d.autoSizeHorizontal;
        if (!s.autoSizeVertical) s.autoSizeVertical = d.autoSizeVertical;

        if (unsetOrNegative(s.leftPadding)) s.leftPadding = d.leftPadding;
        if (unsetOrNegative(s.rightPadding)) s.rightPadding = d.rightPadding;
        if (unsetOrNegative(s.topPadding)) s.topPadding = d.topPadding;
        if (unsetOrNegative(s.bottomPadding)) s.bottomPadding = d.bottomPadding;

        // A font that the style brings itself may be only partly filled in, and its gaps are
        // closed one by one from the default's font. When both styles share one font object there
        // is nothing to complete.
        auto completeFont = [](const FontDef::Ptr& mine, const FontDef::Ptr& theirs) {
            if (!mine || !theirs || mine == theirs) return;
            fillFontDefNulls(*mine, *theirs);
            if (mine->format && theirs->format) fillFormatNulls(*mine->format, *theirs->format);
        };
        completeFont(s.titleFormat, d.titleFormat);
        completeFont(s.bodyFormat, d.bodyFormat);
    }

    // Whatever is still open gets a built-in value. After this block fonts, borders, offsets and
    // colours are present, and sizes and paddings are not negative.
    if (!s.titleFormat) s.titleFormat = defaultFontDef();
    if (!s.bodyFormat) s.bodyFormat = defaultFontDef();
    if (!s.titleBorder) s.titleBorder = defaultBorderDef();
    if (!s.bodyBorder) s.bodyBorder = defaultBorderDef();
    if (!s.titleOffset) s.titleOffset = make<PixPoint>(0, 0);
    if (!s.bodyOffset) s.bodyOffset = make<PixPoint>(0, 0);
    if (!s.background) s.background = PixColor(0xFFFFCA);
    if (!s.borderColor) s.borderColor = PixColor(0xFF000000);
    if (s.arrow.isNull()) s.arrow = DEFAULT_ARROW;
    if (unsetOrNegative(s.borderSize)) s.borderSize = 1;
    if (unsetOrNegative(s.titleWidth)) s.titleWidth = 100;
    if (unsetOrNegative(s.bodyWidth)) s.bodyWidth = 100;
    if (!s.autoSizeHorizontal) s.autoSizeHorizontal = true;
    if (!s.autoSizeVertical) s.autoSizeVertical = true;
    if (unsetOrNegative(s.leftPadding)) s.leftPadding = 0;
    if (unsetOrNegative(s.rightPadding)) s.rightPadding = 0;
    if (unsetOrNegative(s.topPadding)) s.topPadding = 0;
    if (unsetOrNegative(s.bottomPadding)) s.bottomPadding = 0;
    return withStyle;
}

// Copies fonts, borders and offsets as objects of their own, so editing the copy leaves the source
// alone. A null source gives a blank style whose gaps are not yet filled; styleFix does that.
TooltipStyle::Ptr PixUITooltip::cloneStyle(const TooltipStyle::Ptr& source) {
    auto copy = std::make_shared<TooltipStyle>();
    if (!source) return copy;
    const TooltipStyle& s = *source;
    TooltipStyle& c = *copy;
    c.titleFormat = s.titleFormat ? s.titleFormat->clone() : nullptr;
    c.bodyFormat = s.bodyFormat ? s.bodyFormat->clone() : nullptr;
    c.titleOffset = s.titleOffset ? s.titleOffset->copyTo() : nullptr;
    c.bodyOffset = s.bodyOffset ? s.bodyOffset->copyTo() : nullptr;
    c.titleBorder = s.titleBorder ? s.titleBorder->clone() : nullptr;
    c.bodyBorder = s.bodyBorder ? s.bodyBorder->clone() : nullptr;
    c.borderSize = s.borderSize;
    c.titleWidth = s.titleWidth;
    c.bodyWidth = s.bodyWidth;
    c.background = s.background;
    c.borderColor = s.borderColor;
    c.arrow = s.arrow;
    c.autoSizeVertical = s.autoSizeVertical;
    c.autoSizeHorizontal = s.autoSizeHorizontal;
    c.leftPadding = s.leftPadding;
    c.rightPadding = s.rightPadding;
    c.topPadding = s.topPadding;
    c.bottomPadding = s.bottomPadding;
    return copy;
}

// Completes a from b without overwriting what a already has. A size of 0 and an empty name, file
// or extension count as missing.
void PixUITooltip::fillFontDefNulls(FontDef& a, FontDef& b) {
    if (a.get_size() == 0) a.set_size(b.get_size());
    if (!a.name || a.name->empty()) a.name = b.name;
    if (a.file.empty()) a.file = b.file;
    if (a.extension.empty()) a.extension = b.extension;
    // The border is cloned so that the two fonts do not end up sharing one border object.
    if (!a.border) a.border = b.border ? b.border->clone() : nullptr;
}

// Fields already set in a win, and the rest come from b. A field added to the format has to be
// listed here too, or a partly filled font would not inherit it.
void PixUITooltip::fillFormatNulls(displaykit::TextFormat& a, const displaykit::TextFormat& b) {
    if (!a.align) a.align = b.align;
    if (!a.blockIndent) a.blockIndent = b.blockIndent;
    if (!a.bold) a.bold = b.bold;
    if (!a.bullet) a.bullet = b.bullet;
    if (!a.color) a.color = b.color;
    if (!a.font) a.font = b.font;
    if (!a.indent) a.indent = b.indent;
    if (!a.italic) a.italic = b.italic;
    if (!a.kerning) a.kerning = b.kerning;
    if (!a.leading) a.leading = b.leading;
    if (!a.leftMargin) a.leftMargin = b.leftMargin;
    if (!a.letterSpacing) a.letterSpacing = b.letterSpacing;
    if (!a.rightMargin) a.rightMargin = b.rightMargin;
    if (!a.size) a.size = b.size;
    if (!a.target) a.target = b.target;
    if (!a.underline) a.underline = b.underline;
    if (!a.url) a.url = b.url;
}
