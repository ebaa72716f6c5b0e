// Check boxes and radio groups from layout nodes: their box and mark images
// (an image attribute, else a sprite child, else the widget's own), label
// texts, label style and offsets, parameters, and a radio group's scroll
// button offsets, fixed size and per-radio tooltips.
#include <algorithm>

#include "BorderDef.h"
#include "CheckStyle.h"
#include "FontDef.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixText.h"
#include "PixTextAlign.h"
#include "PixUI.h"
#include "PixUI9SliceSprite.h"
#include "PixUICheckBox.h"
#include "PixUIRadioGroup.h"
#include "PixUISprite.h"
#include "U.h"

namespace {

using XmlNode = PixUI::XmlNode;

// An image: the attribute's asset path, else a sprite built from the first
// child of that name (9-slice when it has a "slice9"), else none.
struct Graphic {
    // graphicOf sets at most one of these two members; with neither set, the widget uses its own
    // image.
    std::string path;
    PixSprite::Ptr sprite;
    bool empty() const { return path.empty() && !sprite; }
};

Graphic graphicOf(PixUI& ui, const XmlNode& data, const std::string& attribute, const std::string& childName) {
    Graphic out;
    // The attribute wins outright: when it is present, a child of the same role is not even built.
    if (std::string value = U::xml_str(data, attribute, true); !value.empty()) {
        out.path = U::gfx(value);
        return out;
    }
    if (XmlNode child = data.firstElement(childName)) {
        // A 9-slice child with a zero side comes back as null, and the graphic then counts as
        // empty.
        if (!U::xml_str(child, "slice9").empty())
            out.sprite = ui._load9SliceSprite(child);
        else
            out.sprite = ui._loadSprite(child);
    }
    return out;
}

PixUICheckBox::Asset assetOf(const Graphic& graphic) {
    if (graphic.sprite) return PixUICheckBox::Asset(graphic.sprite);
    if (!graphic.path.empty()) return PixUICheckBox::Asset(graphic.path);
    // A null asset stands for no image given, which leaves the check box to its own look.
    return PixUICheckBox::Asset(nullptr);
}

// What the radio group loads an image by: the path, or the cache key a sprite shows.
std::optional<std::string> keyOf(const Graphic& graphic) {
    // The radio group takes keys, not sprites, so a sprite child is reduced to the key of the
    // graphic it shows. A sprite without a graphic or key gives nothing.
    if (!graphic.path.empty()) return graphic.path;
    if (graphic.sprite && graphic.sprite->graphic && graphic.sprite->graphic->key)
        return *graphic.sprite->graphic->key;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<PixUICheckBox> PixUI::_loadCheckBox(XmlNode data) {
    std::string label = U::xml_str(data, "label");
    const std::string context = U::xml_str(data, "context", true, std::string("ui"));
    const std::string code = U::xml_str(data, "code", true);
    const bool checked = U::xml_bool(data, "checked", false);
    label = getText(label, context, true, code);
    const int labelWidth = PixNumber::toInt(_loadWidth(data, 100, "label_width"));
    const Dynamic params = getParams(data);
    const Graphic box = graphicOf(*this, data, "box_src", "box");
    const Graphic check = graphicOf(*this, data, "check_src", "check");

    // The parameters go in through the constructor here, whereas the radio group receives them
    // through set_params.
    auto checkBox = make<PixUICheckBox>(0, 0, assetOf(box), assetOf(check), label, labelWidth, params);
    formatButtonText(data, checkBox);
    // Label offsets are passed as plain positions, with 0 when the node has none; they are not
    // subtracted as they are for buttons.
    checkBox->set_textX(PixNumber::toInt(_loadWidth(data, 0, "text_x")));
    checkBox->set_textY(PixNumber::toInt(_loadHeight(data, 0, "text_y")));
    checkBox->set_text(label);
    checkBox->set_checked(checked);
    return checkBox;
}

std::shared_ptr<PixUIRadioGroup> PixUI::_loadRadioGroup(XmlNode data) {
    const int radioWidth = PixNumber::toInt(_loadWidth(data, 11, "radio_width"));
    const int radioHeight = PixNumber::toInt(_loadHeight(data, 11, "radio_height"));
    // For height and width 0 means unset; the end of this method fixes the group's size only for a
    // side that is not 0.
    const int H = PixNumber::toInt(_loadHeight(data, 0, "height"));
    const int W = PixNumber::toInt(_loadWidth(data, 0, "width"));
    const int labelWidth = PixNumber::toInt(_loadWidth(data, 100, "label_width"));

    const std::vector<XmlNode> radios = data.elements("radio");
    std::vector<std::string> ids, labels;
    for (const XmlNode& radio : radios) {
        ids.push_back(U::xml_name(radio));
        labels.push_back(getText(U::xml_str(radio, "label"), U::xml_str(radio, "context", true, std::string("ui")),
                                 true, U::xml_str(radio, "code", true)));
    }
    // The group gets its entries last child first, and both lists are turned together so that
    // every id keeps its label. The loop over the radios below counts backwards to undo this.
    std::reverse(ids.begin(), ids.end());
    std::reverse(labels.begin(), labels.end());
    const double ySpace = _loadHeight(data, 25, "y_space");
    const Dynamic params = getParams(data);
    const Graphic box = graphicOf(*this, data, "radio_src", "box");
    const Graphic dot = graphicOf(*this, data, "dot_src", "dot");

    // These stay null when no "button" child has a matching name; children with other names are
    // ignored.
    PixPoint::Ptr previousOffset, nextOffset;
    for (const XmlNode& button : data.elements("button")) {
        const std::string name = U::xml_name(button);
        if (name == "previous" || name == "prev")
            previousOffset = PixPoint::get(U::xml_f(button, "x", 0), U::xml_f(button, "y", 0));
        else if (name == "next")
            nextOffset = PixPoint::get(U::xml_f(button, "x", 0), U::xml_f(button, "y", 0));
    }

    auto group = make<PixUIRadioGroup>(0, 0, ids, labels, nullptr, ySpace, radioWidth, radioHeight, labelWidth,
                                       std::nullopt, previousOffset, nextOffset);
    group->set_params(params);
    // The box decides whether custom images are loaded at all: without one the group keeps its
    // own, even if a dot was given.
    if (!box.empty()) group->loadGraphics(keyOf(box), keyOf(dot));

    const int textX = PixNumber::toInt(_loadWidth(data, 0, "text_x"));
    const int textY = PixNumber::toInt(_loadHeight(data, 0, "text_y"));
    std::vector<PixUICheckBox::Ptr>& list = group->getRadios();
    bool styled = false;
    const size_t count = list.size();
    // Stops at the shorter of the two lists, since the group's radios and the layout's nodes are
    // counted separately.
    for (size_t i = 0; i < count && i < radios.size(); ++i) {
        // Pairs each radio with its own node despite the reversal: for children A, B, C the list
        // is C, B, A, so i = 0 takes list[2], which is A. Without this the tooltips would land on
        // the wrong radios.
        PixUICheckBox::Ptr radio = list[count - 1 - i];
        if (!radio) continue;
        // Every radio is styled, but only the first one that returns a text supplies the group's
        // active style: white, with that text's font, alignment, colour and border.
        if (std::shared_ptr<PixText> text = formatButtonText(data, radio); text && !styled) {
            styled = true;
            std::optional<std::string> align;
            // The alignment comes from the text's default format; without one it stays unset.
            if (text->_defaultFormat) align = PixTextAlign::fromDisplayKit(text->_defaultFormat->align);
            group->set_activeStyle(std::make_shared<CheckStyle>(
                PixColor(0xffffff), FontDef::copyFromPixText(*text), align, text->color,
                std::make_shared<BorderDef>(text->borderStyle, text->borderColor, text->borderSize,
                                            text->borderQuality)));
        }
        radio->set_textX(textX);
        radio->set_textY(textY);
        _loadTooltip(radio, radios[i]);
    }
    // The group is marked as fixed before its size is set, and giving just one side is enough to
    // mark it.
    if (W != 0) {
        group->fixedSize = true;
        group->set_width(W);
    }
    if (H != 0) {
        group->fixedSize = true;
        group->set_height(H);
    }
    return group;
}
