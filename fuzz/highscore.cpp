// The high-score table read back from the save slot as the title state loads
// it (Highscore::load), then read and updated as the menus and the play state
// do, each update written to the slot. None of it may throw.
#include "Highscore.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSave.h"
#include "displaykit/storage/SharedObject.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    const std::string folder = displaykit::SharedObject::storageFolder() + "/corvo17";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fuzzsupport::writeFile(folder + "/quaverly.json", fuzzsupport::text(data, size));

    if (!PixG::save) PixG::save = make<PixSave>();
    Highscore::songScores.clear();
    {
        PixG::save->bind("quaverly", std::string("corvo17"));
        Highscore::load();
        for (const auto& [key, score] : Highscore::songScores) (void)(key.size() + score);
        (void)Highscore::getScore("tutorial", 1);
        (void)Highscore::getWeekScore(1, 2);
        Highscore::saveScore("tutorial", 123456, 1);
        Highscore::saveWeekScore(1, 654321, 2);
    }
    PixG::save->destroy();
    displaykit::SharedObject::resetRegistry();
    return 0;
}
