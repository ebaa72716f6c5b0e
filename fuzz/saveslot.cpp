// The save slot's stored record as the title state reads it: the file of the
// local shared object bound by PixG::save, the option defaults filled in, the
// week flags and options read, and the slot written back. A file the slot
// cannot use must be set aside whole, never overwritten, and nothing here may
// throw: the title state does not expect it to. Past a NUL byte, the input is
// what another copy of the game wrote to the file meanwhile: this copy's flush
// puts its own changes (an option, a score) into it, and they must be there.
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
    const std::string whole = fuzzsupport::text(data, size);
    const size_t split = whole.find('\0');
    const std::string input = whole.substr(0, split);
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
        // What the slot could not read is kept as it was.
        if (fs::exists(file + ".damaged", ec) && readAll(file + ".damaged") != input) {
            std::fprintf(stderr, "fuzz: the damaged save was not kept whole\n");
            std::abort();
        }
        if (split != std::string::npos && !fs::exists(file + ".damaged", ec)) {
            const std::string other = whole.substr(split + 1);
            fuzzsupport::writeFile(file, other);
            PixG::save->keepHigherNumbers("songScores");
            record.set("downscroll", true);
            Dynamic scores = record.get("songScores");
            if (!scores.isRecord()) scores = Dynamic::record({});
            scores.set("Zesty", 7);
            record.set("songScores", scores);
            if (PixG::save->flush()) {
                Dynamic written;
                if (!fuzzsupport::readerErrorsOnly([&] { written = Dynamic::parseJson(readAll(file)); })) {
                    std::fprintf(stderr, "fuzz: a merged save does not read back\n");
                    std::abort();
                }
                const Dynamic score = written.get("songScores").get("Zesty");
                if (written.get("downscroll") != Dynamic(true) || !score.isNumber() || score.asFloat() < 7) {
                    std::fprintf(stderr, "fuzz: a flush lost this copy's own changes: %s\n",
                                 written.toJson().c_str());
                    std::abort();
                }
            }
            // What the other copy wrote and this one could not read is kept as it was.
            if (fs::exists(file + ".damaged", ec) && readAll(file + ".damaged") != other) {
                std::fprintf(stderr, "fuzz: another copy's damaged save was not kept whole\n");
                std::abort();
            }
        }
    }
    PixG::save->destroy();
    displaykit::SharedObject::resetRegistry();
    return 0;
}
