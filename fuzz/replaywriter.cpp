// The replay writer: whatever file the replay reader takes, saved again as the
// play state saves a run and read back, gives the same run: the same events
// in the same order, each on the same lane at the very same times, the same
// frames of its timeline and holds, and the options it was judged with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "Dynamic.h"
#include "FuzzSupport.h"
#include "Replay.h"

namespace {

const char* const kLanes[] = {"left", "down", "up", "right"};

int laneOf(const Dynamic& event) {
    const Dynamic key = event.get("key");
    for (int l = 0; l < 4; ++l)
        if (key.isString() && key.str() == kLanes[l]) return l;
    return -1;
}

// The same double, to the bit (NaN equal to NaN).
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// A number as the play state reads it: none when the value is not a number.
std::optional<double> number(const Dynamic& v) {
    return v.isNumber() ? std::optional<double>(v.asFloat()) : std::nullopt;
}

bool sameNumber(const Dynamic& a, const Dynamic& b) {
    const auto x = number(a), y = number(b);
    return x.has_value() == y.has_value() && (!x || same(*x, *y));
}

void fail(const char* what) {
    std::fprintf(stderr, "replaywriter: the run read back differs: %s\n", what);
    std::abort();
}

void compareLists(const Dynamic& a, const Dynamic& b) {
    const size_t n = a.isArray() ? a.size() : 0;
    if (n != (b.isArray() ? b.size() : 0)) fail("the number of events");
    for (size_t i = 0; i < n; ++i) {
        const Dynamic x = a.at(i), y = b.at(i);
        if (x.isRecord() != y.isRecord()) fail("an event's kind");
        if (laneOf(x) != laneOf(y)) fail("an event's lane");
        for (const char* field : {"time", "frame", "window", "lastWindow", "at"})
            if (!sameNumber(x.get(field), y.get(field))) fail(field);
    }
}

void compareTimelines(const std::optional<ReplayTimeline>& a, const std::optional<ReplayTimeline>& b) {
    if (a.has_value() != b.has_value()) fail("whether the run has its frames' clocks");
    if (!a) return;
    if (a->frames.size() != b->frames.size()) fail("the number of frames");
    for (size_t i = 0; i < a->frames.size(); ++i) {
        const ReplayFrame &x = a->frames[i], &y = b->frames[i];
        if (x.frame != y.frame || x.pressed != y.pressed || x.released != y.released || x.presses != y.presses ||
            x.releases != y.releases || !same(x.time, y.time) || !same(x.window, y.window) ||
            !same(x.lastWindow, y.lastWindow))
            fail("a frame");
        for (int l = 0; l < 4; ++l)
            if (!same(x.pressedAt[l], y.pressedAt[l]) || !same(x.releasedAt[l], y.releasedAt[l]))
                fail("a frame's key times");
    }
    for (int l = 0; l < 4; ++l) {
        if (a->holds[l].size() != b->holds[l].size()) fail("the number of holds");
        for (size_t i = 0; i < a->holds[l].size(); ++i)
            if (!same(a->holds[l][i].from, b->holds[l][i].from) || !same(a->holds[l][i].until, b->holds[l][i].until))
                fail("a hold");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    std::error_code ec;
    std::filesystem::remove_all(Replay::folder, ec);
    fuzzsupport::writeFile(std::string(Replay::folder) + "/fuzz.velkReplay", fuzzsupport::text(data, size));
    fuzzsupport::readerErrorsOnly([] {
        auto first = Replay::LoadReplay("fuzz.velkReplay");
        if (!first->loaded) return;
        std::filesystem::remove(std::string(Replay::folder) + "/fuzz.velkReplay");
        const std::string file = first->SaveReplay(Dynamic::record({{"song", "Fuzz"}}), 1);
        auto again = Replay::LoadReplay(std::filesystem::path(file).filename().string());
        if (!again->loaded) fail("the written file does not read");
        for (const char* list : {"keyPresses", "keyReleases"})
            compareLists(first->replay.get(list), again->replay.get(list));
        if (!sameNumber(first->replay.get("offset"), again->replay.get("offset"))) fail("offset");
        const Dynamic d1 = first->replay.get("downscroll"), d2 = again->replay.get("downscroll");
        if (d1.isBool() != d2.isBool() || (d1.isBool() && d1.asBool() != d2.asBool())) fail("downscroll");
        compareTimelines(first->timeline(), again->timeline());
    });
    return 0;
}
