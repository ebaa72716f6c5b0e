// The PNG decoder of the platform layer as every image asset reaches it: the
// bytes decoded straight and premultiplied, the check of the file's chunks,
// and an image asset decoded into a bitmap through the graphic cache.
#include <cstddef>
#include <cstdint>

#include "BitmapFrontEnd.h"
#include "FuzzSupport.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"
#include "windowkit/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    static const fuzzsupport::AssetFolder assets({"assets/images/fuzz.png"});
    assets.put("assets/images/fuzz.png", fuzzsupport::text(data, size));
    fuzzsupport::readerErrorsOnly([&] {
        windowkit::Image image = windowkit::Image::decodePNG(data, size, "fuzz.png");
        (void)image.pixels.size();
    });
    fuzzsupport::readerErrorsOnly([&] {
        int width = 0, height = 0;
        auto pixels = windowkit::Image::decodePNGPremultiplied(data, size, "fuzz.png", width, height);
        (void)pixels;
    });
    fuzzsupport::readerErrorsOnly([&] {
        int width = 0, height = 0;
        windowkit::Image::readPNGSize(data, size, "fuzz.png", width, height);
    });
    fuzzsupport::readerErrorsOnly([] {
        auto graphic = PixG::bitmap->add(std::string("assets/images/fuzz.png"));
        if (graphic && graphic->bitmap) (void)graphic->bitmap->getPixel32(0, 0);
    });
    PixG::bitmap->reset();
    // The kit keeps decoded images by id: forget this one so the next input is decoded.
    displaykit::Assets::cache.clear();
    return 0;
}
