/*
 * Translates between the names of logical gamepad ids and their numbers. One table feeds two maps,
 * name to id and id to name, so both directions cover the same entries. The table and the maps are
 * built on first use and then kept, which lets other static initialisers call in here at any time.
 */
#include "PixGamepadInputID.h"

#include <cctype>
#include <utility>
#include <vector>

#include "PixClass.h"

namespace {
// A new id in the header needs a row here too, or neither fromString nor toString will know it.
// NONE is left out on purpose of lookup: it is the answer for an unknown name.
const std::vector<std::pair<std::string, int>>& idTable() {
    using I = PixGamepadInputID;
    static const std::vector<std::pair<std::string, int>> table = {
        {"ANY", I::ANY},
        {"A", I::A},
        {"B", I::B},
        {"X", I::X},
        {"Y", I::Y},
        {"LEFT_SHOULDER", I::LEFT_SHOULDER},
        {"RIGHT_SHOULDER", I::RIGHT_SHOULDER},
        {"BACK", I::BACK},
        {"START", I::START},
        {"LEFT_STICK_CLICK", I::LEFT_STICK_CLICK},
        {"RIGHT_STICK_CLICK", I::RIGHT_STICK_CLICK},
        {"GUIDE", I::GUIDE},
        {"DPAD_UP", I::DPAD_UP},
        {"DPAD_DOWN", I::DPAD_DOWN},
        {"DPAD_LEFT", I::DPAD_LEFT},
        {"DPAD_RIGHT", I::DPAD_RIGHT},
        {"LEFT_TRIGGER_BUTTON", I::LEFT_TRIGGER_BUTTON},
        {"RIGHT_TRIGGER_BUTTON", I::RIGHT_TRIGGER_BUTTON},
        {"LEFT_TRIGGER", I::LEFT_TRIGGER},
        {"RIGHT_TRIGGER", I::RIGHT_TRIGGER},
        {"LEFT_ANALOG_STICK", I::LEFT_ANALOG_STICK},
        {"RIGHT_ANALOG_STICK", I::RIGHT_ANALOG_STICK},
        {"DPAD", I::DPAD},
        {"TILT_PITCH", I::TILT_PITCH},
        {"TILT_ROLL", I::TILT_ROLL},
        {"POINTER_X", I::POINTER_X},
        {"POINTER_Y", I::POINTER_Y},
        {"EXTRA_0", I::EXTRA_0},
        {"EXTRA_1", I::EXTRA_1},
        {"EXTRA_2", I::EXTRA_2},
        {"EXTRA_3", I::EXTRA_3},
        {"LEFT_STICK_DIGITAL_UP", I::LEFT_STICK_DIGITAL_UP},
        {"LEFT_STICK_DIGITAL_RIGHT", I::LEFT_STICK_DIGITAL_RIGHT},
        {"LEFT_STICK_DIGITAL_DOWN", I::LEFT_STICK_DIGITAL_DOWN},
        {"LEFT_STICK_DIGITAL_LEFT", I::LEFT_STICK_DIGITAL_LEFT},
        {"RIGHT_STICK_DIGITAL_UP", I::RIGHT_STICK_DIGITAL_UP},
        {"RIGHT_STICK_DIGITAL_RIGHT", I::RIGHT_STICK_DIGITAL_RIGHT},
        {"RIGHT_STICK_DIGITAL_DOWN", I::RIGHT_STICK_DIGITAL_DOWN},
        {"RIGHT_STICK_DIGITAL_LEFT", I::RIGHT_STICK_DIGITAL_LEFT},
    };
    return table;
}
}  // namespace

const PixKeyNameMap& PixGamepadInputID::fromStringMap() {
    static const PixKeyNameMap map = [] {
        PixKeyNameMap m;
        for (const auto& [name, id] : idTable()) m.set(name, id);
        return m;
    }();
    return map;
}

const std::unordered_map<int, std::string>& PixGamepadInputID::toStringMap() {
    static const std::unordered_map<int, std::string> map = [] {
        std::unordered_map<int, std::string> m;
        // emplace keeps the first name if an id occurs twice, so ids in the table must be unique
        // for both maps to agree.
        for (const auto& [name, id] : idTable()) m.emplace(id, name);
        return m;
    }();
    return map;
}

// The table's names are upper case, so a copy is raised before the lookup: "dpad_up" becomes
// "DPAD_UP" and gives 11. An empty name, or "NONE" itself, gives -1.
int PixGamepadInputID::fromString(const std::string& name) {
    std::string upper = name;
    // std::toupper is undefined for negative values other than EOF, which a plain char beyond
    // ASCII may be; hence the cast to unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return fromStringMap().get(upper).value_or(NONE);
}

// Gives "DPAD" for 21 but no value for 22, so callers must handle the empty case.
std::optional<std::string> PixGamepadInputID::toString(int id) {
    const auto& map = toStringMap();
    auto it = map.find(id);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

const PixClass& PixGamepadInputID::staticClass() {
    static const PixClass& cls = PixClass::define<PixGamepadInputID>("pix.input.gamepad.PixGamepadInputID")
                                     .staticMethod("fromString", &PixGamepadInputID::fromString)
                                     .staticMethod("toString", &PixGamepadInputID::toString)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepadInputID)
