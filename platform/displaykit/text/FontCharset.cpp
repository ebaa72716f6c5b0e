#include "displaykit/text/FontCharset.h"

#include FT_BDF_H

#include <iconv.h>

#include <cerrno>

namespace displaykit {

// The charset a bitmap font names ("ISO8859-5"), empty for other fonts; its
// encoding part ("5") in `encodingPart`.
std::string bitmapCharset(FT_Face face, std::string* encodingPart) {
    const char* encoding = nullptr;
    const char* registry = nullptr;
    if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) != 0 || !registry) return "";
    if (encodingPart) *encodingPart = encoding ? encoding : "";
    return std::string(registry) + (encoding && *encoding ? std::string("-") + encoding : "");
}

namespace {

// Each character of an 8-bit charset the C library converts, with its byte,
// by code point: every byte converted alone, those that are no character or
// more than one left out (of two bytes of one character, the lower is kept).
// Empty when the library does not know the charset, or when it is a
// multi-byte one (a byte alone is part of a character).
CharsetTable byteCharsetTable(const std::string& charset) {
    iconv_t cd = iconv_open("UTF-32BE", charset.c_str());
    if (cd == iconv_t(-1)) return {};
    CharsetTable out;
    bool multiByte = false;
    for (int b = 0; b < 256 && !multiByte; ++b) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        char in = char(b);
        unsigned char converted[16];
        char* from = &in;
        char* to = reinterpret_cast<char*>(converted);
        size_t inLeft = 1, outLeft = sizeof converted;
        if (iconv(cd, &from, &inLeft, &to, &outLeft) == size_t(-1)) {
            multiByte = errno == EINVAL;
            continue;
        }
        if (sizeof converted - outLeft != 4) continue;
        out.emplace_back(char32_t(converted[0]) << 24 | char32_t(converted[1]) << 16 |
                             char32_t(converted[2]) << 8 | char32_t(converted[3]),
                         uint8_t(b));
    }
    iconv_close(cd);
    if (multiByte) return {};
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.erase(
        std::unique(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        out.end());
    return out;
}

}  // namespace

// The table of the 8-bit charset a bitmap font is coded in, by its whole name
// ("KOI8-R") or, when that is unknown, by its encoding part alone
// ("MICROSOFT-CP1251"); empty when neither is one the C library converts.
CharsetTable bitmapCharsetTable(FT_Face face) {
    std::string encoding;
    const std::string charset = bitmapCharset(face, &encoding);
    if (charset.empty()) return {};
    CharsetTable table = byteCharsetTable(charset);
    const bool encodingNamesOne =
        std::any_of(encoding.begin(), encoding.end(), [](unsigned char c) { return std::isalpha(c); });
    if (table.empty() && encodingNamesOne) table = byteCharsetTable(encoding);
    return table;
}

}  // namespace displaykit
