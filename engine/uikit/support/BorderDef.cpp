/*
 * Turns the border attributes of an XML node into a style, colour, size and quality, and copies
 * these onto a text. The style can come from a "border" word or from an attribute named after the
 * style, whose value is then the colour. A node with neither gives the style NONE.
 */
#include "BorderDef.h"

#include "PixNumber.h"
#include "PixText.h"
#include "U.h"

PixText& BorderDef::apply(PixText& text) const {
    text.set_borderStyle(style);
    text.set_borderColor(color);
    text.set_borderSize(size);
    text.set_borderQuality(quality);
    return text;
}

std::string BorderDef::toString() const {
    return "{style:" + ::toString(style) + ",color:" + std::to_string(static_cast<uint32_t>(color)) +
           ",size:" + PixNumber::toString(size) + ",quality:" + PixNumber::toString(quality) + "}";
}

BorderDef::Ptr BorderDef::fromXML(const windowkit::XmlElement& node) {
    const std::string border = U::xml_str(node, "border", false, std::string());
    const PixColor color = U::xml_color(node, "border_color", PixColor(0)).value_or(PixColor(0));
    const double size = U::xml_f(node, "border_size", 1);
    const double quality = U::xml_f(node, "border_quality", 0);
    auto def = std::make_shared<BorderDef>(PixTextBorderStyle::NONE, color, size, quality);
    // A non-empty "border" decides alone: an unknown word leaves NONE, and the attributes below
    // are not looked at.
    if (!border.empty()) {
        if (border == "shadow")
            def->style = PixTextBorderStyle::SHADOW;
        else if (border == "outline")
            def->style = PixTextBorderStyle::OUTLINE;
        else if (border == "outline_fast")
            def->style = PixTextBorderStyle::OUTLINE_FAST;
        return def;
    }
    struct Named {
        const char* attribute;
        bool lowerCase;
        PixTextBorderStyle style;
    };
    static const Named named[] = {{"shadow", true, PixTextBorderStyle::SHADOW},
                                  {"outline", true, PixTextBorderStyle::OUTLINE},
                                  {"outline_fast", false, PixTextBorderStyle::OUTLINE_FAST}};
    // The first usable attribute in table order wins, so "shadow" goes before "outline". Its value
    // replaces border_color, and text that is no colour gives 0.
    for (const auto& n : named) {
        const std::string value = U::xml_str(node, n.attribute, n.lowerCase, std::string());
        if (value.empty() || value == "false" || value == "none") continue;
        def->style = n.style;
        def->color = PixColor::fromString(value).value_or(PixColor(0));
        break;
    }
    return def;
}
