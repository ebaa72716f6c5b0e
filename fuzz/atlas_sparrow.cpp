// The XML atlas of "SubTexture" elements as characters and stages load it:
// Paths::getSparrowAtlas over an image and its description asset.
#include <cstddef>
#include <cstdint>

#include "AtlasCheck.h"
#include "BitmapFrontEnd.h"
#include "FuzzSupport.h"
#include "Paths.h"
#include "PixAtlasFrames.h"
#include "PixG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    static const fuzzsupport::AssetFolder assets = [] {
        fuzzsupport::AssetFolder folder({"assets/images/fuzz.png", "assets/images/fuzz.xml"});
        fuzzsupport::writeSheet(folder.path("assets/images/fuzz.png"));
        return folder;
    }();
    assets.put("assets/images/fuzz.xml", fuzzsupport::text(data, size));
    fuzzsupport::readerErrorsOnly([] { fuzzsupport::useAtlas(Paths::getSparrowAtlas("fuzz")); });
    PixG::bitmap->reset();
    return 0;
}
