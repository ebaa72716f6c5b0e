// Text as files hold it, made UTF-8. A file whose bytes are valid UTF-8 is
// taken as it is; otherwise every byte that starts no valid UTF-8 sequence is
// read as a Windows-1252 character (0xE9 is "é", 0x80 is "€"), the encoding
// text editors most often save in when not in UTF-8. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1
// control characters of the same number, as Windows and web browsers read
// them: every byte keeps a character of its own, so two different names never
// become the same text. NUL and other control characters are valid UTF-8 and
// stay as they are.
//
// The first time a file of a run is read with such bytes, the notice (set by
// the engine's trace facility; standard error until then) is told its path.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace windowkit {

class TextFile {
public:
    TextFile() = delete;

    // True when the bytes are well-formed UTF-8 (no overlong forms, no
    // surrogates, nothing above U+10FFFF): the text JSON readers accept.
    static bool isUtf8(std::string_view bytes);
    // The bytes as UTF-8: valid sequences unchanged, each other byte as its
    // Windows-1252 character.
    static std::string toUtf8(std::string_view bytes);

    // The whole file as UTF-8 text; nullopt when it cannot be opened or read.
    static std::optional<std::string> read(const std::string& path);

    // Told the path of each file read with bytes that are not UTF-8, once per
    // path; an empty notice prints "TextFile: ..." on standard error.
    using Notice = std::function<void(const std::string& path)>;
    static void setNotice(Notice notice);
};

}  // namespace windowkit
