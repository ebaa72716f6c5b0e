// The image tile-map reader: an image asset turned into the map text by
// PixStringUtil::imageToCSV (one cell per pixel) and loaded by
// loadMapFromGraphic, with the tile map's usual queries after it.
#include <cstddef>
#include <cstdint>

#include "BitmapFrontEnd.h"
#include "FuzzSupport.h"
#include "FuzzTilemap.h"
#include "PixG.h"
#include "PixMake.h"
#include "displaykit/display/Assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    static const fuzzsupport::AssetFolder assets({"assets/images/map.png"});
    assets.put("assets/images/map.png", fuzzsupport::text(data, size));
    auto map = make<fuzzsupport::FuzzTilemap>();
    if (fuzzsupport::readerErrorsOnly([&] { map->loadMapFromGraphic("assets/images/map.png"); }))
        fuzzsupport::readerErrorsOnly([&] { map->walk(); });
    map->destroy();
    PixG::bitmap->reset();
    // The kit keeps decoded images by id: forget this one so the next input is decoded.
    displaykit::Assets::cache.clear();
    return 0;
}
