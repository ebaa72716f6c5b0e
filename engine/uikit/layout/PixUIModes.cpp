// Named modes that show, hide, align, change and re-position widgets the
// layout already has; "change" elements that resize or re-text one widget;
// the typed parameter lists of "param" children; and the failure checks a
// layout records for its owner.
#include <algorithm>
#include <cmath>

#include "IHasParams.h"
#include "ILabeled.h"
#include "IResizable.h"
#include "PixColor.h"
#include "PixError.h"
#include "PixNumber.h"
#include "PixTrace.h"
#include "PixUI.h"
#include "PixUIText.h"
#include "U.h"

namespace {

// Lets getParams accept "TRUE" as well as "true". The cast keeps std::tolower defined for bytes
// above 127.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Applies the elements of a mode in the order written. Asking for the current mode again does
// nothing, so widgets changed since then are not reset by repeating the call. With a target, the
// work is passed to the nested layout of that name and no widget of this layout is touched.
void PixUI::setMode(const std::string& mode, const std::string& target) {
    if (mode == _curr_mode) return;
    XmlNode node = getMode(mode);
    _curr_mode = mode;
    if (!target.empty()) {
        if (auto nested = std::dynamic_pointer_cast<PixUI>(getAsset(target))) nested->setMode(mode);
        return;
    }
    if (!node) return;
    for (const XmlNode& written : node.elements()) {
        // Conditionals and load_if tests are evaluated each time the mode is applied, so they
        // follow the game size and variables of that moment, not those of the load.
        XmlNode child = applyNodeConditionals(written);
        std::string activeText = U::xml_str(child, "active");
        // Left unset when the attribute is missing, so showThing can tell "not given" from an
        // explicit false.
        std::optional<bool> active;
        if (!activeText.empty()) active = U::boolify(activeText);
        if (!_loadTest(child)) continue;
        // Kinds are compared as written, without the lower-casing that _loadSub does, so they must
        // be in lower case here.
        const std::string kind = child.name();
        if (kind == "align") {
            _alignThing(child);
        } else if (kind == "change") {
            _changeThing(child);
        } else if (kind == "hide") {
            showThing(U::xml_name(child), false, active);
        } else if (kind == "show") {
            showThing(U::xml_name(child), true, active);
        } else if (kind == "position") {
            if (WidgetPtr thing = getAsset(U::xml_name(child))) _loadPosition(child, thing);
        }
    }
}

// Looks in this layout first and then, if recursive, in the enclosing ones, so a nested layout can
// use an outer mode and can also override it with one of the same name. The index may not exist
// before the first load. An empty node means not found.
PixUI::XmlNode PixUI::getMode(const std::string& key, bool recursive) const {
    if (_mode_index)
        if (const XmlNode* found = _mode_index->find(key)) return *found;
    if (recursive)
        if (Ptr super = _superIndexUI.lock()) return super->getMode(key, recursive);
    return XmlNode();
}

// Applies just the attributes that are present. Width and height are collected first so that the
// widget is resized once, not once per attribute.
void PixUI::_changeThing(XmlNode data) {
    WidgetPtr thing = getAsset(U::xml_name(data));
    if (!thing) return;
    std::optional<double> width, height;
    auto lookup = [&](const std::string& attribute) {
        return getText(U::xml_str(data, attribute), U::xml_str(data, "context", true, std::string("ui")),
                       true, U::xml_str(data, "code", true, std::string()));
    };
    for (const auto& [attribute, value] : data.attributes()) {
        if (attribute == "width") {
            width = _loadWidth(data);
        } else if (attribute == "height") {
            height = _loadHeight(data);
        } else if (attribute == "text") {
            if (auto* text = dynamic_cast<PixUIText*>(thing.get())) text->set_text(lookup("text"));
        } else if (attribute == "label") {
            if (auto* labeled = dynamic_cast<ILabeled*>(thing.get()))
                if (auto label = labeled->getLabel()) label->set_text(lookup("label"));
        }
    }
    if (auto* resizable = dynamic_cast<IResizable*>(thing.get()); resizable && (width || height)) {
        // A dimension that was not given keeps its current value: width 200 on a widget of 150 x
        // 40 becomes a resize to 200 x 40.
        const double w = width.value_or(resizable->get_width()), h = height.value_or(resizable->get_height());
        // A change may come long after the load: past the bitmap bound it is
        // reported and left undone rather than raised.
        if (_withinBitmapBound(w, h))
            resizable->resize(w, h);
        else
            PIX_TRACE("PixUI: " + U::xml_name(data) + ": a change to " + PixNumber::toString(w) + " x " +
                      PixNumber::toString(h) + " pixels is past the bitmap bound, left undone");
    }
    // Without param children the widget keeps its present params, instead of having them replaced
    // by an empty value.
    if (data.firstElement("param"))
        if (auto* holder = dynamic_cast<IHasParams*>(thing.get())) holder->set_params(getParams(data));
}

// Unlike _changeThing this always sets the params, even to the null value getParams returns when
// there are none. A missing widget needs no test of its own, since dynamic_cast of a null pointer
// gives null.
void PixUI::_changeParamsThing(XmlNode data) {
    WidgetPtr thing = getAsset(U::xml_name(data));
    if (auto* holder = dynamic_cast<IHasParams*>(thing.get())) holder->set_params(getParams(data));
}

// Turns the param children into an array of typed values, ordered by their "sort" attribute. The
// result is null when there are no param children, but an empty array when there are some and none
// has both a type and a value.
Dynamic PixUI::getParams(XmlNode data) {
    std::vector<XmlNode> params = data.elements("param");
    if (params.empty()) return Dynamic();
    std::vector<std::pair<int, Dynamic>> records;
    for (const XmlNode& param : params) {
        if (!param.hasAttribute("type") || !param.hasAttribute("value")) continue;
        const int sort = U::xml_i(param, "sort", -1);
        const std::string type = U::xml_str(param, "type", true);
        const std::string value = U::xml_str(param, "value");
        Dynamic converted;
        if (type == "bool" || type == "boolean") {
            std::string word = lower(value);
            // Any other word, including a misspelt one, gives false.
            converted = word == "true" || word == "1";
        } else if (type == "color" || type == "hex") {
            std::optional<PixColor> color = PixColor::fromString(value);
            if (!color) throw PixError("U.parseHex() unable to parse hex String " + value);
            // Goes through uint32_t to keep the bits. A colour with the top bit set comes out
            // negative: 0xFFFF0000 becomes -65536.
            converted = static_cast<int>(static_cast<uint32_t>(*color));
        } else if (type == "float") {
            converted = U::parseFloatText(value);
        } else if (type == "int") {
            // Text that is not a number leaves a null value, but the record is still added so
            // later params keep their positions.
            if (std::optional<int> number = U::parseIntText(value)) converted = *number;
        } else {
            // Any other type name passes the value on as text.
            converted = value;
        }
        records.emplace_back(sort, converted);
    }
    // The stable sort keeps params of equal rank in document order, which covers those without a
    // "sort" attribute, as they all get -1.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return sortParams(a.first, b.first) < 0; });
    Dynamic::Array values;
    for (auto& record : records) values.push_back(record.second);
    return Dynamic(std::move(values));
}

// Returns true when the written comparison holds, which means the layout has failed, and stores by
// how much in failed_by. For a screen 640 wide, width > 50% gives a limit of 320; a widget 350
// wide fails by 30. A missing target, an unreadable value or an unknown operator is no failure and
// leaves failed_by alone.
bool PixUI::_checkFailure(XmlNode data) {
    WidgetPtr thing = getAsset(U::xml_str(data, "target", true));
    if (!thing) return false;
    const std::string property = U::xml_str(data, "property", true);
    const std::string compare = U::xml_str(data, "compare", true);
    const std::string value = U::xml_str(data, "value", true);
    const bool isWidth = property == "w" || property == "width";
    const bool isHeight = property == "h" || property == "height";
    double limit = 0;
    // NaN means the value is not a percentage, and it is then tried as a plain number.
    double perc = U::perc_to_float(value);
    if (!std::isnan(perc))
        limit = isHeight ? perc * screenHeight() : (isWidth ? perc * screenWidth() : 0);
    else if (U::isStrNum(value))
        limit = U::parseFloatText(value);
    else
        return false;
    const double measure = isHeight ? thing->get_height() : (isWidth ? thing->get_width() : 0);
    if (compare == "<" && limit > measure) {
        failed_by = limit - measure;
    } else if (compare == "<=" && limit >= measure) {
        failed_by = limit - measure;
    } else if ((compare == "=" || compare == "==") && limit == measure) {
        failed_by = 0;
    } else if (compare == ">" && measure > limit) {
        failed_by = measure - limit;
    } else if (compare == ">=" && measure >= limit) {
        failed_by = measure - limit;
    } else {
        return false;
    }
    return true;
}
