// Numeric steppers and tab menus from layout nodes. A stepper's text field
// and buttons may be child elements built like any other element. A tab menu
// is a back panel, one toggle button per "tab" child (each over the tab
// definition) and one nested layout per "group" child as its page.
#include "IPixUIButton.h"
#include "PixMake.h"
#include "PixText.h"
#include "PixTextBorderStyle.h"
#include "PixUI.h"
#include "PixUI9SliceSprite.h"
#include "PixUINumericStepper.h"
#include "PixUIRegion.h"
#include "PixUISprite.h"
#include "PixUITabMenu.h"
#include "PixUIText.h"
#include "PixUITypedButton.h"
#include "U.h"

namespace {

using XmlNode = PixUI::XmlNode;

// What the other tabs take from a first tab that stands in for the tab
// definition: its attributes and its look children ("graphic", "text",
// "sprite", ...), but not its id, its params or its tooltip.
XmlNode sharedLook(const XmlNode& node) {
    XmlNode copy = windowkit::XmlDocument::parse("<tab/>").firstElement();
    for (const auto& [name, value] : node.attributes())
        if (name != "name" && name != "id") copy.setAttribute(name, value);
    int position = 0;
    for (const XmlNode& child : node.elements())
        if (child.name() != "param" && child.name() != "tooltip") copy.insertCopy(child, position++);
    return copy;
}

// A tab's label turned white, a text label also outlined, for tabs that no
// "text" child styles.
template <class T>
bool whiten(const std::shared_ptr<IPixUIButton>& tab) {
    auto button = std::dynamic_pointer_cast<PixUITypedButton<T>>(tab);
    if (!button) return false;
    if (!button->label) return true;
    button->label->set_color(0xffffff);
    if (auto text = std::dynamic_pointer_cast<PixUIText>(button->label)) {
        text->set_borderStyle(PixTextBorderStyle::OUTLINE);
        text->set_borderColor(0x00000000);
        text->set_borderSize(1);
        text->set_borderQuality(1);
    }
    return true;
}

}  // namespace

std::shared_ptr<PixUINumericStepper> PixUI::_loadNumericStepper(XmlNode data, bool attachParams) {
    const double step = U::xml_f(data, "step", 1);
    const double value = U::xml_f(data, "value", 0);
    const double min = U::xml_f(data, "min", 0);
    const double max = U::xml_f(data, "max", 10);
    const int decimals = U::xml_i(data, "decimals", 0);
    const bool percent = U::xml_bool(data, "percent", false);
    std::string word = U::xml_str(data, "stack", true);
    if (word.empty()) word = U::xml_str(data, "stacking", true);
    const int stack = word == "v" || word == "vert" || word == "vertical" ? PixUINumericStepper::STACK_VERTICAL
                                                                          : PixUINumericStepper::STACK_HORIZONTAL;

    std::shared_ptr<PixText> text;
    if (XmlNode child = data.firstElement("text")) text = std::dynamic_pointer_cast<PixText>(_loadThing("text", child));
    // Any kit button, text or sprite label; the stepper makes its own in
    // place of anything else.
    auto button = [&](const std::string& name) -> PixUINumericStepper::ButtonPtr {
        XmlNode child = data.firstElement(name);
        if (!child) return nullptr;
        return std::dynamic_pointer_cast<PixUITypedButtonBase>(_loadThing("button", child));
    };
    PixUINumericStepper::ButtonPtr plus = button("plus");
    PixUINumericStepper::ButtonPtr minus = button("minus");

    auto stepper =
        make<PixUINumericStepper>(0, 0, step, value, min, max, decimals, stack, text, plus, minus, percent);
    if (attachParams) stepper->set_params(getParams(data));
    return stepper;
}

std::shared_ptr<PixUITabMenu> PixUI::_loadTabMenu(XmlNode data) {
    const std::string backDef = U::xml_str(data, "back_def");
    XmlNode definition = backDef.empty() ? XmlNode() : getDefinition(backDef);
    if (!definition) definition = data;
    // The definition's attributes win; the menu's own fill in the rest.
    XmlNode backNode = consolidateData(definition, data);
    const std::string backType = U::xml_str(data, "back_type", true, std::string("chrome"));
    std::shared_ptr<PixSprite> back;
    if (backType == "region")
        back = make<PixUIRegion>();
    else if (backType == "sprite")
        back = _loadSprite(backNode);
    else
        back = _load9SliceSprite(backNode, "tab_menu");

    bool stretch = U::xml_bool(data, "stretch_tabs", false);
    std::vector<std::string> stacking{"front", "back"};
    if (XmlNode node = data.firstElement("stacking")) {
        stacking[0] = U::xml_str(node, "toggled", true, std::string("front"));
        stacking[1] = U::xml_str(node, "untoggled", true, std::string("back"));
    }
    std::optional<double> spacing;
    if (!U::xml_str(data, "spacing", true).empty()) spacing = _loadWidth(data, 0, "spacing");
    PixPoint::Ptr offset = PixPoint::get(_loadWidth(data, 0, "tab_x"), _loadHeight(data, 0, "tab_y"));

    // The last non-empty "use_def" of the tabs names the tab definition;
    // without one the first tab is it, and the others share its look.
    const std::vector<XmlNode> tabNodes = data.elements("tab");
    std::string useDef;
    for (const XmlNode& tab : tabNodes)
        if (std::string name = U::xml_str(tab, "use_def"); !name.empty()) useDef = name;
    XmlNode tabDefinition, inherited;
    if (!useDef.empty()) {
        tabDefinition = inherited = getDefinition(useDef);
    } else if (!tabNodes.empty()) {
        tabDefinition = tabNodes[0];
        inherited = sharedLook(tabNodes[0]);
    }

    PixUITabMenu::Tabs tabs;
    for (size_t i = 0; i < tabNodes.size(); ++i) {
        const std::string name = U::xml_name(tabNodes[i]);
        if (name.empty()) continue;
        const bool firstAsDefinition = useDef.empty() && i == 0;
        XmlNode tabNode = firstAsDefinition ? tabNodes[i] : consolidateData(tabNodes[i], inherited);
        std::shared_ptr<IPixUIButton> tab = _loadButton(tabNode, true, true, "tab_menu");
        auto widget = std::dynamic_pointer_cast<IPixUIWidget>(tab);
        if (widget) widget->name = name;
        tabs.push_back(tab);
        _loadTooltip(widget, tabNode);
    }
    if (!tabs.empty()) {
        if (!tabDefinition || !tabDefinition.firstElement("text"))
            for (const auto& tab : tabs)
                if (!whiten<PixUIText>(tab)) whiten<PixSprite>(tab);
        if (!tabDefinition || !tabDefinition.hasAttribute("width")) stretch = true;
    }

    auto menu = make<PixUITabMenu>(back, tabs, std::nullopt, offset, stretch, spacing, stacking);
    for (const XmlNode& groupNode : data.elements("group")) {
        auto page = make<PixUI>(groupNode, menu, sharedAs<PixUI>(), _ptr_tongue, std::nullopt, std::nullopt);
        page->name = U::xml_name(groupNode);
        menu->addGroup(page);
    }
    return menu;
}
