// The song clock and tempo of the game, as statics: the current song position
// in ms, the tempo with the lengths of a beat (crochet) and a step (a quarter
// beat), the hit window, and the tempo changes of the current chart. The state
// that drives the clock writes songPosition; beat-aware states, notes and the
// play state read it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Dynamic.h"

// One tempo change: from stepTime steps (songTime ms) into the song on, the
// tempo is bpm.
struct BpmMapEntry {
    int stepTime = 0;
    double songTime = 0;
    int bpm = 0;

    // The record {stepTime, songTime, bpm}, as the map prints and is read by name.
    Dynamic toDynamic() const;
    // From such a record; a missing key reads as 0.
    static BpmMapEntry fromDynamic(const Dynamic& record);
    bool operator==(const BpmMapEntry&) const = default;
};

class Conductor {
public:
    Conductor() = delete;

    static int bpm;
    static double crochet;      // ms per beat
    static double stepCrochet;  // ms per step
    static double songPosition;
    static double lastSongPos;
    static double offset;
    static int safeFrames;
    // The hit window in ms: 10 frames at 60 frames per second, set once at
    // start-up (a later change of safeFrames does not move it).
    static double safeZoneOffset;
    // The tempo changes of the current chart in chart order; the chart's
    // starting tempo is never an entry.
    static std::vector<BpmMapEntry> bpmChangeMap;

    static void changeBPM(int newBpm);
    // Rebuilds bpmChangeMap from a chart's song object: one entry for each
    // section with "changeBPM" whose "bpm" differs from the tempo in force.
    static void mapBPMChanges(const Dynamic& song);

    // The class's static lookup. getStatic gives a field's value (the map as
    // an array of records) or, for "changeBPM" and "mapBPMChanges", an opaque
    // PixCallback<void(int)> / PixCallback<void(const Dynamic&)>; null for an
    // unknown name. setStatic writes a field from a value of its kind and
    // answers whether it did.
    static Dynamic getStatic(std::string_view name);
    static bool setStatic(std::string_view name, const Dynamic& value);
    static std::vector<std::string> staticNames();

    // Puts every static at its start-up value.
    static void initStatics();
};
