// Number helpers every subsystem uses: Float to Int conversion, the engine's
// rounding, NaN-propagating min/max, 32-bit wrapping Int arithmetic, and the one
// locale-independent number<->text conversion ("%.15g" out, lenient parsing in).
//
// - toInt truncates toward zero and keeps the low 32 bits of values beyond
//   +-2^31 (2^31 + 5 gives -2147483643); NaN, infinities and values beyond
//   +-2^63 give -2147483648. Never cast a double to int directly: it is
//   undefined behaviour out of range.
// - round is floor(v + 0.5) (halves go up: -2.5 gives -2); never std::round.
// - min/max give NaN when either side is NaN.
// - toString(double) prints as "%.15g" does in the C locale (2.0 gives "2",
//   0.1 gives "0.1"); NaN prints "NaN" and infinities "Infinity" / "-Infinity".
//   toExactString(double) prints the shortest text that reads back as the very
//   same double (44502.77777777778, not 44502.7777777778), for numbers written
//   to be read back and judged by.
// - parseInt reads optional blanks, a sign, then decimal digits or a "0x" hex
//   number, stopping at the first other character; no digits gives nullopt.
//   parseFloat reads the longest leading decimal number; none gives NaN.
//   parseFloatC reads what C's strtod reads in the C locale, whatever the
//   process locale: also "inf", "infinity", "nan" and "0x" hexadecimal
//   numbers after blanks and a sign; none gives NaN.
#pragma once
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PixNumber {
public:
    PixNumber() = delete;

    static int toInt(double v) {
        if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int>(v);
        return toIntSlow(v);
    }
    static double round(double v) { return std::floor(v + 0.5); }
    static int roundInt(double v) { return toInt(std::floor(v + 0.5)); }
    static int floorInt(double v) { return toInt(std::floor(v)); }
    static int ceilInt(double v) { return toInt(std::ceil(v)); }

    static double min(double a, double b) {
        if (std::isnan(a) || std::isnan(b)) return NAN;
        return a < b ? a : b;
    }
    static double max(double a, double b) {
        if (std::isnan(a) || std::isnan(b)) return NAN;
        return a > b ? a : b;
    }

    // 32-bit wrapping Int arithmetic and shifts (>>> is ushr).
    static int add(int a, int b) { return wrap32(static_cast<int64_t>(a) + b); }
    static int sub(int a, int b) { return wrap32(static_cast<int64_t>(a) - b); }
    static int mul(int a, int b) { return wrap32(static_cast<int64_t>(a) * b); }
    static int neg(int a) { return wrap32(-static_cast<int64_t>(a)); }
    static int shl(int a, int s) { return static_cast<int>(static_cast<uint32_t>(a) << (s & 31)); }
    static int shr(int a, int s) { return a >> (s & 31); }
    static int ushr(int a, int s) { return static_cast<int>(static_cast<uint32_t>(a) >> (s & 31)); }
    static int wrap32(int64_t v) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

    static std::string toString(double v);
    static std::string toExactString(double v);
    static std::string toString(int v) { return std::to_string(v); }

    static std::optional<int> parseInt(std::string_view text);
    static double parseFloat(std::string_view text);
    static double parseFloatC(std::string_view text);

private:
    static int toIntSlow(double v);
};
