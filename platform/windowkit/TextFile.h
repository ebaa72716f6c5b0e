// Text as files hold it, made UTF-8. A file whose bytes are valid UTF-8 is
// taken as it is; otherwise every byte that starts no valid UTF-8 sequence is
// read as a Windows-1252 character (0xE9 is "é", 0x80 is "€"), the encoding
// text editors most often save in when not in UTF-8. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1
// control characters of the same number, as Windows and web browsers read
// them. NUL and other control characters are valid UTF-8 and stay as they are.
//
// A text's stray bytes each keep a character of their own, but that character
// may also stand in the text as UTF-8: "Pok\xC3\xA9mon\xE9" and
// "Pok\xE9mon\xE9" both read "Pokémoné". Two different keys of one
// record can so read as the same text, and a record is never written with one
// key twice: of the keys that read the same, the one with the fewest bytes
// read as Windows-1252 is written (a key already UTF-8 has none, so a key a
// file once stored keeps its value at every later write), and of keys with as
// many, the first in the record's order. The others are left out with their
// values, each told to the key notice with the file, the key kept and the
// value, once for each file and key left out, whatever its value. Every
// writer of records (the engine's JSON writer, the shared objects) keeps to
// this rule through keptKeys.
//
// The first time a file of a run is read with such bytes, the notice (set by
// the engine's trace facility; standard error until then) is told its path.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // A key of a record being written.
    struct Key {
        std::string text;       // the key as UTF-8, as toUtf8 makes it
        size_t strayBytes = 0;  // how many of its bytes are read as Windows-1252
        std::string given;      // the key as given, each stray byte as \xHH (for messages)
    };
    static Key key(std::string_view bytes);
    // For each of a record's keys, in the record's order, the index of the key
    // written in its place: its own, or that of the key the rule above keeps.
    static std::vector<size_t> keptKeys(const std::vector<Key>& keys);
    // Tells the key notice that `leftOut` and its value (as JSON text, cut
    // when long) are not written to `file`, `kept` being written in their
    // place; once for each file and key left out, whatever the value then.
    static void tellLeftOut(std::string_view file, const Key& leftOut, const Key& kept,
                            std::string_view value);
    // Told each message of tellLeftOut; an empty notice prints "TextFile: ..."
    // on standard error.
    using KeyNotice = std::function<void(const std::string& message)>;
    static void setKeyNotice(KeyNotice notice);
};

}  // namespace windowkit
