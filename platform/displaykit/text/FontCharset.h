// The 8-bit charset a bitmap font is coded in (ISO8859-5, KOI8-R, …) rather
// than Unicode, and the table of its characters' bytes, as the C library
// converts them.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace displaykit {

// Each character of a charset with its byte, by code point.
using CharsetTable = std::vector<std::pair<char32_t, uint8_t>>;

// The charset a bitmap font names ("ISO8859-5"), empty for other fonts; its
// encoding part ("5") in `encodingPart`.
std::string bitmapCharset(FT_Face face, std::string* encodingPart = nullptr);
// The table of the 8-bit charset a bitmap font is coded in; empty when it is
// none the C library converts.
CharsetTable bitmapCharsetTable(FT_Face face);

}  // namespace displaykit
