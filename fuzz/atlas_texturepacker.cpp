// The other atlas readers of the graphic cache, over a graphic of their own:
// the first input byte picks the texture packer's JSON export, its generic
// XML export or the seven-lines-per-picture text; the rest is the description.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "AtlasCheck.h"
#include "BitmapFrontEnd.h"
#include "Dynamic.h"
#include "FuzzSupport.h"
#include "PixAtlasFrames.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "displaykit/bitmap/BitmapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    if (size == 0) return 0;
    const int format = data[0] % 3;
    const std::string description = fuzzsupport::text(data + 1, size - 1);
    fuzzsupport::readerErrorsOnly([&] {
        auto graphic =
            PixGraphic::fromBitmapData(std::make_shared<displaykit::BitmapData>(64, 32, true, 0xFF336699u));
        PixAtlasFrames::Ptr atlas;
        if (format == 0)
            atlas = PixAtlasFrames::fromTexturePackerJson(graphic, Dynamic(description));
        else if (format == 1)
            atlas = PixAtlasFrames::fromTexturePackerXml(graphic, description);
        else
            atlas = PixAtlasFrames::fromLibGdx(graphic, description);
        fuzzsupport::useAtlas(atlas);
    });
    PixG::bitmap->reset();
    return 0;
}
