// The layout's size language: plain numbers, screen percentages, points,
// references to other widgets' edges and sizes with one arithmetic
// operation, stretches between two widgets, and the rounding every size
// reader applies. A reference that does not resolve is kept apart from its
// value, so 0 and -1 are sizes like any other.
#include <cmath>

#include "PixG.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixStringUtil.h"
#include "PixUI.h"
#include "U.h"

namespace {

bool isWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether "[\w]+\.[\w]+" matches anywhere in the text.
bool hasReference(const std::string& s) {
    for (size_t i = 1; i + 1 < s.size(); i++)
        if (s[i] == '.' && isWord(s[i - 1]) && isWord(s[i + 1])) return true;
    return false;
}

bool isWidth(const std::string& target) { return target == "w" || target == "width"; }
bool isHeight(const std::string& target) { return target == "h" || target == "height"; }

// Searches from the start again after each erase, so a match formed by joining the remains is
// removed too. The part must not be empty, since an empty one is found for ever.
std::string removeAll(std::string text, const std::string& part) {
    size_t at;
    while ((at = text.find(part)) != std::string::npos) text.erase(at, part.size());
    return text;
}

// Ends in "pt" with no earlier "pt".
bool endsInPoints(const std::string& s) {
    return s.size() >= 2 && s.compare(s.size() - 2, 2, "pt") == 0 && s.find("pt") == s.size() - 2;
}

// The number at the start of the text: an optional sign, digits, an optional
// decimal point and digits; none when the text does not start with one.
std::optional<double> leadingNumber(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) i++;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) i++, digits++;
    if (i < s.size() && s[i] == '.') {
        i++;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) i++, digits++;
    }
    if (digits == 0) return std::nullopt;
    // The conversion sees the scanned prefix alone, so "5-2" gives 5 and "1e3" gives 1.
    return std::strtod(s.substr(0, i).c_str(), nullptr);
}

}  // namespace

// Tries the forms in a fixed order and the first that fits decides: plain number, percentage,
// "stretch:", "asset:", dotted reference, points. Text that fits none, or whose parts do not
// resolve, gives the default. The target picks the axis for percentages, points and bare widget
// names.
double PixUI::_getDataSize(const std::string& target, const std::string& str, double default_) {
    if (U::isStrNum(str)) return U::parseFloatText(str);
    double perc = U::perc_to_float(str);
    // NaN marks text that is no percentage, so a fraction of 0 still counts as one. A fraction of
    // 0.5 on a screen 800 wide gives 400, while scale targets take the fraction itself.
    if (!std::isnan(perc)) {
        if (isWidth(target)) return perc * screenWidth();
        if (isHeight(target)) return perc * screenHeight();
        if (target == "scale" || target == "scale_x" || target == "scale_y") return perc;
        return default_;
    }
    // The gap between two widgets: index 0 asks for the first one's far edge and index 1 for the
    // second one's near edge. With the first at x 10 and 100 wide and the second at x 300, the
    // width is 300 - 110 = 190.
    if (str.rfind("stretch:", 0) == 0) {
        std::vector<std::string> ends = PixStringUtil::split(removeAll(str, "stretch:"), ",");
        std::optional<double> from = _getStretch(0, target, ends[0]);
        std::optional<double> to = ends.size() > 1 ? _getStretch(1, target, ends[1]) : std::nullopt;
        if (!from || !to) return default_;
        return *to - *from;
    }
    if (str.rfind("asset:", 0) == 0)
        return _getStretch(1, target, removeAll(str, "asset:")).value_or(default_);
    if (hasReference(str)) return _getStretch(1, target, str).value_or(default_);
    if (endsInPoints(str)) {
        std::string number = str.substr(0, str.size() - 2);
        if (!U::isStrNum(number)) return default_;
        double n = U::parseFloatText(number);
        if (isWidth(target)) return n * _pointX;
        if (isHeight(target)) return n * _pointY;
        return default_;
    }
    return default_;
}

// Splits off the operation, resolves the reference, then combines the two. Operand points become
// pixels here, by _pointX for a width and by _pointY for every other target. With _pointX 2 and a
// right edge at 110, "panel.right+5pt" gives 110 + 10 = 120.
std::optional<double> PixUI::_getStretch(int index, const std::string& target, const std::string& str) {
    std::string reference = str;
    std::optional<Operation> operation = _getOperation(str);
    if (operation) {
        reference = operation->reference;
        if (operation->inPoints) operation->operand *= isWidth(target) ? _pointX : _pointY;
    }
    std::optional<double> property = getAssetProperty(index, target, reference);
    if (!property) return std::nullopt;
    if (!operation) return property;
    return _doOperation(*property, operation->op, operation->operand);
}

std::optional<PixUI::Operation> PixUI::_getOperation(const std::string& str) {
    static const char* const operators[] = {"+", "-", "*", "/", "^"};
    size_t at = std::string::npos;
    std::string op;
    for (const char* candidate : operators) {
        size_t found = str.find(candidate);
        // The leftmost operator splits the text, whatever its place in the table; what follows it
        // becomes the operand.
        if (found != std::string::npos && (at == std::string::npos || found < at)) {
            at = found;
            op = candidate;
        }
    }
    if (at == std::string::npos || at == str.size() - 1) return std::nullopt;
    Operation operation;
    operation.reference = str.substr(0, at);
    operation.op = op;
    std::string operand = str.substr(at + 1);
    if (endsInPoints(operand)) {
        operand.erase(operand.size() - 2);
        operation.inPoints = true;
    }
    if (std::optional<double> number = leadingNumber(operand)) {
        operation.operand = *number;
    } else {
        // Any resolved reference is an operand, 0 included.
        std::optional<double> property = getAssetProperty(1, "", operand);
        // The lookup ran with an empty target, so a dotted property such as "other.width" supplies
        // the amount, while the bare name of a widget gives 0.
        if (!property) return std::nullopt;
        operation.operand = *property;
    }
    return operation;
}

double PixUI::_doOperation(double value, const std::string& op, double amount) {
    if (op == "*") return value * amount;
    if (op == "+") return value + amount;
    if (op == "-") return value - amount;
    // An amount of 0 gives an infinity or NaN, which doRound turns into 0 in its rounding modes
    // and passes on under None.
    if (op == "/") return value / amount;
    if (op == "^") return std::pow(value, amount);
    return value;
}

// Splits off the property at the dot and looks for a widget first, so a widget named "right" hides
// the screen edge of that name. An unknown name gives none, but an unknown property of a found
// widget gives 0. The index matters just for a bare widget name.
std::optional<double> PixUI::getAssetProperty(int index, const std::string& target, const std::string& str) {
    std::string name = str, property;
    if (str.find('.') != std::string::npos) {
        std::vector<std::string> parts = PixStringUtil::split(str, ".");
        name = parts[0];
        property = parts.size() > 1 ? parts[1] : "";
    }
    WidgetPtr widget = getAsset(name);
    auto* object = dynamic_cast<PixObject*>(widget.get());
    // A widget that is no PixObject has no position to read and is treated like a missing one.
    if (!widget || !object) {
        if (name == "bottom" || name == "down") return screenHeight();
        if (name == "right") return screenWidth();
        if (name == "left" || name == "top" || name == "up") return 0.0;
        // Lets a number stand in for an edge: "stretch:100,right" on a screen 800 wide gives 700.
        if (U::isStrNum(name)) return U::parseFloatText(name);
        return std::nullopt;
    }
    const double x = object->x, y = object->y, w = widget->get_width(), h = widget->get_height();
    const bool horizontal = isWidth(target), vertical = isHeight(target);
    if (property.empty()) {
        if (horizontal) return index == 0 ? x + w : (index == 1 ? x : 0);
        if (vertical) return index == 0 ? y + h : (index == 1 ? y : 0);
        return 0.0;
    }
    if (property == "center") return horizontal ? x + w / 2 : (vertical ? y + h / 2 : 0);
    if (property == "centerx") return horizontal || vertical ? 0 : x + w / 2;
    if (property == "centery") return horizontal || vertical ? 0 : y + h / 2;
    if (property == "left" || property == "x") return x;
    if (property == "right") return x + w;
    if (property == "top" || property == "up" || property == "y") return y;
    if (property == "bottom" || property == "down") return y + h;
    if (property == "width") return w;
    if (property == "height") return h;
    if (property == "halfwidth") return w / 2;
    if (property == "halfheight") return h / 2;
    return 0.0;
}

// An asset named "screen" replaces the engine's width, so width percentages and the word "right"
// follow it; its width is cut to a whole number.
int PixUI::screenWidth() const {
    if (WidgetPtr screen = getAsset("screen")) return PixNumber::toInt(screen->get_width());
    return PixG::width;
}

int PixUI::screenHeight() const {
    if (WidgetPtr screen = getAsset("screen")) return PixNumber::toInt(screen->get_height());
    return PixG::height;
}

int PixUI::thisWidth() { return PixG::width; }
int PixUI::thisHeight() { return PixG::height; }

double PixUI::_loadWidth(XmlNode data, double default_, const std::string& str,
                         const std::string& defaultRound) {
    std::optional<std::string> text = data.attribute(str);
    Rounding round = getRound(data, defaultRound);
    // A missing attribute and one that does not resolve both give the default, and the default is
    // rounded like any other value.
    double value = text ? _getDataSize("w", U::xml_str(data, str, true), default_) : default_;
    return doRound(value, round);
}

double PixUI::_loadHeight(XmlNode data, double default_, const std::string& str,
                          const std::string& defaultRound) {
    std::optional<std::string> text = data.attribute(str);
    Rounding round = getRound(data, defaultRound);
    double value = text ? _getDataSize("h", U::xml_str(data, str, true), default_) : default_;
    return doRound(value, round);
}

void PixUI::_loadPointSize(XmlNode data) {
    XmlNode node = data.firstElement("point_size");
    if (!node) return;
    double px = _loadWidth(node, -1, "x");
    double py = _loadHeight(node, -1, "y");
    // "value" serves both axes when neither was given as 1 or more. Being read as a height, a
    // percentage in it refers to the screen height.
    if (px < 1 && py < 1) px = py = _loadHeight(node, -1, "value");
    // Sizes of 0 or less, the -1 for a missing attribute included, leave the present point size:
    // x="2" alone changes _pointX and keeps _pointY.
    if (px > 0) _pointX = px;
    if (py > 0) _pointY = py;
}

Rounding PixUI::getRound(XmlNode data, const std::string& default_) {
    std::string word = U::xml_str(data, "round", true, default_);
    if (word == "-1" || word == "down" || word == "floor") return Rounding::Floor;
    if (word == "1" || word == "ceil" || word == "ceiling" || word == "up") return Rounding::Ceil;
    if (word == "0" || word == "round" || word == "true") return Rounding::Round;
    // An unknown word means no rounding, not the caller's default.
    return Rounding::None;
}

double PixUI::doRound(double value, Rounding round) {
    // Whole sizes are 32-bit: the low bits of a 64-bit truncation. A value
    // with no 64-bit truncation (NaN, infinite, beyond +-2^63) becomes 0.
    auto whole = [](double v) {
        return v > -9223372036854775808.0 && v < 9223372036854775808.0 ? PixNumber::toInt(v) : 0;
    };
    switch (round) {
        case Rounding::Floor:
            return whole(std::floor(value));
        case Rounding::Ceil:
            return whole(std::ceil(value));
        case Rounding::Round:
            // Halves go upward on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where
            // std::round would give -3.
            return whole(std::floor(value + 0.5));
        case Rounding::None:
            break;
    }
    return value;
}
