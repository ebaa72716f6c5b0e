// The tile-map text reader: comma-separated rows loaded by loadMapFromCSV.
// The first input byte picks the auto-tiling mode and the starting index; the
// rest is the map text.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "FuzzTilemap.h"
#include "PixMake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    if (size == 0) return 0;
    const auto mode = static_cast<PixTilemapAutoTiling>(data[0] % 4);
    const int startingIndex = (data[0] >> 2) % 4;
    const std::string csv = fuzzsupport::text(data + 1, size - 1);
    auto map = make<fuzzsupport::FuzzTilemap>();
    if (fuzzsupport::readerErrorsOnly([&] { map->loadMapFromCSV(csv, nullptr, 0, 0, mode, startingIndex); }))
        fuzzsupport::readerErrorsOnly([&] { map->walk(); });
    map->destroy();
    return 0;
}
