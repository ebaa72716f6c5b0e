// What a file the font library opens as no font is: a font of a format the
// game does not draw, a font file cut or damaged, or another kind of file.
#pragma once
#include <string>

namespace displaykit {

// Why a file the font library knows no format of does not draw, as the end of
// a sentence about the file ("is a PC screen (console) font, which …",
// "cannot be read: it is cut or damaged"), judged from its first bytes, read
// through gzip when it is compressed, as console and PCF fonts often are.
std::string unknownFontFileReason(const std::string& path);

}  // namespace displaykit
