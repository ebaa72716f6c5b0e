/*
 * Walks UTF-8 text one code point at a time. Measuring, indexing and cutting all step through
 * decode, so they agree on how malformed bytes count, and each call scans from the start of the
 * text.
 */
#include "PixUnicodeUtil.h"

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
// Stray continuation bytes and 0xF8 upwards give 1, so decode passes them through as single units.
int sequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}
}  // namespace

int PixUnicodeUtil::decode(std::string_view s, size_t& i) {
    unsigned char c = s[i];
    int len = sequenceLength(c);
    // Needs i below s.size(). A sequence cut off by the end consumes only its lead byte and
    // returns that byte's value.
    if (len == 1 || i + len > s.size()) {
        i++;
        return c;
    }
    for (int k = 1; k < len; k++) {
        if (!isContinuation(s[i + k])) {
            i++;
            return c;
        }
    }
    // The mask keeps the lead byte's payload bits: E2 82 AC starts as 2, becomes 0x82, then
    // 0x20AC.
    int code = c & (0x7F >> len);
    for (int k = 1; k < len; k++) code = (code << 6) | (s[i + k] & 0x3F);
    i += len;
    return code;
}

int PixUnicodeUtil::uLength(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); n++) decode(s, i);
    return n;
}

size_t PixUnicodeUtil::byteOffset(std::string_view s, int index) {
    size_t i = 0;
    for (int n = 0; n < index && i < s.size(); n++) decode(s, i);
    return i;
}

std::optional<int> PixUnicodeUtil::uCharCodeAt(std::string_view s, int index) {
    if (index < 0) return std::nullopt;
    size_t i = byteOffset(s, index);
    if (i >= s.size()) return std::nullopt;
    return decode(s, i);
}

std::string PixUnicodeUtil::uSub(std::string_view s, int position, int length) {
    int total = uLength(s);
    if (position < 0) position += total;
    if (position < 0) position = 0;
    // A negative length is taken from the whole text, not from position: uSub("hello", 1, -2) has
    // length 3 and gives "ell".
    if (length < 0) length += total;
    if (length <= 0) return "";
    size_t start = byteOffset(s, position);
    std::string_view rest = s.substr(start);
    return std::string(rest.substr(0, byteOffset(rest, length)));
}

void PixUnicodeUtil::append(std::string& out, int code) {
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
