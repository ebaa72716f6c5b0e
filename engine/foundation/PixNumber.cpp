/*
 * Converts between doubles, 32-bit Ints and text without depending on undefined casts. Doubles
 * outside the fast range of toInt land in toIntSlow, and both it and parseInt end in wrap32, so
 * oversized numbers and oversized texts wrap alike. Printing uses to_chars and the parsers walk
 * the text by hand up to the first digit, then accumulate it or pass it to a library reader.
 */
#include "PixNumber.h"

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>

int PixNumber::toIntSlow(double v) {
    if (std::isnan(v)) return INT_MIN;
    double t = std::trunc(v);
    // Beyond +-2^63 the 64-bit truncation has no defined value either.
    if (!(t > -9223372036854775808.0 && t < 9223372036854775808.0)) return INT_MIN;
    // The cast to 64 bits is in range by now, so only the low 32 bits are cut out: 3000000000
    // becomes -1294967296.
    return wrap32(static_cast<int64_t>(t));
}

std::string PixNumber::toString(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints "0.3" here but
    // "0.30000000000000004" from toExactString. The longest result is far below 64 characters, so
    // the error code needs no check.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, res.ptr);
}

std::string PixNumber::toExactString(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<int> PixNumber::parseInt(std::string_view text) {
    size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) i++;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Unsigned, so a very long digit run wraps without undefined behaviour and its low 32 bits
    // stay right: "4294967297" gives 1.
    uint64_t value = 0;
    bool any = false;
    // The prefix counts only with a hex digit behind it: "0x1F" gives 31, while "0x" or "0xg"
    // falls to the decimal branch and gives 0.
    if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && i + 2 < n &&
        hexDigit(text[i + 2]) >= 0) {
        i += 2;
        for (; i < n && hexDigit(text[i]) >= 0; i++, any = true) value = value * 16 + hexDigit(text[i]);
    } else {
        for (; i < n && text[i] >= '0' && text[i] <= '9'; i++, any = true)
            value = value * 10 + (text[i] - '0');
    }
    if (!any) return std::nullopt;
    // Out-of-range texts keep their low 32 bits, as the Int arithmetic does.
    int64_t signedValue = static_cast<int64_t>(value);
    return wrap32(negative ? -signedValue : signedValue);
}

double PixNumber::parseFloat(std::string_view text) {
    size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) i++;
    bool negative = false;
    // from_chars accepts no plus sign, so the sign is consumed here and applied at the end.
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Only digits or a point may start the number: "inf" and "nan" are not numbers here.
    if (i >= n || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return NAN;
    double v = 0;
    auto res = std::from_chars(text.data() + i, text.data() + n, v, std::chars_format::general);
    // A lone "." passes the check above but holds no digits, and ends here.
    if (res.ec == std::errc::invalid_argument) return NAN;
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves v unset on overflow or underflow; read the magnitude again.
        std::string copy(text.data() + i, res.ptr);
        v = std::strtod(copy.c_str(), nullptr);
    }
    return negative ? -v : v;
}

double PixNumber::parseFloatC(std::string_view text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // strtod_l needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double v = strtod_l(copy.c_str(), &end, cLocale);
    // An end pointer still at the start means that nothing was read; a real 0 moves it.
    return end == copy.c_str() ? NAN : v;
}
