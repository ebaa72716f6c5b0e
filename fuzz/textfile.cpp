// The text-file helpers: the title's intro text read as pairs split at "--"
// (TitleState::getIntroTextShit), and a list file read as trimmed lines
// (TextUtil::textFileLines), as the free-play song list and the dialogue
// files are read. The same input feeds both.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Paths.h"
#include "PixMake.h"
#include "TextUtil.h"
#include "TitleState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    static const fuzzsupport::AssetFolder assets(
        {"assets/data/introText.txt", "assets/data/freeplaySonglist.txt"});
    const std::string text = fuzzsupport::text(data, size);
    assets.put("assets/data/introText.txt", text);
    assets.put("assets/data/freeplaySonglist.txt", text);
    static const auto title = make<TitleState>();
    fuzzsupport::readerErrorsOnly([] {
        for (const auto& pair : title->getIntroTextShit())
            for (const auto& part : pair) (void)part.size();
    });
    fuzzsupport::readerErrorsOnly([] {
        for (const auto& line : TextUtil::textFileLines(Paths::txt("freeplaySonglist"))) (void)line.size();
    });
    return 0;
}
