// The replay reader as the replay menu calls it: a file of the replay folder
// loaded by Replay::LoadReplay, then its presses and releases read as the play
// state reads them back, by their times and as the frames of its timeline.
#include "Replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Dynamic.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    fuzzsupport::writeFile(std::string(Replay::folder) + "/fuzz.velkReplay", fuzzsupport::text(data, size));
    fuzzsupport::readerErrorsOnly([] {
        auto replay = Replay::LoadReplay("fuzz.velkReplay");
        for (const char* list : {"keyPresses", "keyReleases"}) {
            Dynamic events = replay->replay.get(list);
            for (size_t i = 0; i < events.size(); i++) {
                Dynamic event = events.at(i);
                (void)event.get("key").toString();
                (void)event.get("time").asFloat();
            }
        }
        if (const auto timeline = replay->timeline()) {
            size_t presses = 0;
            for (const ReplayFrame& frame : timeline->frames) presses += size_t(frame.presses);
            // Every press is in one frame.
            if (presses != replay->replay.get("keyPresses").size()) std::abort();
        }
        (void)replay->replay.get("songName").toString();
        (void)replay->replay.get("songDiff").asInt();
    });
    return 0;
}
