/*
 * Turns engine values into display text and parses text back into numbers or pieces. The
 * class-name overloads narrow down to formatPackage(), both imageToCSV() overloads end in
 * bitmapToCSV(), and getDomain() builds on getHost(), which uses the regular-expression,
 * percent-decoding and lower-casing helpers of the unnamed namespace. A null array, bitmap or
 * class gives an empty string or nullopt.
 */
#include "PixStringUtil.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cmath>

#include "PixClass.h"
#include "PixMath.h"
#include "PixNumber.h"
#include "PixReflect.h"
#include "PixUnicodeUtil.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"

std::function<int()> PixStringUtil::precisionSource;

std::string PixStringUtil::formatTicks(int startTicks, int endTicks) {
    int diff = PixNumber::sub(endTicks, startTicks);
    // Converted to double first, because the absolute value of the smallest int does not fit an
    // int. Ticks 1000 and 2500 give "1.5s" in either order.
    double abs = std::fabs(static_cast<double>(diff));
    return PixNumber::toString(abs / 1000) + "s";
}

// Minutes are not carried into hours, so 3600 seconds read "60:00". With showMS the fraction is
// shown as two digits of hundredths: 75.5 gives "1:15.50".
std::string PixStringUtil::formatTime(double seconds, bool showMS) {
    std::string text = std::to_string(PixNumber::toInt(seconds / 60)) + ":";
    int s = PixNumber::toInt(seconds) % 60;
    if (s < 10) text += "0";
    text += std::to_string(s);
    if (showMS) {
        text += ".";
        int h = PixNumber::toInt((seconds - PixNumber::toInt(seconds)) * 100);
        if (h < 10) text += "0";
        text += std::to_string(h);
    }
    return text;
}

std::string PixStringUtil::formatArray(const std::vector<Dynamic>* anyArray) {
    std::string s;
    if (!anyArray) return s;
    for (size_t i = 0; i < anyArray->size(); i++) {
        if (i) s += ", ";
        s += (*anyArray)[i].toString();
    }
    return s;
}

std::string PixStringUtil::formatStringMap(const DynamicRecord& record) {
    return formatStringMap(record.entries());
}

std::string PixStringUtil::formatMoney(double amount, bool showDecimal, bool englishStyle) {
    bool isNegative = amount < 0;
    amount = std::fabs(amount);
    std::string text;
    std::string separator;
    double whole = std::floor(amount);
    // Takes three digits per pass from the right and puts them in front of the text. 1234567
    // yields "567", then "234,567", then "1,234,567"; the separator stays empty in the first pass,
    // so nothing trails the last group.
    while (whole > 0) {
        if (!text.empty() && separator.empty()) separator = englishStyle ? "," : ".";
        double q = std::floor(whole / 1000);
        double r = whole - q * 1000;
        std::string zeros;
        // Only a group with more digits to its left is padded: 1005 splits into 5 and 1, and the 5
        // becomes "005".
        if (q > 0) {
            if (r < 100) zeros += "0";
            if (r < 10) zeros += "0";
        }
        text = zeros + PixNumber::toString(r) + separator + text;
        whole = q;
    }
    if (text.empty()) text = "0";
    if (showDecimal) {
        // Cuts to whole hundredths without rounding up: 1.999 gives 199 - 100 = 99.
        double c = std::floor(amount * 100) - std::floor(amount) * 100;
        text += englishStyle ? "." : ",";
        if (c < 10) text += "0";
        text += PixNumber::toString(c);
    }
    if (isNegative) text = "-" + text;
    return text;
}

std::string PixStringUtil::formatBytes(double bytes, int precision) {
    static const char* const units[] = {"Bytes", "kB", "MB", "GB", "TB", "PB"};
    size_t curUnit = 0;
    // The limit keeps curUnit inside the table, so larger sizes stay in PB. 1536 is divided once
    // and becomes "1.5kB".
    while (bytes >= 1024 && curUnit < 5) {
        bytes *= 1.0 / 1024;
        curUnit++;
    }
    return PixNumber::toString(PixMath::roundDecimal(bytes, precision)) + units[curUnit];
}

std::optional<std::string> PixStringUtil::formatPackage(const std::optional<std::string>& s, bool simple) {
    if (!s) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < s->size(); i++) {
        // A double colon becomes one dot and the extra step skips its second colon; a lone colon
        // is copied. "a::b::C" becomes "a.b.C", or "C" when simple.
        if ((*s)[i] == ':' && i + 1 < s->size() && (*s)[i + 1] == ':') {
            out += '.';
            i++;
        } else {
            out += (*s)[i];
        }
    }
    if (simple) {
        auto dot = out.rfind('.');
        if (dot != std::string::npos) out = out.substr(dot + 1);
    }
    return out;
}

std::optional<std::string> PixStringUtil::getClassName(const PixClass* cls, bool simple) {
    if (!cls) return std::nullopt;
    return formatPackage(cls->name(), simple);
}

std::optional<std::string> PixStringUtil::getClassName(const PixReflectable* object, bool simple) {
    return object ? getClassName(&object->pixClass(), simple) : std::nullopt;
}

std::optional<std::string> PixStringUtil::getClassName(const Dynamic& value, bool simple) {
    if (auto obj = value.object()) return getClassName(obj.get(), simple);
    if (value.isString()) return formatPackage(std::string("String"), simple);
    if (value.isArray()) return formatPackage(std::string("Array"), simple);
    return std::nullopt;
}

std::string PixStringUtil::getDebugString(
    const std::vector<std::shared_ptr<LabelValuePair>>& labelValuePairs) {
    std::string output = "(";
    for (const auto& pair : labelValuePairs) {
        output += pair->label + ": ";
        // Rounding works on this local Dynamic, and put() comes last in the loop because the pair
        // may be reused once it is back in its pool.
        Dynamic value = pair->value;
        if (value.isNumber()) value = PixMath::roundDecimal(value.asFloat(), debugPrecision());
        output += value.toString() + " | ";
        pair->put();
    }
    // Each pair leaves " | " behind it. Two characters are cut and the trim takes the remaining
    // space, so "(x: 1 | y: 2 | " ends as "(x: 1 | y: 2" before the closing bracket.
    output = output.substr(0, output.size() >= 2 ? output.size() - 2 : 0);
    auto first = output.find_first_not_of(" \t\r\n");
    auto last = output.find_last_not_of(" \t\r\n");
    output = first == std::string::npos ? "" : output.substr(first, last - first + 1);
    return output + ")";
}

std::string PixStringUtil::htmlFormat(const std::string& text, int size,
                                      const std::optional<std::string>& color, bool bold, bool italic,
                                      bool underlined) {
    std::string prefix =
        "<font size='" + std::to_string(size) + "' color='#" + (color ? *color : "FFFFFF") + "'>";
    std::string suffix = "</font>";
    // Each style wraps what is there already, so the tags close in the reverse of their opening
    // order: font innermost, then bold, italic and underline.
    if (bold) {
        prefix = "<b>" + prefix;
        suffix += "</b>";
    }
    if (italic) {
        prefix = "<i>" + prefix;
        suffix += "</i>";
    }
    if (underlined) {
        prefix = "<u>" + prefix;
        suffix += "</u>";
    }
    return prefix + text + suffix;
}

// Signs and decimal points go too: "-1.5" becomes "15".
std::string PixStringUtil::filterDigits(std::string_view input) {
    std::string out;
    for (char c : input)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

namespace {
// Yields one more piece than there are commas, so "1,,2" has an empty middle piece. The views
// point into the caller's text and must not outlive it.
std::vector<std::string_view> splitComma(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        parts.push_back(
            s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}
}  // namespace

std::optional<std::vector<int>> PixStringUtil::toIntArray(const std::optional<std::string>& data) {
    if (!data || data->empty()) return std::nullopt;
    std::vector<int> out;
    // A piece that does not parse becomes 0 instead of being skipped, so later numbers keep their
    // positions: "1,x,3" gives 1, 0, 3.
    for (auto piece : splitComma(*data)) out.push_back(PixNumber::parseInt(piece).value_or(0));
    return out;
}

std::optional<std::vector<double>> PixStringUtil::toFloatArray(const std::optional<std::string>& data) {
    if (!data || data->empty()) return std::nullopt;
    std::vector<double> out;
    for (auto piece : splitComma(*data)) out.push_back(PixNumber::parseFloat(piece));
    return out;
}

std::string PixStringUtil::arrayToCSV(const std::vector<int>& data, int width, bool invert) {
    // A width of 0 or less holds no row.
    if (width <= 0) return "";
    // The integer division drops an incomplete last row: 7 values at width 3 give 2 rows.
    int height = static_cast<int>(data.size() / static_cast<size_t>(width));
    std::string csv;
    for (int row = 0; row < height; row++) {
        if (row) csv += "\n";
        for (int column = 0; column < width; column++) {
            int value = data[static_cast<size_t>(row) * width + column];
            // Swaps 0 and 1 only; other values pass through.
            if (invert) {
                if (value == 0)
                    value = 1;
                else if (value == 1)
                    value = 0;
            }
            if (column) csv += ", ";
            csv += std::to_string(value);
        }
    }
    return csv;
}

std::string PixStringUtil::bitmapToCSV(const std::shared_ptr<displaykit::BitmapData>& source, bool invert,
                                       int scale, std::vector<PixColor>* colorMap) {
    if (!source) return "";
    std::shared_ptr<displaykit::BitmapData> bitmap = source;
    // Enlarges into a new bitmap and leaves the source as it is. At scale 2, pixel (1, 0) fills
    // the block of x 2 to 3 and y 0 to 1.
    if (scale >= 2) {
        int w = source->get_width(), h = source->get_height();
        bitmap = std::make_shared<displaykit::BitmapData>(w * scale, h * scale, true);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint32_t pixel = source->getPixel(x, y);
                for (int i = 0; i < scale; i++)
                    for (int j = 0; j < scale; j++) bitmap->setPixel(x * scale + i, y * scale + j, pixel);
            }
    }
    // The mask alters the caller's vector. It brings the entries to the 24-bit form used in the
    // lookup below, so 0xFFFF0000 is searched as 0xFF0000.
    if (colorMap)
        for (auto& c : *colorMap) c = PixColor(static_cast<uint32_t>(c) & 0xFFFFFF);
    std::string csv;
    int width = bitmap->get_width(), height = bitmap->get_height();
    for (int y = 0; y < height; y++) {
        if (y) csv += "\n";
        for (int x = 0; x < width; x++) {
            uint32_t pixel = bitmap->getPixel(x, y);
            int cell;
            // The colour map takes precedence, and invert is then ignored. With repeated colours
            // the first index wins.
            if (colorMap) {
                auto it = std::find(colorMap->begin(), colorMap->end(), PixColor(pixel));
                cell = it == colorMap->end() ? -1 : static_cast<int>(it - colorMap->begin());
            } else if (invert) {
                cell = pixel > 0 ? 1 : 0;
            } else {
                cell = pixel == 0 ? 1 : 0;
            }
            if (x) csv += ", ";
            csv += std::to_string(cell);
        }
    }
    return csv;
}

std::string PixStringUtil::imageToCSV(const std::string& imageAssetId, bool invert, int scale,
                                      std::vector<PixColor>* colorMap) {
    if (!displaykit::Assets::exists(imageAssetId)) return "";
    return bitmapToCSV(displaykit::Assets::getBitmapData(imageAssetId, false), invert, scale, colorMap);
}

std::string PixStringUtil::imageToCSV(const PixClass* imageClass, bool invert, int scale,
                                      std::vector<PixColor>* colorMap) {
    if (!imageClass) return "";
    auto instance = imageClass->create();
    if (!instance) return "";
    Dynamic field = PixReflect::getField(*instance, "bitmapData");
    return bitmapToCSV(field.opaqueAs<displaykit::BitmapData>(), invert, scale, colorMap);
}

namespace {
// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters stay intact.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// One case-insensitive match; the groups' texts, or nullopt when no match
// (an unset group is nullopt inside).
std::optional<std::vector<std::optional<std::string>>> matchCaseless(const char* pattern,
                                                                     std::string_view subject) {
    int err = 0;
    PCRE2_SIZE errOffset = 0;
    pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                                   PCRE2_CASELESS, &err, &errOffset, nullptr);
    if (!re) return std::nullopt;
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
    int rc = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, md, nullptr);
    std::optional<std::vector<std::optional<std::string>>> result;
    if (rc > 0) {
        result.emplace();
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
        uint32_t groups = pcre2_get_ovector_count(md);
        for (uint32_t g = 0; g < groups; g++) {
            // pcre2_match() returns the highest group that took part plus one, so groups from rc
            // upwards are unset as well as those marked PCRE2_UNSET. The result still has an entry
            // for each group of the pattern, so callers can index it by group number.
            if (g < static_cast<uint32_t>(rc) && ov[2 * g] != PCRE2_UNSET)
                result->push_back(std::string(subject.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g])));
            else
                result->push_back(std::nullopt);
        }
    }
    pcre2_match_data_free(md);
    pcre2_code_free(re);
    return result;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string urlDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        // The bound makes sure that both digits exist. "%41" gives 4 * 16 + 1 = 65, the letter A;
        // an incomplete or non-hex escape is copied as it stands.
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace

std::vector<std::string>& PixStringUtil::sortAlphabetically(std::vector<std::string>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return list;
}

std::string PixStringUtil::remove(std::string_view s, std::string_view part) {
    // An empty part would be found at start each time without moving it on, and the loop would
    // never end.
    if (part.empty()) return std::string(s);
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(part, start);
        if (at == std::string_view::npos) break;
        out += s.substr(start, at - start);
        start = at + part.size();
    }
    out += s.substr(start);
    return out;
}

std::string PixStringUtil::insert(std::string_view s, int position, std::string_view insertion) {
    int length = PixUnicodeUtil::uLength(s);
    int before = position < 0 ? 0 : position;
    int from = position < 0 ? std::max(0, length + position) : position;
    std::string out(s.substr(0, PixUnicodeUtil::byteOffset(s, before)));
    out += insertion;
    out += s.substr(PixUnicodeUtil::byteOffset(s, from));
    return out;
}

// The pattern steps over an optional scheme and user part and captures the host. It has no end
// anchor, so a path or query after the port is ignored. The host is decoded before it is
// lower-cased, as an escape can produce a capital letter.
std::string PixStringUtil::getHost(std::string_view url) {
    static const char* pattern =
        "^(?:[a-z][a-z0-9+\\-.]*://"
        ")?(?:[a-z0-9\\-._~%!$&'()*+,;=]+@)?([a-z0-9\\-._~%]{3,}|\\[[a-f0-9:.]+\\])?(?::[0-9]+)"
        "?";
    auto m = matchCaseless(pattern, url);
    if (!m || m->size() < 2 || !(*m)[1]) return "";
    return lower(urlDecode(*(*m)[1]));
}

std::string PixStringUtil::getDomain(std::string_view url) {
    std::string host = getHost(url);
    // Without this test a dotted numeric address would pass the next pattern and come out as its
    // last two numbers.
    if (matchCaseless("^(localhost|[0-9.]+|\\[[a-f0-9:.]+\\])$", host)) return "";
    // The repeated group swallows leading labels, and the capture keeps the last two: "a.b.c"
    // gives "b.c", while a host without a dot gives an empty string.
    auto m = matchCaseless("^(?:[a-z0-9\\-]+\\.)*([a-z0-9\\-]+\\.[a-z0-9\\-]+)$", host);
    if (!m || m->size() < 2 || !(*m)[1]) return "";
    return *(*m)[1];
}

std::vector<std::string> PixStringUtil::split(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    // As in remove(), an empty separator would never advance start.
    if (separator.empty()) {
        out.emplace_back(text);
        return out;
    }
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}
