// The asset manifest reader as start-up loads a library: the manifest file
// named in Assets::libraryPaths read by Assets::loadLibrary, then every asset
// it lists looked up as the game looks assets up.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/Assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    const std::string file = fuzzsupport::workFolder() + "/manifest/fuzz.json";
    fuzzsupport::writeFile(file, fuzzsupport::text(data, size));
    windowkit::Assets::libraryPaths()["fuzz"] = file;
    fuzzsupport::readerErrorsOnly([&] {
        auto future = windowkit::Assets::loadLibrary("fuzz");
        if (future.isError()) {
            if (future.error().empty()) {
                std::fprintf(stderr, "fuzz: a library failed without a message\n");
                std::abort();
            }
            return;
        }
        auto library = windowkit::Assets::getLibrary("fuzz");
        if (!library) return;
        for (const auto& id : library->list()) {
            (void)library->typeOf(id);
            (void)library->getPath(id);
            (void)library->fontNameOf(id);
            (void)windowkit::Assets::exists("fuzz:" + id);
        }
    });
    windowkit::Assets::unloadLibrary("fuzz");
    return 0;
}
