/*
 * Collects key events in a dynamic record, writes that record as JSON and reads it back, and
 * rebuilds frames and holds from it. recordKeys appends to the two event lists, SaveReplay copies
 * them into a new record for the file, and LoadFromJSON swaps in a parsed one. timeline merges
 * both lists by frame number, so it depends on the clocks written by the ReplayFrame form of
 * recordKeys and on an "offset" in the record. File problems raise PixError when saving, but are
 * traced when loading, where the loaded flag tells the outcome.
 */
#include "Replay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "PixCallback.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixTrace.h"
#include "displaykit/KitError.h"
#include "displaykit/storage/SafeFile.h"
#include "TextUtil.h"
#include "windowkit/TextFile.h"

namespace fs = std::filesystem;

std::string Replay::version = "1.0";

namespace {

Dynamic methodOf(const Replay& r, std::string (Replay::*method)(const Dynamic&, int)) {
    using Callback = PixCallback<std::string(const Dynamic&, int)>;
    // SaveReplay and LoadFromJSON are non-const members, while the field getters pass a const
    // replay, hence the cast.
    auto self = const_cast<Replay&>(r).sharedAs<Replay>();
    return Dynamic::opaque(std::make_shared<Callback>(Callback::bind(self, method)));
}
Dynamic methodOf(const Replay& r, void (Replay::*method)()) {
    auto self = const_cast<Replay&>(r).sharedAs<Replay>();
    return Dynamic::opaque(std::make_shared<PixCallback<void()>>(PixCallback<void()>::bind(self, method)));
}

}  // namespace

const PixClass& Replay::staticClass() {
    static const PixClass& cls =
        PixClass::define<Replay>("Replay")
            .field("path", &Replay::path)
            .field("replay", &Replay::replay)
            .custom(
                "SaveReplay", [](const Replay& r) { return methodOf(r, &Replay::SaveReplay); }, nullptr)
            .custom(
                "LoadFromJSON", [](const Replay& r) { return methodOf(r, &Replay::LoadFromJSON); }, nullptr)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(Replay)

namespace {

// Indexed by lane, so a position here is the lane number used by the arrays of ReplayFrame.
const char* const kDirections[] = {"left", "down", "up", "right"};
// The order in which one frame's events are recorded.
const int kRecordOrder[] = {2, 3, 1, 0};

long long nowMs() {
    // The system clock is used because the file name needs a time counted from 1970, not one
    // counted from some arbitrary start.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A replay file name is one plain name of the folder.
bool plainFileName(const std::string& name) {
    // "." and ".." hold no separator, so the loop below would let them through although they name
    // folders.
    if (name.empty() || name == "." || name == "..") return false;
    // Read as unsigned so that the bytes of non-ASCII letters, 128 and up, do not turn negative
    // and count as control characters.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
    return true;
}

Dynamic eventList(const Dynamic& record, const char* key) {
    // A list that is missing or of another type becomes an empty one, so a saved file has an array
    // under both keys.
    Dynamic list = record.get(key);
    return list.isArray() ? list : Dynamic::array();
}

}  // namespace

void Replay::init(const std::string& Path) {
    path = Path;
    // The defaults hold no "offset", so timeline gives nothing until one is set.
    replay = Dynamic::record({{"songName", "Tutorial"},
                              {"songDiff", 1},
                              {"keyPresses", Dynamic::array()},
                              {"keyReleases", Dynamic::array()},
                              {"replayGameVer", version},
                              {"timestamp", timestampNow()}});
}

std::string Replay::timestampNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own structure instead of one shared by the whole process.
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string Replay::fileNameFor(const std::string& song, long long ms) {
    std::string safe = song;
    // For example, the song "a/b" at 5 ms gives "replay-a_b-time5.velkReplay".
    for (char& c : safe) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 32 || u == 127) c = '_';
    }
    return "replay-" + safe + "-time" + std::to_string(ms) + ".velkReplay";
}

namespace {

// Appends one event per direction seen, in the recording order, each made by event.
template <class MakeEvent>
void appendEvents(Dynamic& record, const char* key, const std::array<bool, 4>& seen, MakeEvent&& event) {
    // The list is changed in place inside the record. When it is missing or not an array, a new
    // one is stored first and looked up again, so that the push reaches the stored list.
    Dynamic* list = record.find(key);
    if (!list || !list->isArray()) {
        record.set(key, Dynamic::array());
        list = record.find(key);
    }
    // With left and up both seen, up (lane 2) is appended before left (lane 0).
    for (int lane : kRecordOrder)
        if (seen[lane]) list->push(event(kDirections[lane]));
}

}  // namespace

void Replay::recordKeys(const std::array<bool, 4>& justPressed, const std::array<bool, 4>& justReleased,
                        double songPosition) {
    if (!replay.isRecord()) return;
    auto event = [&](const char* direction) {
        return Dynamic::record({{"key", direction}, {"time", songPosition}});
    };
    appendEvents(replay, "keyPresses", justPressed, event);
    appendEvents(replay, "keyReleases", justReleased, event);
}

void Replay::recordKeys(const ReplayFrame& frame) {
    // A record replaced by some other kind of value takes no events, and the frame is dropped.
    if (!replay.isRecord()) return;
    // Returns the event maker for one set of times, so presses and releases share the same layout
    // but take "at" from their own array.
    auto eventOf = [&](const std::array<double, 4>& at) {
        return [&](const char* direction) {
            Dynamic e = Dynamic::record({{"key", direction},
                                         {"time", frame.time},
                                         {"frame", frame.frame},
                                         {"window", frame.window},
                                         {"lastWindow", frame.lastWindow}});
            // appendEvents hands over only the direction's name, so its lane is found again here.
            // A time that is not finite is left out, which timedEvents reads back as NaN.
            for (int lane = 0; lane < 4; ++lane)
                if (std::string_view(direction) == kDirections[lane] && std::isfinite(at[lane]))
                    e.set("at", at[lane]);
            return e;
        };
    };
    appendEvents(replay, "keyPresses", frame.pressed, eventOf(frame.pressedAt));
    appendEvents(replay, "keyReleases", frame.released, eventOf(frame.releasedAt));
}

namespace {

// One event read for a timeline: its lane and its frame's clocks.
struct TimedEvent {
    int lane;
    ReplayFrame clock;
    // The song time the key was made at, NaN when the event does not say.
    double at = std::numeric_limits<double>::quiet_NaN();
};

// The events of one list with their frames' clocks, or nothing when one of
// them lacks them or a frame comes before the one of the event ahead of it.
std::optional<std::vector<TimedEvent>> timedEvents(const Dynamic& record, const char* key) {
    std::vector<TimedEvent> out;
    const Dynamic list = record.get(key);
    // A missing list counts as one without events, while a value of another type refuses the whole
    // record.
    if (list.isNull()) return out;
    if (!list.isArray()) return std::nullopt;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Dynamic event = list.at(i);
        if (!event.isRecord()) return std::nullopt;
        const Dynamic direction = event.get("key");
        // Stays -1 when "key" is not a string or names no direction, and the check below then
        // refuses the record.
        int lane = -1;
        for (int l = 0; l < 4; ++l)
            if (direction.isString() && direction.str() == kDirections[l]) lane = l;
        const Dynamic frame = event.get("frame"), time = event.get("time"), window = event.get("window"),
                      lastWindow = event.get("lastWindow");
        if (lane < 0 || !frame.isNumber() || !time.isNumber() || !window.isNumber() || !lastWindow.isNumber())
            return std::nullopt;
        const double number = frame.asFloat();
        // The range is tested before the cast because converting a double outside int's range is
        // undefined. The negated form also refuses NaN, and the floor test refuses fractions such
        // as 2.5.
        if (!(number >= 0 && number <= std::numeric_limits<int>::max()) || number != std::floor(number))
            return std::nullopt;
        TimedEvent e{lane, {}};
        // "at" is optional: without a number there the event is still accepted and its time stays
        // NaN.
        if (const Dynamic at = event.get("at"); at.isNumber()) e.at = at.asFloat();
        e.clock.frame = static_cast<int>(number);
        e.clock.time = time.asFloat();
        e.clock.window = window.asFloat();
        e.clock.lastWindow = lastWindow.asFloat();
        // The merge in timeline needs ascending frames. Equal numbers are fine, as several keys
        // can share a frame: 12, 12, 15 passes and 12, 11 is refused.
        if (!out.empty() && e.clock.frame < out.back().clock.frame) return std::nullopt;
        out.push_back(e);
    }
    return out;
}

}  // namespace

std::optional<ReplayTimeline> Replay::timeline() const {
    if (!replay.isRecord() || !replay.get("offset").isNumber()) return std::nullopt;
    // One unusable list refuses both, since holds built from presses or releases alone would be
    // wrong.
    const auto presses = timedEvents(replay, "keyPresses");
    const auto releases = timedEvents(replay, "keyReleases");
    if (!presses || !releases) return std::nullopt;

    ReplayTimeline timeline;
    // The window position at which each lane's current hold began, empty while the lane is up.
    std::array<std::optional<double>, 4> heldFrom;
    size_t p = 0, r = 0;
    while (p < presses->size() || r < releases->size()) {
        // The next frame is the lower number at the two read positions; a list that is used up
        // counts as the largest int, so the other one decides.
        const int number = std::min(p < presses->size() ? (*presses)[p].clock.frame : INT32_MAX,
                                    r < releases->size() ? (*releases)[r].clock.frame : INT32_MAX);
        // At least one list stands at this number. The press's clock is preferred, and the
        // release's is taken when no press belongs to the frame.
        ReplayFrame frame = p < presses->size() && (*presses)[p].clock.frame == number ? (*presses)[p].clock
                                                                                       : (*releases)[r].clock;
        // Takes all presses of the frame at once. Two presses of one lane set a single flag and
        // the later "at" wins, but frame.presses counts both.
        for (; p < presses->size() && (*presses)[p].clock.frame == number; ++p, ++frame.presses) {
            frame.pressed[(*presses)[p].lane] = true;
            frame.pressedAt[(*presses)[p].lane] = (*presses)[p].at;
        }
        for (; r < releases->size() && (*releases)[r].clock.frame == number; ++r, ++frame.releases) {
            frame.released[(*releases)[r].lane] = true;
            frame.releasedAt[(*releases)[r].lane] = (*releases)[r].at;
        }
        // A direction let go and pressed in one frame (two keys of one lane)
        // ends its hold before the next begins.
        for (int lane = 0; lane < 4; ++lane) {
            if (frame.released[lane] && heldFrom[lane]) {
                // The hold ends at the window of the frame before, the last one in which the key
                // was still down. Pressed at window 100 and released in a frame whose lastWindow
                // is 160, it becomes 100 to 160.
                timeline.holds[lane].push_back({*heldFrom[lane], frame.lastWindow});
                heldFrom[lane].reset();
            }
            // A further press of a lane already held does not move the start of its hold.
            if (frame.pressed[lane] && !heldFrom[lane]) heldFrom[lane] = frame.window;
        }
        timeline.frames.push_back(frame);
    }
    // Lanes still held after the last event keep the default end, infinity.
    for (int lane = 0; lane < 4; ++lane)
        if (heldFrom[lane]) timeline.holds[lane].push_back({*heldFrom[lane]});
    return timeline;
}

std::string Replay::SaveReplay(const Dynamic& chart, int songDiff) {
    const long long time = nowMs();
    // A string is used as it is, null becomes an empty name, and other values are turned into
    // text.
    const Dynamic songValue = chart.get("song");
    const std::string song = songValue.isString() ? songValue.str()
                             : songValue.isNull() ? ""
                                                  : songValue.toString();

    // A separate record is built, so the recording keeps its own "songName" and "songDiff". The
    // version and timestamp are those of the moment of saving. Only "songName" is lower-cased; the
    // file name keeps the song's case.
    Dynamic json = Dynamic::record({{"timestamp", timestampNow()},
                                    {"keyPresses", eventList(replay, "keyPresses")},
                                    {"keyReleases", eventList(replay, "keyReleases")},
                                    {"replayGameVer", version},
                                    {"songDiff", songDiff},
                                    {"songName", TextUtil::lowerCase(song)}});
    // The options the run was judged with, as the play state noted them.
    if (const Dynamic offset = replay.get("offset"); offset.isNumber()) json.set("offset", offset);
    if (const Dynamic downscroll = replay.get("downscroll"); downscroll.isBool())
        json.set("downscroll", downscroll);
    // Every time to the last bit, so a press on a rating's edge stays on its side.
    const std::string data = json.toExactJson();

    const std::string file = std::string(folder) + "/" + fileNameFor(song, time);
    std::error_code ec;
    // The error code form does not throw, so a folder that cannot be made shows up as a failed
    // write below.
    fs::create_directories(folder, ec);
    try {
        displaykit::SafeFile::write(file, data);
    } catch (const displaykit::KitError& e) {
        throw PixError("Could not write the replay file " + (fs::current_path(ec) / file).string() + ": " +
                       e.what());
    }
    return file;
}

void Replay::LoadFromJSON() {
    // Cleared first, so each way of failing leaves it false, even after an earlier load that
    // worked.
    loaded = false;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    const std::string file = (cwd / folder / path).string();
    PIX_TRACE("loading " + file + " replay...");
    try {
        // Tested before the file is opened, so a path such as "../x" is not read. The error is
        // thrown and caught within this method, like the others below.
        if (!plainFileName(path))
            throw PixError("the replay " + file + " is not a file of the replay folder");
        const std::optional<std::string> text = windowkit::TextFile::read(std::string(folder) + "/" + path);
        if (!text) throw PixError("cannot read the replay file " + file);
        Dynamic parsed;
        try {
            parsed = Dynamic::parseJson(*text);
        } catch (const PixJsonError& e) {
            throw PixError("the replay file " + file + " is not valid JSON: " + e.message());
        }
        if (!parsed.isRecord()) throw PixError("the replay file " + file + " does not hold a replay record");
        // Reached only after all the checks, so a failed load leaves the old record whole.
        replay = parsed;
        loaded = true;
    } catch (const PixError& e) {
        PIX_TRACE("failed!\n" + e.message());
    }
}

std::shared_ptr<Replay> Replay::LoadReplay(const std::string& path) {
    auto rep = make<Replay>(path);
    // Problems with the file do not stop the call: the replay comes back with its defaults, and
    // the caller can tell by loaded.
    rep->LoadFromJSON();
    const Dynamic presses = rep->replay.get("keyPresses");
    PIX_TRACE("basic replay data:\nSong Name: " + rep->replay.get("songName").toString() +
              "\nSong Diff: " + rep->replay.get("songDiff").toString() +
              "\nKeys Length: " + std::to_string(presses.isArray() ? presses.size() : 0));
    return rep;
}

Dynamic Replay::getStatic(std::string_view name) {
    if (name == "version") return version;
    if (name == "LoadReplay")
        return Dynamic::opaque(
            std::make_shared<PixCallback<std::shared_ptr<Replay>(const std::string&)>>(&Replay::LoadReplay));
    return nullptr;
}

bool Replay::setStatic(std::string_view name, const Dynamic& value) {
    // "LoadReplay" can be looked up but not replaced; "version" takes only a string, which later
    // inits and saves then write.
    if (name != "version" || !value.isString()) return false;
    version = value.str();
    return true;
}

std::vector<std::string> Replay::staticNames() { return {"version", "LoadReplay"}; }
