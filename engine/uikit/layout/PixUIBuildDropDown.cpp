// Drop-down menus from layout nodes: the header's background, drop button
// and label text built from named definitions, the drop panel, and the
// entries from "data" children or ready-made buttons from "asset" children.
#include "PixMake.h"
#include "PixUI.h"
#include "PixUI9SliceSprite.h"
#include "PixUIButton.h"
#include "PixUIDropDownHeader.h"
#include "PixUIDropDownMenu.h"
#include "PixUISprite.h"
#include "PixUISpriteButton.h"
#include "PixUIText.h"
#include "StrNameLabel.h"
#include "U.h"
#include "displaykit/KitError.h"

// Every part is optional and comes from a definition named in the node. A part that is not named
// or cannot be built is passed on as null.
std::shared_ptr<PixUIDropDownMenu> PixUI::_loadDropDownMenu(XmlNode data) {
    const std::string label = getText(U::xml_str(data, "label"), U::xml_str(data, "context", true, std::string("ui")),
                                      true, U::xml_str(data, "code", true));
    const std::string backDef = U::xml_str(data, "back_def", true);
    const std::string panelDef = U::xml_str(data, "panel_def", true);
    const std::string buttonDef = U::xml_str(data, "button_def", true);
    const std::string labelDef = U::xml_str(data, "label_def", true);
    // An empty name gives an empty node, which tests false, so each block below is skipped without
    // a lookup.
    auto definition = [&](const std::string& name) { return name.empty() ? XmlNode() : getDefinition(name); };

    std::shared_ptr<PixSprite> background;
    // No catch is needed for a refused image here: _loadSprite reports it and returns a
    // transparent rectangle.
    if (XmlNode node = definition(backDef)) background = _loadSprite(node);

    std::shared_ptr<PixUI9SliceSprite> panel;
    // May still be null after this, since a panel definition with a zero width or height builds
    // nothing.
    if (XmlNode node = definition(panelDef)) panel = _load9SliceSprite(node, "");

    // The display kit's errors (a missing image, say) leave that part to the
    // header's default; every other error ends the load.
    PixUISpriteButton::Ptr dropButton;
    if (XmlNode node = definition(buttonDef)) {
        try {
            // Only a definition with a sprite label passes this cast. A text-label button gives
            // null, just as a failed load does.
            dropButton = std::dynamic_pointer_cast<PixUISpriteButton>(_loadButton(node, false, false));
        } catch (const displaykit::KitError&) {
            dropButton = nullptr;
        }
    }

    PixUIText::Ptr labelText;
    if (XmlNode node = definition(labelDef)) {
        try {
            labelText = std::dynamic_pointer_cast<PixUIText>(_loadText(node));
        } catch (const displaykit::KitError&) {
            labelText = nullptr;
        }
        // The menu's label replaces the definition's text; an empty label leaves that text in
        // place.
        if (labelText && !label.empty()) labelText->set_text(label);
    }

    std::optional<PixUIDropDownMenu::Items> items;
    std::optional<PixUIDropDownMenu::Rows> rows;
    // At most one of the two lists is filled. "data" entries come first, and "asset" children are
    // looked at only when there are none.
    if (std::vector<XmlNode> entries = data.elements("data"); !entries.empty()) {
        items.emplace();
        for (const XmlNode& entry : entries)
            items->push_back(
                std::make_shared<StrNameLabel>(U::xml_str(entry, "name", true), U::xml_str(entry, "label")));
    } else if (std::vector<XmlNode> assets = data.elements("asset"); !assets.empty()) {
        // Created before the loop, so if every asset is skipped the menu receives an empty list
        // and not an unset one.
        rows.emplace();
        for (const XmlNode& asset : assets) {
            XmlNode node = definition(U::xml_str(asset, "def", true));
            // An asset whose definition is missing, fails to load or is not a PixUIButton is left
            // out, and the remaining entries still load.
            if (!node) continue;
            PixUIButton::Ptr button;
            try {
                button = std::dynamic_pointer_cast<PixUIButton>(_loadButton(node, false, false));
            } catch (const displaykit::KitError&) {
                continue;
            }
            if (!button) continue;
            // The button is named after the asset and not after its definition, so several entries
            // can share one definition and still be told apart.
            button->name = U::xml_name(asset);
            rows->push_back(button);
        }
    }

    auto header = make<PixUIDropDownHeader>(120, background, labelText, dropButton);
    return make<PixUIDropDownMenu>(0, 0, items, nullptr, header, panel, rows);
}
