// The save slot's stored record as the title state reads it: the file of the
// local shared object bound by PixG::save, the option defaults filled in, the
// week flags and options read, and the slot written back. A file the slot
// cannot use must be set aside whole, never overwritten, and nothing here may
// throw: the title state does not expect it to.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzSupport.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSave.h"
#include "VelkEngineData.h"
#include "displaykit/storage/SharedObject.h"

namespace fs = std::filesystem;

namespace {
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    const std::string folder = displaykit::SharedObject::storageFolder() + "/corvo17";
    const std::string file = folder + "/quaverly.json";
    std::error_code ec;
    fs::remove_all(folder, ec);
    const std::string input = fuzzsupport::text(data, size);
    fuzzsupport::writeFile(file, input);

    if (!PixG::save) PixG::save = make<PixSave>();
    {
        if (!PixG::save->bind("quaverly", std::string("corvo17"))) {
            std::fprintf(stderr, "fuzz: the game's own slot name was refused\n");
            std::abort();
        }
        VelkEngineData::initSave();
        Dynamic& record = PixG::save->data;
        for (const char* key : {"weekUnlocked", "newInput", "downscroll", "dfjk", "accuracyDisplay", "offset",
                                "songPosition", "etternaMode"})
            (void)record.get(key).asBool();
        (void)record.get("offset").asFloat();
        PixG::save->flush();
    }
    // What the slot could not read is kept as it was.
    if (fs::exists(file + ".damaged", ec) && readAll(file + ".damaged") != input) {
        std::fprintf(stderr, "fuzz: the damaged save was not kept whole\n");
        std::abort();
    }
    PixG::save->destroy();
    displaykit::SharedObject::resetRegistry();
    return 0;
}
