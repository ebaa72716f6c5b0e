/*
 * Translates between key names and key codes in both directions. One static table is the source of
 * two maps, each built on first use and then kept, so a key added to the table shows up in both.
 * PixKeyNameMap pairs a vector, for ordered iteration, with an index from name to vector position,
 * for lookup. fromString and toString report a miss differently: NONE for a name, no value for a
 * code.
 */
#include "PixKey.h"

#include <cctype>

// Inserts or overwrites. A known name keeps its place in the iteration order and only its code
// changes: setting A to 1, B to 2 and A to 3 iterates as A 3, B 2.
void PixKeyNameMap::set(const std::string& name, int code) {
    auto it = _index.find(name);
    if (it != _index.end()) {
        _entries[it->second].second = code;
        return;
    }
    // The size before the append is the position the new entry will get, so the index is written
    // first. No entry is ever removed, which keeps the stored positions valid.
    _index.emplace(name, _entries.size());
    _entries.emplace_back(name, code);
}

std::optional<int> PixKeyNameMap::get(const std::string& name) const {
    auto it = _index.find(name);
    if (it == _index.end()) return std::nullopt;
    return _entries[it->second].second;
}

namespace {
// The key table in its own order; NONE is not a key and has no entry.
const std::vector<std::pair<const char*, int>>& keyTable() {
    // Names must be upper case, since fromString upper-cases its input before the lookup.
    static const std::vector<std::pair<const char*, int>> table = {
        {"ANY", PixKey::ANY},
        {"A", PixKey::A},
        {"B", PixKey::B},
        {"C", PixKey::C},
        {"D", PixKey::D},
        {"E", PixKey::E},
        {"F", PixKey::F},
        {"G", PixKey::G},
        {"H", PixKey::H},
        {"I", PixKey::I},
        {"J", PixKey::J},
        {"K", PixKey::K},
        {"L", PixKey::L},
        {"M", PixKey::M},
        {"N", PixKey::N},
        {"O", PixKey::O},
        {"P", PixKey::P},
        {"Q", PixKey::Q},
        {"R", PixKey::R},
        {"S", PixKey::S},
        {"T", PixKey::T},
        {"U", PixKey::U},
        {"V", PixKey::V},
        {"W", PixKey::W},
        {"X", PixKey::X},
        {"Y", PixKey::Y},
        {"Z", PixKey::Z},
        {"ZERO", PixKey::ZERO},
        {"ONE", PixKey::ONE},
        {"TWO", PixKey::TWO},
        {"THREE", PixKey::THREE},
        {"FOUR", PixKey::FOUR},
        {"FIVE", PixKey::FIVE},
        {"SIX", PixKey::SIX},
        {"SEVEN", PixKey::SEVEN},
        {"EIGHT", PixKey::EIGHT},
        {"NINE", PixKey::NINE},
        {"PAGEUP", PixKey::PAGEUP},
        {"PAGEDOWN", PixKey::PAGEDOWN},
        {"HOME", PixKey::HOME},
        {"END", PixKey::END},
        {"INSERT", PixKey::INSERT},
        {"ESCAPE", PixKey::ESCAPE},
        {"MINUS", PixKey::MINUS},
        {"PLUS", PixKey::PLUS},
        {"DELETE", PixKey::DELETE},
        {"BACKSPACE", PixKey::BACKSPACE},
        {"LBRACKET", PixKey::LBRACKET},
        {"RBRACKET", PixKey::RBRACKET},
        {"BACKSLASH", PixKey::BACKSLASH},
        {"CAPSLOCK", PixKey::CAPSLOCK},
        {"SEMICOLON", PixKey::SEMICOLON},
        {"QUOTE", PixKey::QUOTE},
        {"ENTER", PixKey::ENTER},
        {"SHIFT", PixKey::SHIFT},
        {"COMMA", PixKey::COMMA},
        {"PERIOD", PixKey::PERIOD},
        {"SLASH", PixKey::SLASH},
        {"GRAVEACCENT", PixKey::GRAVEACCENT},
        {"CONTROL", PixKey::CONTROL},
        {"ALT", PixKey::ALT},
        {"SPACE", PixKey::SPACE},
        {"UP", PixKey::UP},
        {"DOWN", PixKey::DOWN},
        {"LEFT", PixKey::LEFT},
        {"RIGHT", PixKey::RIGHT},
        {"TAB", PixKey::TAB},
        {"PRINTSCREEN", PixKey::PRINTSCREEN},
        {"F1", PixKey::F1},
        {"F2", PixKey::F2},
        {"F3", PixKey::F3},
        {"F4", PixKey::F4},
        {"F5", PixKey::F5},
        {"F6", PixKey::F6},
        {"F7", PixKey::F7},
        {"F8", PixKey::F8},
        {"F9", PixKey::F9},
        {"F10", PixKey::F10},
        {"F11", PixKey::F11},
        {"F12", PixKey::F12},
        {"NUMPADZERO", PixKey::NUMPADZERO},
        {"NUMPADONE", PixKey::NUMPADONE},
        {"NUMPADTWO", PixKey::NUMPADTWO},
        {"NUMPADTHREE", PixKey::NUMPADTHREE},
        {"NUMPADFOUR", PixKey::NUMPADFOUR},
        {"NUMPADFIVE", PixKey::NUMPADFIVE},
        {"NUMPADSIX", PixKey::NUMPADSIX},
        {"NUMPADSEVEN", PixKey::NUMPADSEVEN},
        {"NUMPADEIGHT", PixKey::NUMPADEIGHT},
        {"NUMPADNINE", PixKey::NUMPADNINE},
        {"NUMPADMINUS", PixKey::NUMPADMINUS},
        {"NUMPADPLUS", PixKey::NUMPADPLUS},
        {"NUMPADPERIOD", PixKey::NUMPADPERIOD},
        {"NUMPADMULTIPLY", PixKey::NUMPADMULTIPLY},
    };
    return table;
}
}  // namespace

const PixKeyNameMap& PixKey::fromStringMap() {
    static const PixKeyNameMap map = [] {
        PixKeyNameMap m;
        // Filling in table order puts ANY first, then A to Z; PixKeyList::staticClass walks this
        // map to make its properties.
        for (const auto& [name, code] : keyTable()) m.set(name, code);
        return m;
    }();
    return map;
}

const std::unordered_map<int, std::string>& PixKey::toStringMap() {
    static const std::unordered_map<int, std::string> map = [] {
        std::unordered_map<int, std::string> m;
        // emplace keeps the first name if two rows share a code, so row order would decide which
        // name that code gets.
        for (const auto& [name, code] : keyTable()) m.emplace(code, name);
        return m;
    }();
    return map;
}

int PixKey::fromString(const std::string& s) {
    std::string upper = s;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "enter" becomes "ENTER" and gives 13; "none" has no table row and falls back to NONE, the
    // same -1 as an unknown name.
    return fromStringMap().get(upper).value_or(NONE);
}

std::optional<std::string> PixKey::toString(int key) {
    const auto& map = toStringMap();
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}
