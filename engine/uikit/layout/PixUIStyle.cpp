// Text looks from layout nodes: font faces and definitions, colours, text
// borders, button label styles, and the per-state label colours of a
// button's text.
#include "BorderDef.h"
#include "ButtonLabelStyle.h"
#include "FontDef.h"
#include "IPixUIButton.h"
#include "PixAssetLoader.h"
#include "PixColor.h"
#include "PixError.h"
#include "PixNumber.h"
#include "PixText.h"
#include "PixTypedSpriteGroup.h"
#include "PixUI.h"
#include "PixUIButton.h"
#include "PixUICheckBox.h"
#include "PixUISpriteButton.h"
#include "PixUIText.h"
#include "PixUITypedButton.h"
#include "U.h"
#include "displaykit/display/Assets.h"
#include "displaykit/KitError.h"

namespace {

// A colour of 0 counts as not given, just like an absent one; the fallbacks at the end of
// formatButtonText depend on this.
bool unset(const std::optional<int>& colour) { return !colour || *colour == 0; }

// The engine text a button shows as its label: a text label, or the first
// text of a sprite button's label that is a sprite group.
std::shared_ptr<PixText> labelTextOf(const PixUI::WidgetPtr& button) {
    if (auto* textButton = dynamic_cast<PixUITypedButton<PixUIText>*>(button.get())) return textButton->label;
    auto* spriteButton = dynamic_cast<PixUISpriteButton*>(button.get());
    if (!spriteButton) return nullptr;
    if (auto text = std::dynamic_pointer_cast<PixText>(spriteButton->label)) return text;
    if (auto group = std::dynamic_pointer_cast<PixSpriteGroup>(spriteButton->label); group && group->_sprites)
        for (const auto& member : *group->_sprites)
            if (auto text = std::dynamic_pointer_cast<PixText>(member)) return text;
    return nullptr;
}

}  // namespace

// Gives the path of the font, or none when there is no "font" attribute, when the font fails to
// load, or when the lookup throws a KitError. Other exceptions pass through to the caller.
std::optional<std::string> PixUI::_loadFontFace(XmlNode data) {
    std::string face = U::xml_str(data, "font");
    std::string style = U::xml_str(data, "style");
    if (face.empty()) return std::nullopt;
    // A damaged font file (traced once by the asset loader) or one the
    // lookup refuses leaves the text in the default font.
    try {
        std::string path = font(face, style);
        // Loading is tried just for a path that exists as a font asset; another path is returned
        // as it is.
        if (displaykit::Assets::exists(path, "FONT") && !PixAssetLoader::getFont(path)) return std::nullopt;
        return path;
    } catch (const displaykit::KitError& e) {
        _assetRefused(e.what());
    }
    return std::nullopt;
}

std::shared_ptr<FontDef> PixUI::_loadFontDef(XmlNode data) {
    std::shared_ptr<FontDef> definition = FontDef::fromXML(data);
    // The size goes through the layout's size language and replaces what FontDef::fromXML set:
    // "10pt" with _pointY 1.5 gives 15. The result of fontSize for that file and size is what gets
    // stored.
    int size = PixNumber::toInt(_loadHeight(data, 8, "size"));
    definition->set_size(fontSize(definition->file, size));
    return definition;
}

// Reads the attribute named colorName or, on an element that itself has that name, its "value"
// attribute. Empty text gives the default, while text that is no colour throws a PixError.
int PixUI::_loadColor(XmlNode data, const std::string& colorName, int defaultColor) {
    std::string text = U::xml_str(data, colorName);
    if (text.empty() && data.name() == colorName) {
        if (!data.isElement()) throw PixError("Bad node type, expected Element but found Document");
        text = U::xml_str(data, "value");
    }
    if (text.empty()) return defaultColor;
    std::optional<PixColor> colour = PixColor::fromString(text);
    if (!colour) throw PixError("U.parseHex() unable to parse hex String " + text);
    return static_cast<int>(static_cast<uint32_t>(*colour));
}

std::shared_ptr<BorderDef> PixUI::_loadBorder(XmlNode data) {
    std::shared_ptr<BorderDef> border = BorderDef::fromXML(data);
    Rounding round = getRound(data, "floor");
    // Replaces the plain number that BorderDef::fromXML read, so a border can be given in points
    // or as a percentage of the height. Unless the node says otherwise it is rounded down: "3pt"
    // with _pointY 1.5 is 4.5 and becomes 4.
    double value = _getDataSize("h", U::xml_str(data, "border_size"), 1);
    border->size = PixNumber::toInt(doRound(value, round));
    return border;
}

std::shared_ptr<ButtonLabelStyle> PixUI::getLabelStyleFromData(XmlNode data) {
    std::string align = U::xml_str(data, "align");
    return std::make_shared<ButtonLabelStyle>(
        _loadFontDef(data), align.empty() ? std::nullopt : std::optional<std::string>(align),
        PixColor::fromInt(_loadColor(data)), _loadBorder(data));
}

std::shared_ptr<ButtonLabelStyle> PixUI::getLabelStyleFromDefinition(const std::string& key, bool recursive) {
    XmlNode definition = getDefinition(key, recursive);
    return definition ? getLabelStyleFromData(definition) : nullptr;
}

// Merges the "text" child with the definition it names, formats the button's label, then settles
// the colours of the button's states. Returns null when the data, button or "text" child is
// missing or the target is no IPixUIButton. A button without a label also gives null, but its
// state colours are still set.
std::shared_ptr<PixText> PixUI::formatButtonText(XmlNode data, const WidgetPtr& button) {
    if (!data || !button) return nullptr;
    XmlNode textNode = data.firstElement("text");
    if (!textNode) return nullptr;
    std::string useDef = U::xml_str(textNode, "use_def", true);
    XmlNode info = consolidateData(textNode, useDef.empty() ? XmlNode() : getDefinition(useDef), false);

    std::optional<std::string> face = _loadFontFace(info);
    int size = PixNumber::toInt(_loadHeight(info, 8, "size", "floor"));
    int colour = _loadColor(info);
    double width = U::xml_f(info, "width", 0);
    std::shared_ptr<BorderDef> border = _loadBorder(info);
    std::optional<std::string> align;
    if (std::string word = U::xml_str(info, "align", true); !word.empty()) align = word;

    WidgetPtr target = button;
    if (auto* checkBox = dynamic_cast<PixUICheckBox*>(button.get())) {
        // A check box styles its own button, always left-aligned.
        target = checkBox->button;
        align = "left";
    } else if (!align) {
        align = "center";
    }
    auto* states = dynamic_cast<IPixUIButton*>(target.get());
    if (!states) return nullptr;
    std::shared_ptr<PixText> label = labelTextOf(target);

    // Over and down are cleared to 0 so that colours from an earlier call do not survive the
    // fallbacks below. The toggle colours are not cleared and keep earlier values unless a "color"
    // child sets them.
    states->up_color = colour;
    states->over_color = 0;
    states->down_color = 0;
    if (label) {
        if (width != 0) label->set_fieldWidth(width);
        label->setFormat(face, size, PixColor::fromInt(colour), align);
        label->set_borderStyle(border->style);
        label->set_borderColor(border->color);
        label->set_borderSize(border->size);
        label->set_borderQuality(border->quality);
        if (std::dynamic_pointer_cast<PixUIText>(label)) label->drawFrame();
        // Centring comes after the width, font and border are set, since these can change the size
        // it has to work with.
        if (auto* textButton = dynamic_cast<PixUITypedButton<PixUIText>*>(target.get()))
            textButton->autoCenterLabel();
        else if (auto* spriteButton = dynamic_cast<PixUISpriteButton*>(target.get()))
            spriteButton->autoCenterLabel();
    }
    // Children are applied in turn, so the last one for a state wins. A child with an unknown
    // state name is skipped, though its colour is parsed first and can still throw.
    for (const XmlNode& child : info.elements("color")) {
        int c = _loadColor(child);
        bool visible = U::xml_bool(child, "visible", true);
        std::string state = U::xml_name(child);
        bool toggled = U::xml_bool(child, "toggle", false);
        if (state == "active" || state == "hilight" || state == "hover" || state == "over") {
            (toggled ? states->over_toggle_color : states->over_color) = c;
            (toggled ? states->over_toggle_visible : states->over_visible) = visible;
        } else if (state == "down" || state == "pressed" || state == "pushed") {
            (toggled ? states->down_toggle_color : states->down_color) = c;
            (toggled ? states->down_toggle_visible : states->down_visible) = visible;
        } else if (state.empty() || state == "inactive" || state == "normal" || state == "up") {
            (toggled ? states->up_toggle_color : states->up_color) = c;
            (toggled ? states->up_toggle_visible : states->up_visible) = visible;
        }
    }
    // The order matters: over falls back to up, then down to that over, and the toggle colours to
    // their finished plain counterparts. With just up given, and no toggle colours from before,
    // all six end equal to up.
    if (unset(states->over_color)) states->over_color = states->up_color;
    if (unset(states->down_color)) states->down_color = states->over_color;
    if (unset(states->up_toggle_color)) states->up_toggle_color = states->up_color;
    if (unset(states->over_toggle_color)) states->over_toggle_color = states->over_color;
    if (unset(states->down_toggle_color)) states->down_toggle_color = states->down_color;
    if (label) {
        // The label is left showing the up state; the values for the other states stay on the
        // button.
        label->set_visible(states->up_visible);
        label->set_color(PixColor::fromInt(states->up_color.value_or(0)));
    }
    return label;
}
