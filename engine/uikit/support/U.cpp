/*
 * Turns layout text into typed values and moves XML and JSON documents between text and nodes. The
 * attribute readers fetch a value from a node, use the caller's default when the attribute is
 * missing, and hand present text to the parsers below them. Those parsers differ on bad input:
 * some give 0, NaN or null, while the colour readers throw PixError. Documents come either from
 * the asset registry, through xml and json, or from disk, through readXml. Apart from tables and
 * patterns built on first use, the functions keep no state between calls.
 */
#include "U.h"

// Must come before the pcre2.h include: it selects the 8-bit functions that the unsuffixed pcre2
// names stand for.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PixError.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixStringUtil.h"
#include "displaykit/display/Assets.h"
#include "displaykit/KitError.h"
#include "displaykit/storage/SafeFile.h"

namespace {

// Works byte by byte. The cast to unsigned char matters because tolower is undefined for negative
// values other than EOF, which a plain char above 127 can be.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A pattern that must cover the whole text from its first match at position 0.
class WholeMatch {
public:
    explicit WholeMatch(const char* pattern) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &error,
                              &offset, nullptr);
    }
    ~WholeMatch() { pcre2_code_free(code_); }
    bool matches(const std::string& text) const {
        // A pattern that failed to compile leaves code_ null and matches nothing.
        if (!code_) return false;
        pcre2_match_data* match = pcre2_match_data_create_from_pattern(code_, nullptr);
        int rc =
            pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, match, nullptr);
        bool whole = false;
        if (rc >= 0) {
            PCRE2_SIZE* ov = pcre2_get_ovector_pointer(match);
            // The patterns carry no anchors, so the match bounds decide: "12a" against the integer
            // pattern matches 0 to 2 of 3 characters and is rejected.
            whole = ov[0] == 0 && ov[1] == text.size();
        }
        pcre2_match_data_free(match);
        return whole;
    }

private:
    // Owned by this object and freed in its destructor.
    pcre2_code* code_ = nullptr;
};

// Each part is optional, so "-3.", ".5" and even an empty text match; isStrNum turns the empty
// text away before asking.
const WholeMatch& numPattern() {
    static const WholeMatch p("-?([0-9]+)?(\\.)?([0-9]*)?");
    return p;
}
const WholeMatch& intPattern() {
    static const WholeMatch p("[0-9]+");
    return p;
}
const WholeMatch& floatPattern() {
    static const WholeMatch p("[0-9]+\\.[0-9]+");
    return p;
}
// The number pattern without a sign, for the text in front of a percent sign.
const WholeMatch& percPattern() {
    static const WholeMatch p("([0-9]+)?(\\.)?([0-9]*)?");
    return p;
}

std::string parseHexError(const std::string& text) {
    return "U.parseHex() unable to parse hex String " + text;
}

// The value 0 to 15 of a hex digit in either case, or -1 for another character, which hexChar2dec
// turns into an error.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string compactPrint(const XmlNode& node) { return node.toString(); }

}  // namespace

// --- Number texts ---------------------------------------------------------

std::optional<int> U::parseIntText(const std::string& text) { return PixNumber::parseInt(text); }

double U::parseFloatText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) i++;
    if (i >= text.size()) return NAN;
    // strtod reads the longest number prefix, the words for infinity and
    // not-a-number and hexadecimal forms included; the C locale is in force.
    const char* start = text.c_str() + i;
    char* end = nullptr;
    double v = std::strtod(start, &end);
    // strtod leaves end at the start when it read nothing, which tells "no number" apart from a
    // real 0. Trailing text is ignored, so "12px" gives 12.
    if (end == start) return NAN;
    return v;
}

// --- Attribute readers ----------------------------------------------------

std::string U::xml_str(const XmlNode& node, const std::string& attribute, bool lowerCase,
                       const std::optional<std::string>& default_) {
    auto value = node.attribute(attribute);
    // The default is returned as given; lowerCase applies only to text read from the node. With no
    // default a missing attribute looks the same as an empty one.
    if (!value) return default_.value_or("");
    return lowerCase ? lower(*value) : *value;
}

// Falls back to "id" when "name" is missing or empty. Both are lowercased, so code comparing the
// result must use lowercase names.
std::string U::xml_name(const XmlNode& node) {
    std::string name = xml_str(node, "name", true, std::string());
    if (name.empty()) name = xml_str(node, "id", true, std::string());
    return name;
}

bool U::xml_bool(const XmlNode& node, const std::string& attribute, bool default_) {
    auto value = node.attribute(attribute);
    if (!value) return default_;
    // A present attribute overrides the default even when its text is no boolean: "yes" gives
    // false with a default of true.
    return boolify(*value);
}

int U::xml_i(const XmlNode& node, const std::string& attribute, int default_) {
    auto value = node.attribute(attribute);
    if (!value) return default_;
    // The default covers only a missing attribute; present text without an integer gives 0.
    return parseIntText(*value).value_or(0);
}

double U::xml_f(const XmlNode& node, const std::string& attribute, double default_) {
    auto value = node.attribute(attribute);
    if (!value) return default_;
    // Unlike xml_i, present text that holds no number gives NaN, not 0.
    return parseFloatText(*value);
}

PixPoint::Ptr U::xml_pt(const XmlNode& node, const std::string& attribute, const PixPoint::Ptr& default_) {
    auto value = node.attribute(attribute);
    // This is the caller's own point, not a copy, so changing the result changes the default too.
    // Present text that is no point gives null instead of the default.
    if (!value) return default_;
    return pointify(*value);
}

std::optional<PixColor> U::xml_color(const XmlNode& node, const std::string& attribute,
                                     std::optional<PixColor> default_) {
    auto value = node.attribute(attribute);
    if (!value) return default_;
    std::string text = lower(*value);
    // An empty attribute counts as missing here; other text that is no colour throws.
    if (text.empty()) return default_;
    auto color = PixColor::fromString(text);
    if (!color) throw PixError(parseHexError(text));
    return color;
}

std::optional<U::StrList> U::xml_strArray(const XmlNode& node, const std::string& attribute, bool lowerCase,
                                          const std::optional<StrList>& default_) {
    auto value = node.attribute(attribute);
    if (!value) return default_;
    std::string text = lowerCase ? lower(*value) : *value;
    // Returning here keeps an empty attribute from becoming a list made from empty text.
    if (text.empty()) return default_;
    return PixStringUtil::split(text, ",");
}

std::optional<std::vector<int>> U::xml_iArray(const XmlNode& node, const std::string& attribute) {
    auto parts = xml_strArray(node, attribute, true, std::nullopt);
    if (!parts) return std::nullopt;
    std::vector<int> out;
    // A part that is no integer becomes 0 instead of being dropped, so later values keep their
    // positions: "1,x,3" gives 1, 0, 3.
    for (auto& p : *parts) out.push_back(parseIntText(p).value_or(0));
    return out;
}

std::optional<std::vector<double>> U::xml_fArray(const XmlNode& node, const std::string& attribute) {
    auto parts = xml_strArray(node, attribute, true, std::nullopt);
    if (!parts) return std::nullopt;
    std::vector<double> out;
    // Bad parts keep their place here too, but as NaN.
    for (auto& p : *parts) out.push_back(parseFloatText(p));
    return out;
}

std::optional<std::vector<PixColor>> U::xml_colorArray(const XmlNode& node, const std::string& attribute) {
    auto parts = xml_strArray(node, attribute, true, std::nullopt);
    if (!parts) return std::nullopt;
    std::vector<PixColor> out;
    for (auto& p : *parts) {
        auto color = PixColor::fromString(p);
        // One bad part fails the whole list; no partial result is returned.
        if (!color) throw PixError(parseHexError(p));
        out.push_back(*color);
    }
    return out;
}

std::string U::xml_gfx(const XmlNode& node, const std::string& attribute, bool test) {
    std::string text = xml_str(node, attribute);
    // Stops before gfx, so that a missing or empty attribute does not turn into a path.
    if (text.empty()) return "";
    std::string path = gfx(text);
    if (test) {
        // The missing image is only worth a note to whoever reads the layout;
        // the path goes back either way.
        try {
            if (!displaykit::Assets::exists(path, "IMAGE"))
                throw PixError("couldn't load bmp \"" + attribute + "\"");
        } catch (const PixError&) {
        }
    }
    return path;
}

displaykit::BlendMode U::xml_blend(const XmlNode& node, const std::string& attribute) {
    // Both a missing attribute and an unknown word end up as the normal blend mode.
    return blendModeFromString(xml_str(node, attribute, true, std::string("normal")));
}

// --- Text tests and parsers -----------------------------------------------

bool U::boolify(const std::string& text) {
    std::string l = lower(text);
    return l == "true" || l == "1";
}

bool U::isStrNum(const std::optional<std::string>& text) {
    if (!text || text->empty()) return false;
    return numPattern().matches(*text);
}

// Digits only: a sign makes it false, so "-5" does not pass although isStrNum accepts it.
bool U::isStrInt(const std::string& text) { return intPattern().matches(text); }

// Needs digits on both sides of the point: "1.5" passes, while "1.", ".5" and "5" do not.
bool U::isStrFloat(const std::string& text) { return floatPattern().matches(text); }

double U::perc_to_float(const std::string& text) {
    size_t last = text.rfind('%');
    // The percent sign must be the last character. "50%" leaves "50" and gives 0.5; "50" and "-5%"
    // both give NaN, the second because the pattern allows no sign.
    if (last == std::string::npos || last != text.size() - 1) return NAN;
    std::string rest = text.substr(0, last);
    if (!percPattern().matches(rest)) return NAN;
    return parseFloatText(rest) / 100;
}

PixPoint::Ptr U::pointify(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    std::string s;
    for (char c : *text)
        if (c != '(' && c != ')' && c != ' ' && c != '=' && c != ':') s += c;
    // An "x" separates the numbers only when there is no comma, so "10x20" and "(10, 20)" both
    // become "10,20".
    if (s.find(',') == std::string::npos && s.find('x') != std::string::npos)
        for (auto& c : s)
            if (c == 'x') c = ',';
    auto parts = PixStringUtil::split(s, ",");
    // Exactly two parts are required, otherwise the result is null. A part that is no number still
    // yields a point, with NaN for that coordinate.
    if (parts.size() != 2) return nullptr;
    return make<PixPoint>(parseFloatText(parts[0]), parseFloatText(parts[1]));
}

int U::parseHex(const std::string& text, bool safe, int default_) {
    // default_ matters only when safe is true; otherwise text that is no colour throws.
    if (auto color = PixColor::fromString(text)) return color->toInt();
    if (safe) return default_;
    throw PixError(parseHexError(text));
}

int U::hexChar2dec(const std::string& character) {
    int d = character.size() == 1 ? hexDigit(character[0]) : -1;
    if (d < 0) throw PixError("U.hexChar2dec() illegal char(" + character + ")");
    return d;
}

int U::hex2dec(const std::string& text) {
    // Unsigned arithmetic lets eight digits fill all 32 bits without signed overflow: "FFFFFFFF"
    // comes out as -1. The weight has shifted to 0 by the ninth digit from the right, so digits
    // further left add nothing, though they must still be valid.
    uint32_t sum = 0, weight = 1;
    for (size_t i = text.size(); i-- > 0;) {
        // Runs from the last digit to the first: "1F" adds 15 * 1 and then 1 * 16, giving 31.
        sum += static_cast<uint32_t>(hexChar2dec(std::string(1, text[i]))) * weight;
        weight <<= 4;
    }
    return static_cast<int>(sum);
}

// The masks drop any alpha byte and the sign bits that shifting a negative colour brings in.
// 0xFF8040 gives 255, 128, 64.
std::vector<int> U::hex2rgb(int color) { return {(color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF}; }

// The parts are combined without masking, so each must lie in 0 to 255 or it spills into its
// neighbours.
int U::rgb2hex(int red, int green, int blue) {
    return PixNumber::shl(PixNumber::shl(red, 8) | green, 8) | blue;
}

displaykit::BlendMode U::blendModeFromString(const std::string& text) {
    using B = displaykit::BlendMode;
    static const std::map<std::string, B> words = {{"add", B::ADD},         {"alpha", B::ALPHA},
                                                   {"darken", B::DARKEN},   {"difference", B::DIFFERENCE},
                                                   {"erase", B::ERASE},     {"hardlight", B::HARDLIGHT},
                                                   {"invert", B::INVERT},   {"layer", B::LAYER},
                                                   {"lighten", B::LIGHTEN}, {"multiply", B::MULTIPLY},
                                                   {"normal", B::NORMAL},   {"overlay", B::OVERLAY},
                                                   {"screen", B::SCREEN},   {"subtract", B::SUBTRACT}};
    auto it = words.find(lower(text));
    // Unknown words fall back to NORMAL without an error.
    return it == words.end() ? B::NORMAL : it->second;
}

namespace {
// Knows only the six operators listed; others, "=" included, give false. With a NaN on either side
// just "!=" is true.
template <class T>
bool compare(T a, const std::string& op, T b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}
// "==" and "=" ask for equality, "!==" and "!=" for its opposite.
std::optional<bool> equality(const std::string& op) {
    if (op == "==" || op == "=") return true;
    if (op == "!==" || op == "!=") return false;
    return std::nullopt;
}
// Equality operators are settled first, in both spellings. With ordered false, as for booleans,
// the remaining operators give false.
template <class T>
bool compareVars(T a, const std::string& op, T b, bool ordered) {
    if (auto eq = equality(op)) return *eq ? a == b : a != b;
    if (!ordered) return false;
    return compare(a, op, b);
}
}  // namespace

bool U::test_int(int a, const std::string& op, int b) { return compare(a, op, b); }

bool U::test_float(double a, const std::string& op, double b) { return compare(a, op, b); }

bool U::compareStringVars(const std::optional<std::string>& a, const std::optional<std::string>& b,
                          const std::string& type, const std::optional<std::string>& op) {
    std::string o = op.value_or("==");
    // For the bool, float and int types a null operand reads as empty text, that is as false, NaN
    // and 0.
    std::string sa = a.value_or(""), sb = b.value_or("");
    if (type == "bool") return compareVars(boolify(sa), o, boolify(sb), false);
    if (type == "float") return compareVars(parseFloatText(sa), o, parseFloatText(sb), true);
    if (type == "int")
        return compareVars(parseIntText(sa).value_or(0), o, parseIntText(sb).value_or(0), true);
    if (type == "string") {
        auto eq = equality(o);
        if (!eq) return false;
        // Compares the optionals themselves, not sa and sb, so null equals null but differs from
        // an empty text. Case counts.
        bool same = a == b;
        return *eq ? same : !same;
    }
    return false;
}

bool U::checkVorndef(const std::string& define) {
    // The fixed set of names that count as defined; the argument is lowercased first, so entries
    // here must be lowercase.
    static const std::vector<std::string> defined = {"cpp",  "desktop", "windowkit_next",
                                                     "next", "sys",     "windows"};
    std::string word = lower(define);
    for (auto& d : defined)
        if (d == word) return true;
    return false;
}

// Changes the caller's point in place and returns the same pointer. Limits that are not set are
// skipped, and a null point or null bounds leaves everything as it was.
PixPoint::Ptr U::conformToBounds(const PixPoint::Ptr& point, const UBounds* bounds) {
    if (!bounds || !point) return point;
    if (bounds->min_width && *bounds->min_width > point->x) point->set_x(*bounds->min_width);
    if (bounds->min_height && *bounds->min_height > point->y) point->set_y(*bounds->min_height);
    // The maximum is applied after the minimum and so wins a conflict: x 70 with minimum 100 and
    // maximum 50 goes to 100, then to 50.
    if (bounds->max_width && *bounds->max_width < point->x) point->set_x(*bounds->max_width);
    if (bounds->max_height && *bounds->max_height < point->y) point->set_y(*bounds->max_height);
    return point;
}

// --- Documents ------------------------------------------------------------

XmlNode U::xml(std::string id, const std::string& extension, bool firstElementOnly, std::string folder) {
    // The prefix, all lowercase or all uppercase, makes the id a path of its own: "raw:data/ui"
    // loads "data/ui.xml" without the folder. The extension is still added.
    if (id.rfind("raw:", 0) == 0 || id.rfind("RAW:", 0) == 0) {
        id = id.substr(4);
        folder = "";
    }
    std::string path = folder + id + "." + extension;
    if (!displaykit::Assets::exists(path, "TEXT")) return {};
    std::string text = displaykit::Assets::getText(path);
    auto document = windowkit::XmlDocument::parse(text, path);
    return firstElementOnly ? document.firstElement() : document.root();
}

XmlNode U::getXML(const std::string& id, const std::string& folder) {
    // The result still goes through xml's default folder: id "menu" with folder "ui" loads
    // "assets/xml/ui/menu.xml". A "raw:" prefix is recognised only at the start of the joined
    // text, so with a folder given it belongs on the folder.
    return xml(folder.empty() ? id : folder + "/" + id);
}

XmlNode U::readXml(const std::string& path) {
    std::error_code ec;
    // The error_code form reports a failed lookup as false instead of throwing, so an unreadable
    // path gives a null node. Malformed XML still throws, from the parser.
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::stringstream buffer;
    buffer << in.rdbuf();
    return windowkit::XmlDocument::parse(buffer.str(), path).firstElement();
}

XmlNode U::copyXml(const XmlNode& node) {
    if (!node) return {};
    return node.clone();
}

// Builds the whole text before touching the file. With wrapInData the node sits inside a data
// element, and that element is what readXml returns for the file.
void U::writeXml(const XmlNode& node, const std::string& path, bool wrapInData, bool addHeader) {
    std::string text;
    if (addHeader) text += "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    if (wrapInData) text += "<data>\n";
    text += compactPrint(node);
    if (wrapInData) text += "</data>";
    // The old file stays whole until the new one replaces it.
    try {
        displaykit::SafeFile::write(path, text);
    } catch (const displaykit::KitError&) {
        // Callers get the same error type as from the other functions here, with the path in the
        // message.
        throw PixError("U.writeXml() could not write \"" + path + "\"");
    }
}

std::string U::formatXml(const XmlNode& node) {
    std::string text = compactPrint(node);
    // Every ">", stretch without "<" or a backtick, "<" becomes ">___SPLITHERE___<".
    std::string marked;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '>') {
            size_t j = i + 1;
            while (j < text.size() && text[j] != '<' && text[j] != '`') j++;
            if (j < text.size() && text[j] == '<') {
                marked += ">___SPLITHERE___<";
                // Jumps past the "<" as well, since the marker text just written already ends with
                // it.
                i = j + 1;
                continue;
            }
        }
        marked += text[i++];
    }
    std::string out;
    int depth = 0;
    // Each piece goes on its own line, indented by the number of elements open so far.
    // "<a><b/></a>" gives "<a>", then "<b/>" one tab in, then "</a>" back at the margin.
    for (const auto& piece : PixStringUtil::split(marked, "___SPLITHERE___")) {
        for (int t = 0; t < depth; t++) out += '\t';
        if (piece.size() >= 2 && piece[0] == '<' && piece[1] == '/') {
            // The indent was written for the children's depth, so a closing tag takes one tab back
            // to line up with its opening tag.
            if (!out.empty() && out.back() == '\t') out.pop_back();
            depth--;
        } else if (!piece.empty() && piece.back() == '>' && piece.size() >= 2 &&
                   piece[piece.size() - 2] != '/' && piece[piece.size() - 2] != '-') {
            // Only an opening tag deepens the indent; endings "/>" and "->" mark a self-closed
            // element and a comment.
            depth++;
        }
        out += piece + "\n";
    }
    return out;
}

XmlNode& U::unparentXML(XmlNode& node) {
    node.detach();
    return node;
}

Dynamic U::json(const std::string& id, const std::string& extension, const std::string& folder) {
    std::string path = folder + id + "." + extension;
    std::string text = displaykit::Assets::getText(path);
    if (text.empty()) return Dynamic();
    try {
        return Dynamic::parseJson(text);
    } catch (const PixJsonError& e) {
        // The parser knows only the text, so the path is put in front of its message.
        throw PixJsonError("\"" + path + "\": " + e.message());
    }
}
