// U: key names and short key texts, string cases, padded numbers, path
// separators, integer lists and bit strings, colour mixing, overlap tests,
// centring, directions, point grids, field reads and one-line sprite makers.
#include <cmath>
#include <map>

#include "PixMake.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixReflect.h"
#include "PixSprite.h"
#include "PixStringUtil.h"
#include "PixText.h"
#include "PixTypedSpriteGroup.h"
#include "PixUISprite.h"
#include "U.h"

namespace {

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One list serves both lookup directions, so a new entry needs a short text of its own; with a
// duplicate, the reverse table would keep only the later name.
const std::vector<std::pair<std::string, std::string>>& keyPairs() {
    static const std::vector<std::pair<std::string, std::string>> pairs = {
        {"ACCENT", "`"},    {"ALT", "AT"},        {"BACKSLASH", "\\"}, {"BACKSPACE", "BK"},
        {"CAPSLOCK", "CP"}, {"COMMA", ","},       {"CONTROL", "CT"},   {"DELETE", "DE"},
        {"DOWN", "DN"},     {"EIGHT", "8"},       {"END", "ED"},       {"ENTER", "EN"},
        {"EQUALS", "="},    {"ESCAPE", "EC"},     {"FIVE", "5"},       {"FOUR", "4"},
        {"HOME", "HM"},     {"INSERT", "IN"},     {"LBRACKET", "["},   {"LEFT", "LT"},
        {"MINUS", "-"},     {"NINE", "9"},        {"NUM0", "N0"},      {"NUM1", "N1"},
        {"NUM2", "N2"},     {"NUM3", "N3"},       {"NUM4", "N4"},      {"NUM5", "N5"},
        {"NUM6", "N6"},     {"NUM7", "N7"},       {"NUM8", "N8"},      {"NUM9", "N9"},
        {"NUMDEC", "N."},   {"NUMDIV", "N/"},     {"NUMLOCK", "NM"},   {"NUMMINUS", "N-"},
        {"NUMMULT", "N*"},  {"NUMPLUS", "N+"},    {"ONE", "1"},        {"PAGEDOWN", "PD"},
        {"PAGEUP", "PU"},   {"PAUSEBREAK", "PB"}, {"PERIOD", "."},     {"PLUS", "+"},
        {"QUOTE", "\""},    {"RBRACKET", "]"},    {"RIGHT", "RT"},     {"SCROLLLOCK", "SC"},
        {"SEMICOLON", ";"}, {"SEVEN", "7"},       {"SHIFT", "SH"},     {"SIX", "6"},
        {"SLASH", "/"},     {"SPACE", "SP"},      {"TAB", "TB"},       {"TEN", "10"},
        {"THREE", "3"},     {"TWO", "2"},         {"UP", "UP"},        {"ZERO", "0"}};
    return pairs;
}

}  // namespace

// --- Key names ------------------------------------------------------------

std::string U::getShortTextFromPixKeyText(const std::string& keyName) {
    // Built once, on the first call. The input is raised to upper case before the lookup, so
    // "pagedown" gives "PD"; a name not in the table comes back in upper case.
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> t(keyPairs().begin(), keyPairs().end());
        // A second name for the escape key. It is added here and not in the shared list, so that
        // "EC" still leads back to "ESCAPE".
        t["ESC"] = "EC";
        t["NULL"] = " ";
        return t;
    }();
    std::string key = upper(keyName);
    auto it = table.find(key);
    return it == table.end() ? key : it->second;
}

std::string U::getPixKeyTextFromShortText(const std::string& shortText) {
    // The shared list turned round, so "pd" gives "PAGEDOWN". Texts that are not in it are
    // returned in upper case.
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> t;
        for (const auto& [name, text] : keyPairs()) t[text] = name;
        t["EC"] = "ESCAPE";
        t[""] = " ";
        return t;
    }();
    std::string key = upper(shortText);
    auto it = table.find(key);
    return it == table.end() ? key : it->second;
}

// --- Strings --------------------------------------------------------------

std::string U::FU(const std::string& text) {
    if (text.empty()) return text;
    return upper(text.substr(0, 1)) + text.substr(1);
}

// Lowers the rest of the text, which FU leaves alone: "hELLO" becomes "Hello" here but "HELLO"
// there.
std::string U::FUL(const std::string& text) {
    if (text.empty()) return text;
    return upper(text.substr(0, 1)) + lower(text.substr(1));
}

// Applies FU word by word, so the letters after each first one keep their case; an empty word
// passes through unchanged.
std::string U::FU_(const std::string& text) {
    std::string out;
    auto words = PixStringUtil::split(text, ' ');
    for (size_t i = 0; i < words.size(); i++) {
        if (i > 0) out += " ";
        out += FU(words[i]);
    }
    return out;
}

// An unknown case code returns the text as it is instead of failing.
std::string U::strCase(const std::string& text, const std::string& caseCode) {
    if (caseCode == "u") return upper(text);
    if (caseCode == "l") return lower(text);
    if (caseCode == "fu") return FU(text);
    if (caseCode == "fu_") return FU_(text);
    return text;
}

// Adds the pad text once for each missing digit: 7 with 3 digits gives "007". A number that is
// already long enough is never cut.
std::string U::padDigits(int number, int digits, const std::optional<std::string>& padText) {
    const std::string pad = padText.value_or("0");
    int count = 0;
    if (number == 0) {
        // The loop below counts nothing for zero, yet zero is printed as one digit.
        count = 1;
    } else {
        for (double n = number; n >= 1; n /= 10) count++;
    }
    std::string out;
    for (int i = count; i < digits; i++) out += pad;
    return out + std::to_string(number);
}

// Takes the separator from slash() as right and replaces the other of the two slashes with it,
// leaving all other characters alone.
std::string U::fixSlash(const std::string& path) {
    const char wrong = slash() == "\\" ? '/' : '\\';
    std::string out = path;
    std::string right = slash();
    std::string result;
    for (char c : out) {
        if (c == wrong)
            result += right;
        else
            result += c;
    }
    return result;
}

// Reads single numbers and ranges with both ends included: "1,3-5" gives 1, 3, 4, 5. A single
// entry that cannot be read counts as 0.
std::vector<int> U::intStr_to_arr(const std::string& text) {
    std::vector<int> out;
    for (const auto& part : PixStringUtil::split(text, ',')) {
        if (part.find('-') == std::string::npos) {
            out.push_back(parseIntText(part).value_or(0));
            continue;
        }
        auto ends = PixStringUtil::split(part, '-');
        if (ends.size() != 2) continue;
        const int a = parseIntText(ends[0]).value_or(0);
        const int b = parseIntText(ends[1]).value_or(0);
        // A range that runs backwards, such as "5-3", adds nothing.
        if (a >= 0 && a <= b)
            for (int i = a; i <= b; i++) out.push_back(i);
    }
    return out;
}

// Follows the same range rules as intStr_to_arr, but a single entry that cannot be read becomes a
// null entry instead of 0, so the caller can tell it from a real zero.
std::vector<std::optional<std::string>> U::intStr_to_arrStr(const std::string& text) {
    std::vector<std::optional<std::string>> out;
    for (const auto& part : PixStringUtil::split(text, ',')) {
        if (part.find('-') == std::string::npos) {
            auto v = parseIntText(part);
            out.push_back(v ? std::optional<std::string>(std::to_string(*v)) : std::nullopt);
            continue;
        }
        auto ends = PixStringUtil::split(part, '-');
        if (ends.size() != 2) continue;
        const int a = parseIntText(ends[0]).value_or(0);
        const int b = parseIntText(ends[1]).value_or(0);
        if (a >= 0 && a <= b)
            for (int i = a; i <= b; i++) out.push_back(std::to_string(i));
    }
    return out;
}

// Joins all lines into one list with no row marks, so the row width has to come from elsewhere,
// such as bitStringDimensions. Digits keep their value and other characters become 0.
std::vector<int> U::splitBitString(const std::string& text) {
    std::vector<int> out;
    for (const auto& line : PixStringUtil::split(text, '\n'))
        for (char c : line) out.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
    return out;
}

// The width is taken from the first line alone, so the lines should be equally long: "101" above
// "010" gives 3 by 2. Text with fewer than two lines gives 0 by 0, and a first line shorter than
// two characters leaves the width 0.
displaykit::Point U::bitStringDimensions(const std::string& text) {
    displaykit::Point p(0, 0);
    auto lines = PixStringUtil::split(text, '\n');
    if (lines.size() >= 2) p.y = static_cast<double>(lines.size());
    if (lines.size() >= 2 && lines[0].size() >= 2) p.x = static_cast<double>(lines[0].size());
    return p;
}

// Mixes red, green and blue separately so that no channel carries into the next, and clamps the
// ratio to 0 to 1. Halfway between 0x000000 and 0x806040 lies 0x403020. Anything above the lowest
// 24 bits is dropped.
int U::interpolate(int color1, int color2, double ratio) {
    if (ratio < 0) ratio = 0;
    if (ratio > 1) ratio = 1;
    auto mix = [ratio](int a, int b) { return PixNumber::toInt(a * (1 - ratio) + b * ratio) & 0xFF; };
    const int r = mix((color1 >> 16) & 0xFF, (color2 >> 16) & 0xFF);
    const int g = mix((color1 >> 8) & 0xFF, (color2 >> 8) & 0xFF);
    const int b = mix(color1 & 0xFF, color2 & 0xFF);
    return (r << 16) | (g << 8) | b;
}

// --- Geometry -------------------------------------------------------------

namespace {
struct Box {
    double l, r, t, b;
};
// Grows or shrinks the box around its centre by moving each edge half of the size change. An
// object at x 10 with width 20 and factor 1.5 spans 5 to 35.
Box boxOf(const PixObject& o, double factor) {
    const double ex = (o.width * factor - o.width) / 2;
    const double ey = (o.height * factor - o.height) / 2;
    return {o.x - ex, o.x + o.width + ex, o.y - ey, o.y + o.height + ey};
}
// Compares twice the distance between the centres with the sum of the sizes, which avoids halving
// either. Boxes that only touch count as overlapping: for 0 to 10 and 10 to 20 the test is 20 <=
// 20.
bool overlap(const Box& a, const Box& b) {
    return std::abs((a.l + a.r) - (b.l + b.r)) <= (a.r - a.l) + (b.r - b.l) &&
           std::abs((a.t + a.b) - (b.t + b.b)) <= (a.b - a.t) + (b.b - b.t);
}
}  // namespace

bool U::aabb_test(PixObject& a, PixObject& b) { return overlap(boxOf(a, 1), boxOf(b, 1)); }

bool U::aabb_test_mult(PixObject& a, PixObject& b, double factor1, double factor2) {
    return overlap(boxOf(a, factor1), boxOf(b, factor2));
}

bool U::circle_test(double x1, double y1, double r1, double x2, double y2, double r2) {
    return r1 * r1 + r2 * r2 >= (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

// Compares squares to avoid a square root, and a point exactly on the rim counts as inside.
bool U::point_circle_test(double px, double py, double cx, double cy, double r) {
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
}

// Moves b and leaves a in place: with a at x 100 and 50 wide, a b 20 wide goes to x 115. A b
// larger than a sticks out equally on both sides.
void U::center(PixObject& a, PixObject& b, bool centerX, bool centerY) {
    if (centerX) b.set_x(a.x + (a.width - b.width) / 2);
    if (centerY) b.set_y(a.y + (a.height - b.height) / 2);
}

// Points from a towards b, with -1, 0 or 1 on each axis, the range that dirStr can name. It
// compares the x and y positions, not the centres, so objects of different sizes may give a
// direction even when centred on each other.
PixPoint::Ptr U::obj_direction(PixObject& a, PixObject& b) {
    // Equal positions on an axis have no direction there: 0.
    auto sign = [](double d) { return d == 0 ? 0 : PixNumber::toInt(d / std::abs(d)); };
    return PixPoint::get(sign(b.x - a.x), sign(b.y - a.y));
}

// Adding 1 turns -1 to 1 into the table indexes 0 to 2. Negative y is north, so (1, -1) gives
// "NE". The checks come first because other values would read outside the table; a bad x gives
// "NONE" and a bad y an empty text.
std::string U::dirStr(int x, int y) {
    if (x < -1 || x > 1) return "NONE";
    if (y < -1 || y > 1) return "";
    static const char* words[3][3] = {{"NW", "W", "SW"}, {"N", "NONE", "S"}, {"NE", "E", "SE"}};
    return words[x + 1][y + 1];
}

// Both ends are included and x runs fastest: (0, 0) to (1, 1) gives (0, 0), (1, 0), (0, 1), (1,
// 1). An end before its start gives an empty list.
std::vector<PixPoint::Ptr> U::getLocList(int xStart, int yStart, int xEnd, int yEnd) {
    std::vector<PixPoint::Ptr> out;
    for (int y = yStart; y <= yEnd; y++)
        for (int x = xStart; x <= xEnd; x++) out.push_back(PixPoint::get(x, y));
    return out;
}

// --- Objects --------------------------------------------------------------

Dynamic U::field(const Dynamic& object, const std::string& fieldName, const Dynamic& default_) {
    // A null object gives null, not the default; the default stands in only for a field that is
    // absent or null on a real object.
    if (object.isNull()) return Dynamic();
    if (PixReflect::hasField(object, fieldName)) {
        Dynamic value = PixReflect::getField(object, fieldName);
        if (!value.isNull()) return value;
    }
    return default_;
}

// Finds the label by reflection, so it works for any button whose label is a text or a group
// holding one. Other kinds of label, or none, are left alone without an error.
void U::setButtonLabel(PixReflectable& button, const std::string& text) {
    if (!PixReflect::hasField(button, "label")) return;
    Dynamic label = PixReflect::getField(button, "label");
    if (auto group = label.as<PixSpriteGroup>()) {
        for (const auto& member : group->get_members()) {
            if (auto t = std::dynamic_pointer_cast<PixText>(member)) {
                t->set_text(text);
                // Only the first text in the group is changed; later ones keep what they show.
                return;
            }
        }
    } else if (auto t = label.as<PixText>()) {
        t->set_text(text);
    }
}

std::shared_ptr<PixSprite> U::fs(const PixGraphicSource& graphic) { return make<PixSprite>(0, 0, graphic); }

std::shared_ptr<PixUISprite> U::fsx(const PixGraphicSource& graphic) {
    return make<PixUISprite>(0, 0, graphic);
}
