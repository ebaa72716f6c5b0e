// Measuring, indexing, cutting and comparing UTF-8 strings by Unicode code
// point (a character outside the Basic Multilingual Plane counts as one).
// Malformed bytes count as one code point each.
#pragma once
#include <optional>
#include <string>
#include <string_view>

class PixUnicodeUtil {
public:
    PixUnicodeUtil() = delete;

    static int uLength(std::string_view s);
    // The code point at that position; nullopt when the index is negative or
    // not below uLength.
    static std::optional<int> uCharCodeAt(std::string_view s, int index);
    // At most `length` code points from `position`; a negative position or
    // length counts from the end; a length that is then 0 or less gives "".
    static std::string uSub(std::string_view s, int position, int length = 0);
    static bool uEquals(const std::optional<std::string>& a, const std::optional<std::string>& b) {
        return a == b;
    }

    // Helpers for code-point indexing of UTF-8 text.
    // The byte offset of code point `index` (the text's size when beyond it).
    static size_t byteOffset(std::string_view s, int index);
    // Decodes the code point at byte offset i and moves i past it.
    static int decode(std::string_view s, size_t& i);
    // Appends the UTF-8 form of code (U+FFFD for surrogates and codes outside Unicode).
    static void append(std::string& out, int code);
};
