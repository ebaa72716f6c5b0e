// Tooltips from layout nodes: a widget's "tooltip" child read into tooltip
// data (title, body, anchor and look) over the "default:tooltip" definition
// and its own "use_def", and registered with the innermost UI state's tooltip
// manager. The manager reads its default look through the same reader.
#include "BorderDef.h"
#include "FontDef.h"
#include "IPixUIState.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixStartup.h"
#include "PixUI.h"
#include "PixUICheckBox.h"
#include "PixUITooltipManager.h"
#include "TooltipData.h"
#include "TooltipStyle.h"
#include "U.h"
#include "displaykit/text/TextFormat.h"

namespace {

// The manager asks for the root layout's default look with an empty node.
void installTooltipReader() {
    // The layout comes in as an argument and nothing is captured, so one hook serves every layout
    // that the manager asks about.
    PixUITooltipManager::loadTooltipData = [](PixUI& layout, const windowkit::XmlElement& node) {
        return layout._loadTooltipData(node);
    };
}
// Clears the hook again, so the manager no longer reaches into the layout code.
void dropTooltipReader() { PixUITooltipManager::loadTooltipData = nullptr; }

}  // namespace
PIX_STARTUP(PixStartup::UIKIT, 30, "PixUI tooltips", installTooltipReader, dropTooltipReader)

void PixUI::_loadTooltip(const WidgetPtr& widget, XmlNode data) {
    // An empty node is accepted and simply has no tooltip, as does a node without a "tooltip"
    // child.
    XmlNode node = data ? data.firstElement("tooltip") : XmlNode();
    if (!node) return;
    std::shared_ptr<TooltipData> tooltip = _loadTooltipData(node);
    IPixUIState* state = getLeafUIState();
    std::shared_ptr<PixUITooltipManager> manager = state ? state->get_tooltips() : nullptr;
    // Without a UI state, or with one that has no tooltip manager, the data just read is dropped
    // and the widget gets no tooltip.
    if (!manager) return;
    WidgetPtr target = widget;
    // For a check box the tooltip is registered on its inner button, not on the check box as a
    // whole.
    if (auto checkBox = std::dynamic_pointer_cast<PixUICheckBox>(widget)) target = checkBox->button;
    manager->add(std::dynamic_pointer_cast<PixObject>(target), tooltip);
}

// Starts from blank texts and -1 sizes, merges the definitions into the node, then reads texts,
// anchor and style from the merged node. The merging must come first, because everything after it
// reads only the result.
std::shared_ptr<TooltipData> PixUI::_loadTooltipData(XmlNode data) {
    auto tooltip = std::make_shared<TooltipData>();
    tooltip->title = "";
    tooltip->body = "";
    auto style = std::make_shared<TooltipStyle>();
    // These widths are written only by _loadTooltipText, so they stay at -1 when the tooltip has
    // no such part.
    style->titleWidth = style->bodyWidth = -1;
    style->borderSize = -1;
    style->leftPadding = style->rightPadding = style->topPadding = style->bottomPadding = -1;
    tooltip->style = style;

    if (XmlNode definition = getDefinition("default:tooltip")) data = consolidateData(data, definition, true);
    // The name is read after the default definition has been merged in, so it may also come from
    // that definition.
    if (data.hasAttribute("use_def"))
        if (XmlNode definition = getDefinition(U::xml_str(data, "use_def", true)))
            data = consolidateData(data, definition, true);
    // A "text" on the tooltip node itself fills the title, because _loadTooltipText treats the
    // node name "tooltip" like "title".
    if (data.hasAttribute("text")) _loadTooltipText(data, "text", tooltip);
    // Read after the short form above, so a title child replaces its look, and replaces its text
    // too unless the child's own is empty.
    if (XmlNode title = data.firstElement("title")) _loadTooltipText(title, "text", tooltip);
    if (XmlNode body = data.firstElement("body")) _loadTooltipText(body, "text", tooltip);
    tooltip->anchor = _loadAnchor(data);
    _loadTooltipStyle(data, tooltip);
    return tooltip;
}

void PixUI::_loadTooltipStyle(XmlNode data, const std::shared_ptr<TooltipData>& tooltip) {
    TooltipStyle& style = *tooltip->style;
    // Left unset when blank, so that no colour given can be told apart from a colour that was
    // given.
    if (!U::xml_str(data, "background").empty())
        style.background = PixColor::fromInt(_loadColor(data, "background"));
    style.borderSize = U::xml_i(data, "border", -1);
    if (!U::xml_str(data, "border_color").empty())
        style.borderColor = PixColor::fromInt(_loadColor(data, "border_color"));
    if (data.hasAttribute("arrow"))
        style.arrow = PixGraphicSource(U::xml_gfx(data, "arrow"));
    else
        style.arrow = PixGraphicSource();
    style.autoSizeHorizontal = U::xml_bool(data, "auto_size_horizontal", true);
    style.autoSizeVertical = U::xml_bool(data, "auto_size_vertical", true);
    const int all = PixNumber::toInt(_loadHeight(data, -1, "pad_all"));
    // "pad_all" wins over the single sides: with "pad_all" 4 and "pad_left" 10 all four become 4.
    // Only -1, the value for not given, lets the single sides be read.
    if (all != -1) {
        style.bottomPadding = style.topPadding = style.rightPadding = style.leftPadding = all;
    } else {
        // A side not given becomes 0 here, so the -1 set in _loadTooltipData does not survive as a
        // default.
        style.leftPadding = PixNumber::toInt(_loadWidth(data, 0, "pad_left"));
        style.rightPadding = PixNumber::toInt(_loadWidth(data, 0, "pad_right"));
        style.topPadding = PixNumber::toInt(_loadHeight(data, 0, "pad_top"));
        style.bottomPadding = PixNumber::toInt(_loadHeight(data, 0, "pad_bottom"));
    }
}

void PixUI::_loadTooltipText(XmlNode data, const std::string& attribute,
                             const std::shared_ptr<TooltipData>& tooltip) {
    // Name, text and offset are taken before the definition is merged in below. A definition can
    // therefore supply border, font, colour and width, but not the text or its position.
    const std::string kind = data.name();
    const std::string text = _loadString(data, attribute);
    auto offset = make<PixPoint>(_loadWidth(data, 0, "x"), _loadHeight(data, 0, "y"));
    if (data.hasAttribute("use_def"))
        if (XmlNode definition = getDefinition(U::xml_str(data, "use_def", true)))
            data = consolidateData(data, definition, false);
    std::shared_ptr<BorderDef> border = _loadBorder(data);
    std::shared_ptr<FontDef> format = _loadFontDef(data);
    // The font definition may come without a format, and the colour on the next line needs one to
    // be written to.
    if (!format->format) format->format = std::make_shared<displaykit::TextFormat>();
    format->format->color = static_cast<uint32_t>(_loadColor(data, "color", static_cast<int>(0xFF000000u)));
    const int width = PixNumber::toInt(_loadWidth(data, -1, "width"));
    TooltipStyle& style = *tooltip->style;
    // The node name picks which half of the style is filled; a node of another name changes
    // nothing.
    if (kind == "body") {
        // An empty text keeps the one set earlier, while offset, format, width and border are
        // replaced regardless.
        if (!text.empty()) tooltip->body = text;
        style.bodyOffset = offset;
        style.bodyFormat = format;
        style.bodyWidth = width;
        style.bodyBorder = border;
    } else if (kind == "title" || kind == "tooltip") {
        if (!text.empty()) tooltip->title = text;
        style.titleOffset = offset;
        style.titleFormat = format;
        style.titleWidth = width;
        style.titleBorder = border;
    }
}
