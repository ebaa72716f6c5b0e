/*
 * Fills unset options in the bound save slot and offers that step for lookup by name.
 */
#include "VelkEngineData.h"

#include <memory>
#include <utility>

#include "PixCallback.h"
#include "PixG.h"
#include "PixSave.h"

void VelkEngineData::initSave() {
    if (!PixG::save || !PixG::save->data.isRecord()) return;
    // A reference, so that the defaults land in the slot itself and not in a copy.
    Dynamic& data = PixG::save->data;
    const std::pair<const char*, Dynamic> defaults[] = {
        {"newInput", true}, {"downscroll", false},   {"dfjk", false},        {"accuracyDisplay", true},
        {"offset", 0},      {"songPosition", false}, {"etternaMode", false},
    };
    for (const auto& [key, value] : defaults)
        if (data.get(key).isNull()) data.set(key, value);
}

Dynamic VelkEngineData::getStatic(std::string_view name) {
    if (name == "initSave")
        return Dynamic::opaque(std::make_shared<PixCallback<void()>>(&VelkEngineData::initSave));
    return nullptr;
}

// Must list the same names that getStatic answers to.
std::vector<std::string> VelkEngineData::staticNames() { return {"initSave"}; }
