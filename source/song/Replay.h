// A replay: the player's presses and releases of the four directions during one
// song, each with the song time, so the song can be played again from the same
// input. The play state records into one while the player plays and writes it
// to a file in the replay folder when the song ends; the replay menu reads the
// folder's files back with LoadReplay.
//
// A replay file is its record as compact JSON (every number in the shortest
// text that reads back as the same double), written in the key order
// "timestamp", "keyPresses", "keyReleases", "replayGameVer", "songDiff",
// "songName", then "offset" and "downscroll" when the record holds them, under
// "assets/replays/replay-<song>-time<ms since 1970>.velkReplay" relative to the
// working directory.
//
// A run recorded with its frames' clocks (recordKeys with a ReplayFrame) can
// be judged again exactly as it was played: every event then carries, beside
// "key" and "time", the play state's "frame" number it was seen in, "window"
// (the song position at which that frame took the notes' hit windows) and
// "lastWindow" (the same of the frame before), and "at" when the song time the
// key was made at is known (the frame's "time" less the time between the key's
// event and the frame), and the record keeps the options
// the judging depended on: "offset" (added to every note's time) and
// "downscroll" (where the notes pass). timeline() gives these back.
#pragma once
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Dynamic.h"
#include "PixReflectable.h"

// The recorded data, a dynamic record: "songName" (String), "songDiff" (Int:
// 0 easy, 1 normal, 2 hard), "keyPresses" and "keyReleases" (arrays of
// ReplayKeyEvent in the order recorded), "replayGameVer" (String) and
// "timestamp" (the local time as "%Y-%m-%d %H:%M:%S"). Records read from a file
// are used as parsed; a missing key reads as null.
using ReplayRecord = Dynamic;
// One press or release: {"key": "left" | "down" | "up" | "right", "time": the
// song position in ms of the frame it was seen in}, and in a run recorded with
// its clocks "frame", "window" and "lastWindow" (see above).
using ReplayKeyEvent = Dynamic;

// One frame of the play state in which keys were pressed or released: its
// number (the play state's updates, from 1), the song position it judged
// presses at, the position it took the notes' hit windows at and the one the
// frame before took them at, and the directions pressed and released in it,
// by lane (0 left, 1 down, 2 up, 3 right).
struct ReplayFrame {
    int frame = 0;
    double time = 0;
    double window = 0;
    double lastWindow = 0;
    std::array<bool, 4> pressed{};
    std::array<bool, 4> released{};
    // How many events of "keyPresses" and of "keyReleases" the frame holds.
    int presses = 0;
    int releases = 0;
    // The song time each lane's press and release was made at (its key
    // event's time on the song clock), NaN when unknown: the frame's time.
    std::array<double, 4> pressedAt = nanLanes();
    std::array<double, 4> releasedAt = nanLanes();
    static constexpr std::array<double, 4> nanLanes() {
        constexpr double n = std::numeric_limits<double>::quiet_NaN();
        return {n, n, n, n};
    }
};

// One direction held: the hit-window positions of the frame that pressed it
// and of the last frame that held it (infinity when never let go).
struct ReplayHold {
    double from = 0;
    double until = std::numeric_limits<double>::infinity();
};

// A recorded run as its frames: those with events, in order, and every hold of
// each lane, in order.
struct ReplayTimeline {
    std::vector<ReplayFrame> frames;
    std::array<std::vector<ReplayHold>, 4> holds;
};

class Replay : public PixReflectable {
    PIX_CLASS(Replay)
public:
    // The file name inside the replay folder ("na" while recording).
    std::string path;
    ReplayRecord replay;
    // Whether the last LoadFromJSON took the file's record (false while replay
    // holds the defaults because the file could not be used).
    bool loaded = false;

    // The format version written into every file.
    static std::string version;
    // The replay folder, relative to the working directory.
    static constexpr const char* folder = "assets/replays";

    // path = Path; replay = a new record: "songName" "Tutorial", "songDiff" 1,
    // empty press and release lists, "replayGameVer" version and "timestamp"
    // now.
    void init(const std::string& Path);

    // Writes the recording to a new file named after the "song" of the chart
    // being played (the play state passes its SONG and storyDifficulty) at the
    // current time, with the song lower-cased and the difficulty in the record
    // as "songName" and "songDiff". Characters
    // a file name cannot hold ("/", "\\", control characters) are written as
    // "_", so the file stays inside the folder. The text goes to a temporary
    // file renamed into place; the folder is made when missing. Returns the
    // file's path; throws PixError naming the file when it cannot be written.
    std::string SaveReplay(const Dynamic& chart, int songDiff);

    // Replaces replay with the record of the file path in the replay folder.
    // A file that is missing, unreadable, not JSON or not a JSON object, or a
    // path that is not a plain file name of the folder, leaves replay as it
    // was and traces "failed!\n" with a message naming the file.
    void LoadFromJSON();

    // A Replay for path with the file's record loaded (the defaults when it
    // cannot be loaded).
    static std::shared_ptr<Replay> LoadReplay(const std::string& path);

    // Records one frame of the play state's input: for each direction just
    // pressed this frame, in the order up, right, down, left, a press event at
    // songPosition, then likewise the releases. Both arrays are indexed by lane
    // (0 left, 1 down, 2 up, 3 right).
    void recordKeys(const std::array<bool, 4>& justPressed, const std::array<bool, 4>& justReleased,
                    double songPosition);
    // The same for a frame with its clocks: each event also gets the frame's
    // "frame", "window" and "lastWindow".
    void recordKeys(const ReplayFrame& frame);

    // The record's events as frames, when the record holds the options it was
    // judged with ("offset" at least) and every event its frame's clocks (a
    // known "key", and numbers for "time", "frame", "window" and "lastWindow",
    // frames never going back within a list); nothing for a record of an
    // earlier form (or a damaged one), which is played back by the times alone.
    std::optional<ReplayTimeline> timeline() const;

    // The file name for a song saved at ms since 1970 ("replay-" + the song
    // with unsafe characters made "_" + "-time" + ms + ".velkReplay").
    static std::string fileNameFor(const std::string& song, long long ms);
    // The current local time as "%Y-%m-%d %H:%M:%S".
    static std::string timestampNow();

    // The class's static lookup: "version" and "LoadReplay" (an opaque
    // PixCallback<std::shared_ptr<Replay>(const std::string&)>); null for any
    // other name. The field lookup also answers "SaveReplay" and "LoadFromJSON"
    // with callbacks bound to the replay.
    static Dynamic getStatic(std::string_view name);
    static bool setStatic(std::string_view name, const Dynamic& value);
    static std::vector<std::string> staticNames();
};
