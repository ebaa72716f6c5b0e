/*
 * Fills the key store that the base manager searches and turns an event's character and key code
 * pair into the code whose record it moves. For replays it copies held keys out as code and state
 * pairs and writes such pairs back into the records. init has to run before the store or the
 * correction table is of use.
 */
#include "PixKeyboard.h"

#include "PixClass.h"
#include "PixKey.h"
#include "displaykit/events/KeyboardEvent.h"

const PixClass& PixKeyboard::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixKeyboard>("pix.input.keyboard.PixKeyboard").extends<PixKeyManager>().build();
    return cls;
}
PIX_REGISTER_CLASS(PixKeyboard)

void PixKeyboard::init() {
    // The base init comes first: the loop below dereferences the optional array and map, so both
    // must hold a value by then.
    PixKeyManager::init([](PixInputStatus status, std::weak_ptr<PixKeyManager> manager) {
        return std::make_shared<PixKeyList>(status, std::move(manager));
    });

    for (const auto& [name, code] : PixKey::fromStringMap()) {
        // ANY and NONE get no record here, so the correction of "0_69" to NONE leads to none of
        // the records made in this loop.
        if (code == PixKey::ANY || code == PixKey::NONE) continue;
        auto key = std::make_shared<PixInput>(code);
        _keyListArray->push_back(key);
        (*_keyListMap)[code] = key;
    }

    // The character code is part of the lookup because the key code alone is not enough: "48_224"
    // counts as ZERO while "48_64" counts as NUMPADZERO.
    _nativeCorrection = {
        {"0_64", PixKey::INSERT},
        {"0_65", PixKey::END},
        {"0_67", PixKey::PAGEDOWN},
        {"0_69", PixKey::NONE},
        {"0_73", PixKey::PAGEUP},
        {"0_266", PixKey::DELETE},
        {"123_222", PixKey::LBRACKET},
        {"125_187", PixKey::RBRACKET},
        {"126_233", PixKey::GRAVEACCENT},
        {"0_80", PixKey::F1},
        {"0_81", PixKey::F2},
        {"0_82", PixKey::F3},
        {"0_83", PixKey::F4},
        {"0_84", PixKey::F5},
        {"0_85", PixKey::F6},
        {"0_86", PixKey::F7},
        {"0_87", PixKey::F8},
        {"0_88", PixKey::F9},
        {"0_89", PixKey::F10},
        {"0_90", PixKey::F11},
        {"48_224", PixKey::ZERO},
        {"49_38", PixKey::ONE},
        {"50_233", PixKey::TWO},
        {"51_34", PixKey::THREE},
        {"52_222", PixKey::FOUR},
        {"53_40", PixKey::FIVE},
        {"54_189", PixKey::SIX},
        {"55_232", PixKey::SEVEN},
        {"56_95", PixKey::EIGHT},
        {"57_231", PixKey::NINE},
        {"48_64", PixKey::NUMPADZERO},
        {"49_65", PixKey::NUMPADONE},
        {"50_66", PixKey::NUMPADTWO},
        {"51_67", PixKey::NUMPADTHREE},
        {"52_68", PixKey::NUMPADFOUR},
        {"53_69", PixKey::NUMPADFIVE},
        {"54_70", PixKey::NUMPADSIX},
        {"55_71", PixKey::NUMPADSEVEN},
        {"56_72", PixKey::NUMPADEIGHT},
        {"57_73", PixKey::NUMPADNINE},
        {"43_75", PixKey::NUMPADPLUS},
        {"45_77", PixKey::NUMPADMINUS},
        {"47_79", PixKey::SLASH},
        {"46_78", PixKey::NUMPADPERIOD},
        {"42_74", PixKey::NUMPADMULTIPLY},
    };
}

void PixKeyboard::onKeyUp(displaykit::KeyboardEvent& event) { PixKeyManager::onKeyUp(event); }

void PixKeyboard::onKeyDown(displaykit::KeyboardEvent& event) { PixKeyManager::onKeyDown(event); }

int PixKeyboard::resolveKeyCode(displaykit::KeyboardEvent& event) {
    return resolveKeyCode(static_cast<int>(event.charCode), static_cast<int>(event.keyCode));
}

int PixKeyboard::resolveKeyCode(int charCode, int keyCode) const {
    // The text must match the table's form exactly. Codes 0 and 80 build "0_80" and give F1; a
    // pair without an entry, such as 97 and 65, keeps its key code 65.
    auto it = _nativeCorrection.find(std::to_string(charCode) + "_" + std::to_string(keyCode));
    return it == _nativeCorrection.end() ? keyCode : it->second;
}

std::optional<std::vector<std::shared_ptr<CodeValuePair>>> PixKeyboard::record() const {
    std::optional<std::vector<std::shared_ptr<CodeValuePair>>> data;
    if (!_keyListArray) return data;
    for (const auto& key : *_keyListArray) {
        if (!key || key->get_released()) continue;
        // Created at the first key found, so a caller gets either no value or a list with at least
        // one pair, not an empty list.
        if (!data) data.emplace();
        data->push_back(make<CodeValuePair>(key->ID, static_cast<int>(key->current)));
    }
    return data;
}

void PixKeyboard::playback(const std::vector<std::shared_ptr<CodeValuePair>>& record) {
    for (const auto& pair : record) {
        if (!pair) continue;
        // The state is written straight into the record, without press or release; the cast
        // reverses the one in record().
        if (auto key = getKey(pair->code)) key->current = static_cast<PixInputStatus>(pair->value);
    }
}
