// The game's options in the save slot: fills in the default of every option key
// that was never written. The options themselves are read where they are used,
// straight from the slot's data ("downscroll", "offset", ...).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Dynamic.h"

class VelkEngineData {
public:
    VelkEngineData() = delete;

    // Writes the default of each option key whose value in the bound slot is
    // null, in the order "newInput", "downscroll", "dfjk", "accuracyDisplay",
    // "offset", "songPosition", "etternaMode". A key holding any value (false
    // and 0 included) is left alone. Does not flush. With no slot bound there
    // is nothing to fill.
    static void initSave();

    // The class's static lookup: "initSave" as an opaque PixCallback<void()>,
    // null for any other name.
    static Dynamic getStatic(std::string_view name);
    static std::vector<std::string> staticNames();
};
