// Resolving a layout element before it is built: its element default and
// "use_def" definition merged in, its conditional children (locale, build
// define, game size) applied, its "load_if" conditions tested; and the
// layout variables those conditions compare.
#include <cmath>

#include "IFireTongue.h"
#include "PixError.h"
#include "PixG.h"
#include "PixStringUtil.h"
#include "PixUI.h"
#include "U.h"

namespace {

// Used to compare locales without regard to the case the translation object reports.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Stops early with a clear message when a caller passes the document itself or a null node instead
// of an element.
void requireElement(const PixUI::XmlNode& node) {
    if (!node.isElement())
        throw PixError(std::string("Bad node type, expected Element but found ") +
                       (node.isDocument() ? "Document" : "null"));
}

}  // namespace

// Merges in a fixed order of strength. The element's own attributes win over its default, and both
// win over the use_def definition: with size 12 in the default and 20 in the definition, the
// result is 12. Conditional changes are applied last and override all three. A null node means the
// conditions failed.
PixUI::XmlNode PixUI::_loadThingGetInfo(XmlNode data) {
    requireElement(data);
    XmlNode info = data;
    // The lookup uses the element name as written, so the case must match the name of the default.
    if (XmlNode default_ = getDefinition("default:" + data.name()))
        if (XmlNode merged = consolidateData(data, default_, true)) info = merged;
    // Read from the merged data, so a default can supply the use_def for its whole kind.
    std::string useDef = U::xml_str(info, "use_def", true);
    if (!useDef.empty()) info = consolidateData(info, getDefinition(useDef));
    info = applyNodeConditionals(info);
    // Builders may change what they are given; the document stays as written.
    if (info == data) info = data.clone();
    // Tested after merging, so a load_if that came from the default or the definition counts as
    // well.
    return _loadTest(info) ? info : XmlNode();
}

// Lays an element over a copy of the definition; neither input is changed. If one of them is
// missing the other is returned as it is, not copied, which is why _loadThingGetInfo clones
// afterwards.
PixUI::XmlNode PixUI::consolidateData(XmlNode data, XmlNode definition, bool combineUniqueChildren) {
    if (!data) return definition;
    if (!definition) return data;
    XmlNode copy = definition.clone();
    for (const auto& [name, value] : data.attributes()) copy.setAttribute(name, value);
    copy.setName(data.name());
    // The definition's own name must not become the widget's name, so it is overwritten even if
    // the element has neither name nor id. An element with only an id gets that as its name.
    copy.setAttribute("name", data.hasAttribute("name") || data.hasAttribute("id") ? U::xml_name(data) : "");
    for (const XmlNode& child : data.elements()) {
        if (combineUniqueChildren) {
            // When both sides have exactly one child of this kind, the two become one, with the
            // element's attributes on top. With several on either side there is no telling which
            // belong together, so the child is added instead.
            XmlNode target = copy.firstElement(child.name());
            if (target && data.elements(child.name()).size() == 1 &&
                copy.elements(child.name()).size() == 1) {
                for (const auto& [name, value] : child.attributes()) target.setAttribute(name, value);
                continue;
            }
        }
        // Own children go in front of the definition's, so firstElement finds the element's own.
        copy.prependCopy(child);
    }
    return copy;
}

// Returns the very same node when there is nothing to apply, and load relies on that to tell a
// copy from the original. Otherwise the changes go to a clone in the order locale, define, window,
// and a later one overrides an earlier one on the same attribute.
PixUI::XmlNode PixUI::applyNodeConditionals(XmlNode info) {
    bool locale = static_cast<bool>(info.firstElement("locale"));
    if (!locale && !info.firstElement("vorndef") && !info.firstElement("window")) return info;
    XmlNode copy = info.clone();
    if (locale) applyNodeChanges(copy, "locale");
    applyNodeChanges(copy, "vorndef");
    applyNodeChanges(copy, "window");
    return copy;
}

// Changes the node it is given and returns it. Each matching child copies the attributes of its
// change elements onto the node.
PixUI::XmlNode PixUI::applyNodeChanges(XmlNode data, const std::string& nodeName) {
    std::string target;
    if (nodeName == "locale") {
        if (!_ptr_tongue) return data;
        // Only this side is lower-cased, so locale names in the layout must be written in lower
        // case to match.
        target = lower(_ptr_tongue->get_locale());
    } else if (nodeName == "window") {
        // The size must match exactly as text, such as "1280,720" with no space.
        target = std::to_string(PixG::width) + "," + std::to_string(PixG::height);
    }
    for (const XmlNode& child : data.elements(nodeName)) {
        std::string name = U::xml_name(child);
        if (nodeName == "vorndef" && U::checkVorndef(name)) target = name;
        if (name != target) continue;
        for (const XmlNode& change : child.elements("change"))
            for (const auto& [attribute, value] : change.attributes()) data.setAttribute(attribute, value);
    }
    return data;
}

// An element loads only if every condition holds. A load_if without children is a condition on its
// parent; one with children is a wrapper for them and is ignored here.
bool PixUI::_loadTest(XmlNode data) {
    if (data.name() == "load_if" && !_loadTestSub(data)) return false;
    for (const XmlNode& condition : data.elements("load_if"))
        if (!condition.hasChildNodes() && !_loadTestSub(condition)) return false;
    return true;
}

// Every kind of condition present on the node must pass. Setting "is" to false inverts each one
// separately, so with two conditions neither may hold.
bool PixUI::_loadTestSub(XmlNode node) {
    const bool is = U::xml_bool(node, "is", true);
    // The cast avoids integer division, which would turn 1280 / 720 into 1.
    const double ratio = static_cast<double>(PixG::width) / PixG::height;
    if (node.hasAttribute("aspect_ratio")) {
        double aspect = U::xml_f(node, "aspect_ratio", -1);
        double difference = std::fabs(ratio - aspect);
        bool outcome = true;
        if (node.hasAttribute("tolerance")) {
            if (difference > U::xml_f(node, "tolerance")) outcome = false;
        } else {
            // A value of -1 means that side has no limit. With an aspect ratio of 1.5 and
            // tolerance_plus 0.2, a 1280 x 720 game is about 0.28 above and does not match.
            double plus = U::xml_f(node, "tolerance_plus", -1), minus = U::xml_f(node, "tolerance_minus", -1);
            if (ratio > aspect && plus != -1 && difference > plus) outcome = false;
            if (ratio < aspect && minus != -1 && difference > minus) outcome = false;
        }
        if (outcome != is) return false;
    }
    if (node.hasAttribute("resolution")) {
        bool outcome = false;
        if (PixPoint::Ptr resolution = U::xml_pt(node, "resolution")) {
            PixPoint::Ptr tolerance = U::xml_pt(node, "tolerance");
            // Without a tolerance the size must match exactly.
            double tx = tolerance ? tolerance->x : 0, ty = tolerance ? tolerance->y : 0;
            outcome =
                std::fabs(resolution->x - PixG::width) <= tx && std::fabs(resolution->y - PixG::height) <= ty;
        }
        if (outcome != is) return false;
    }
    std::string define = U::xml_str(node, "vorndef", true);
    if (!define.empty()) {
        bool outcome = U::xml_bool(node, "value", true) == U::checkVorndef(define);
        if (outcome != is) return false;
    }
    std::string variable = U::xml_str(node, "variable");
    if (!variable.empty()) {
        std::optional<VarValue> test = parseVarValue(variable);
        bool outcome =
            !test || checkVariable(test->variable, test->value,
                                   U::xml_str(node, "type", true, std::string("string")), test->op);
        return outcome == is;
    }
    return true;
}

// Splits a text such as "hp>=5" into name, operator and value. Longer operators are tried first,
// because "=" alone would split this one into "hp>" and "5". The operator must divide the text
// into exactly two parts.
std::optional<PixUI::VarValue> PixUI::parseVarValue(const std::string& text) {
    static const char* const operators[] = {"!==", "==", "!=", "<=", ">=", "=", "<", ">"};
    for (const char* op : operators) {
        std::vector<std::string> parts = PixStringUtil::split(text, op);
        if (parts.size() == 2) return VarValue{parts[0], op, parts[1]};
    }
    return std::nullopt;
}

// A variable that is not set is still compared instead of failing the condition outright. The type
// decides how compareStringVars reads the two texts.
bool PixUI::checkVariable(const std::string& key, const std::string& value, const std::string& type,
                          const std::string& op, bool recursive) const {
    std::string current = getVariable(key, recursive).value_or("");
    return U::compareStringVars(current, value, type, op);
}

std::string PixUI::_loadString(XmlNode data, const std::string& attribute) {
    return getText(U::xml_str(data, attribute), U::xml_str(data, "context", true, std::string("ui")), true,
                   U::xml_str(data, "code", true, std::string()));
}
