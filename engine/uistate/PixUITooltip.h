// The pop-up box shown next to a widget: a background with a one-colour
// border, a title, a body and a small arrow that sticks out of the background
// towards the widget, outlined in the border colour. One widget group, so it
// moves, draws and dies as one object. The tooltip lays itself out and places
// itself (show); when it is shown, hidden or flipped is its manager's call.
//
// Members, first drawn first: the arrow outline (only when the first style had
// a border), the background, the arrow, the title, the body. The background
// and the outline are bitmaps of the graphic cache under keys spelled from
// everything that shapes them, drawn only when the key is new.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Anchor.h"
#include "PixUIGroup.h"
#include "TooltipStyle.h"

class PixUIText;
namespace displaykit {
class TextFormat;
}

class PixUITooltip : public PixUIGroup {
    PIX_CLASS(PixUITooltip)
public:
    using Ptr = std::shared_ptr<PixUITooltip>;

    // The built-in arrow strip.
    static const std::string DEFAULT_ARROW;

    // The style in use, shared with whoever passed it.
    TooltipStyle::Ptr style;
    // How the tooltip is placed against the widget it is shown for.
    Anchor::Ptr anchor;
    // Kept for callers; nothing here reads them.
    std::string title;
    std::string body;
    std::shared_ptr<PixSprite> _bkg;
    std::shared_ptr<PixUIText> _titleText;
    std::shared_ptr<PixUIText> _bodyText;
    // One frame per direction: animations "right", "down", "left", "up".
    std::shared_ptr<PixSprite> _arrow;
    std::shared_ptr<PixSprite> _arrowBkg;
    // Places the arrow against the background; the tooltip's own object.
    Anchor::Ptr _anchorArrow;
    // The box's size before the paddings, as last laid out (at first the
    // size it was made with): a side that is not auto-sized keeps it, so
    // showing the tooltip again does not add the paddings once more.
    double _contentWidth = 0;
    double _contentHeight = 0;

    // Laid out at that size with empty texts. A null anchor puts the
    // tooltip's right edge against the widget's left edge, tops level; the
    // style is completed with the built-in values.
    void init(int width = 100, int height = 50, Anchor::Ptr withAnchor = nullptr,
              TooltipStyle::Ptr withStyle = nullptr);

    // Makes the members still missing, loads their graphics and stores the
    // style and the anchor.
    void refresh(int width, int height, const std::string& titleText, const std::string& bodyText,
                 const Anchor::Ptr& withAnchor, const TooltipStyle::Ptr& withStyle);
    // The background bitmap of that size for that style, from the cache when
    // it holds one. A size below 1 is drawn as 1, and a border too wide for
    // the box leaves no inside.
    void refreshBkg(int width, int height, const TooltipStyle::Ptr& withStyle);
    // "<width>,<height>,<background hex>,<border size>,<border colour hex>".
    std::string getStyleKey(int width, int height, const TooltipStyle::Ptr& withStyle) const;
    // The sprite (a new one when null) showing the arrow's current frame
    // widened by the border size on every side, in the border colour.
    std::shared_ptr<PixSprite> makeArrowBkg(std::shared_ptr<PixSprite> sprite);

    // Lays the tooltip out for the texts, sizes the background to them (each
    // auto-size flag on), puts the arrow on the side facing the object and
    // places the whole against the object by the anchor. Visible and active
    // afterwards. A null object leaves the tooltip at its origin.
    void show(const std::shared_ptr<PixObject>& object, const std::optional<std::string>& titleText = std::string(),
              const std::optional<std::string>& bodyText = std::string(), bool autoSizeVertical = true,
              bool autoSizeHorizontal = true, bool showArrow = true);
    // Invisible, then inactive.
    void hide();

    // The arrow anchor for a tooltip anchor, written into `previous` when
    // given; plays the arrow's direction. Never the caller's anchor itself.
    Anchor::Ptr getArrowAnchor(const Anchor::Ptr& withAnchor, const Anchor::Ptr& previous);
    Anchor::Ptr set_anchor(Anchor::Ptr value);
    // Stored only; the next show uses it.
    TooltipStyle::Ptr set_style(TooltipStyle::Ptr value);
    const std::string& set_title(const std::string& value);
    const std::string& set_body(const std::string& value);

    // The extent of the members that are not texts: the texts never make
    // the box taller.
    double get_height() override;

    // --- Styles.

    // Completes the style (a new one when null) from the default style, by
    // reference, and then from the built-in values, each a new object.
    static TooltipStyle::Ptr styleFix(TooltipStyle::Ptr withStyle,
                                      const TooltipStyle::Ptr& defaultStyle = nullptr);
    // A new style: fonts, borders and offsets copied, the rest shared.
    static TooltipStyle::Ptr cloneStyle(const TooltipStyle::Ptr& source);
    // Size, name, file, extension and border of `a` where unset, from `b`.
    static void fillFontDefNulls(FontDef& a, FontDef& b);
    // Every unset property of `a` from `b`.
    static void fillFormatNulls(displaykit::TextFormat& a, const displaykit::TextFormat& b);
};
