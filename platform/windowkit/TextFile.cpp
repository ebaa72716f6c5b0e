#include "windowkit/TextFile.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "displaykit/TellOnce.h"

namespace windowkit {

namespace {

// Windows-1252 from 0x80 to 0x9F; the undefined bytes keep their own code point.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool byteWithin(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// The length of the well-formed UTF-8 sequence at i, 0 when none starts there.
size_t utf8SequenceAt(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (byteWithin(c, 0xC2, 0xDF)) {
        length = 2;
    } else if (byteWithin(c, 0xE0, 0xEF)) {
        length = 3;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (byteWithin(c, 0xF0, 0xF4)) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() - i < length) return 0;
    if (!byteWithin(static_cast<unsigned char>(s[i + 1]), low, high)) return 0;
    for (size_t k = 2; k < length; k++)
        if (!byteWithin(static_cast<unsigned char>(s[i + k]), 0x80, 0xBF)) return 0;
    return length;
}

void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Appends the bytes as UTF-8 to `text` (and, when asked, to `given` with each
// stray byte as \xHH); returns how many bytes were stray.
size_t convert(std::string_view bytes, std::string& text, std::string* given) {
    static const char* hex = "0123456789ABCDEF";
    size_t stray = 0;
    text.reserve(text.size() + bytes.size() + bytes.size() / 8);
    // The valid sequences from `valid` on are appended a run at a time.
    size_t valid = 0;
    auto appendValid = [&](size_t end) {
        text.append(bytes.substr(valid, end - valid));
        if (given) given->append(bytes.substr(valid, end - valid));
    };
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = utf8SequenceAt(bytes, i);
        if (n > 0) {
            i += n;
            continue;
        }
        appendValid(i);
        const unsigned char c = static_cast<unsigned char>(bytes[i++]);
        valid = i;
        appendUtf8(text, c < 0xA0 ? kWindows1252High[c - 0x80] : c);
        if (given) {
            *given += "\\x";
            *given += hex[c >> 4];
            *given += hex[c & 15];
        }
        stray++;
    }
    appendValid(bytes.size());
    return stray;
}

// The notices of one kind, each told once: `told` holds what identifies the
// ones told (never more than that, however long the run).
struct Notices {
    TextFile::Notice notice;
    displaykit::TellOnce told;
};

struct TextNoticeState {
    std::mutex mutex;
    Notices misencoded;  // told a file's path
    Notices leftOut;     // told a message
};

TextNoticeState& textNoticeState() {
    static auto* state = new TextNoticeState();  // outlives reads made while the program ends
    return *state;
}

// Tells `which` notice what `told` makes, unless `identity` was told to it
// before; with no notice set, standard error has "TextFile: " and the same
// text, followed by `printedAfter`.
template <class Told>
void tellOnce(Notices TextNoticeState::*which, std::string identity, const Told& told,
              const char* printedAfter = "") {
    TextNoticeState& state = textNoticeState();
    TextFile::Notice notice;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        Notices& notices = state.*which;
        if (!notices.told.first(std::move(identity))) return;
        notice = notices.notice;
    }
    const std::string text = told();
    if (notice)
        notice(text);
    else
        std::fprintf(stderr, "TextFile: %s%s\n", text.c_str(), printedAfter);
}

void tellMisencoded(const std::string& path) {
    tellOnce(
        &TextNoticeState::misencoded, path, [&path] { return path; },
        " is not UTF-8; its other bytes are read as Windows-1252");
}

void setNoticeOf(Notices TextNoticeState::*which, TextFile::Notice notice) {
    TextNoticeState& state = textNoticeState();
    std::lock_guard<std::mutex> lock(state.mutex);
    (state.*which).notice = std::move(notice);
}

}  // namespace

bool TextFile::isUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = utf8SequenceAt(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string TextFile::toUtf8(std::string_view bytes) {
    std::string out;
    convert(bytes, out, nullptr);
    return out;
}

TextFile::Key TextFile::key(std::string_view bytes) {
    Key key;
    key.strayBytes = convert(bytes, key.text, &key.given);
    return key;
}

std::vector<size_t> TextFile::keptKeys(const std::vector<Key>& keys) {
    // The key written for each text: the one with the fewest stray bytes, the
    // first of those with as few.
    std::unordered_map<std::string_view, size_t> written;
    for (size_t i = 0; i < keys.size(); i++) {
        auto [it, fresh] = written.try_emplace(keys[i].text, i);
        if (!fresh && keys[i].strayBytes < keys[it->second].strayBytes) it->second = i;
    }
    std::vector<size_t> kept(keys.size());
    for (size_t i = 0; i < keys.size(); i++) kept[i] = written.at(keys[i].text);
    return kept;
}

void TextFile::tellLeftOut(std::string_view file, const Key& leftOut, const Key& kept,
                           std::string_view value) {
    // The key is known by its text and the bytes it was given as, which
    // together tell any two keys apart (a NUL may stand in either).
    std::string identity(file);
    identity += '\0';
    identity += std::to_string(leftOut.given.size()) + ':' + leftOut.given + leftOut.text;
    tellOnce(&TextNoticeState::leftOut, std::move(identity), [&] {
        // A long value is cut at a character's start.
        constexpr size_t kShownValue = 200;
        std::string shown(value);
        if (shown.size() > kShownValue) {
            size_t cut = kShownValue;
            while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) cut--;
            shown = shown.substr(0, cut) + "...";
        }
        return std::string(file.empty() ? "a JSON text" : file) + ": the keys \"" + leftOut.given +
               "\" and \"" + kept.given + "\" both read \"" + kept.text + "\"; \"" + kept.given +
               "\" is written and \"" + leftOut.given + "\" left out, with its value " + shown;
    });
}

void TextFile::setKeyNotice(KeyNotice notice) { setNoticeOf(&TextNoticeState::leftOut, std::move(notice)); }

std::optional<std::string> TextFile::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    std::string text = buffer.str();
    if (isUtf8(text)) return text;
    tellMisencoded(path);
    return toUtf8(text);
}

void TextFile::setNotice(Notice notice) { setNoticeOf(&TextNoticeState::misencoded, std::move(notice)); }

}  // namespace windowkit
