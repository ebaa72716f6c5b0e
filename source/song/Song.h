// The chart of one song on one difficulty, and the two readers every menu, the
// play state, the replay loader and the chart editor load charts through.
//
// A chart file is JSON whose root key "song" holds the song object:
//   "song" (name), "notes" (the sections), "bpm", "needsVoices", "speed",
//   "player1", "player2", "validScore"
// and each section (see Section.h) holds "sectionNotes", a list of note
// triples [strumTime ms, noteData 0-7, sustainLength ms].
// Loaded charts are handed around as the parsed Dynamic record itself (keys no
// reader names are kept, so the editor writes them back); `Song` is the typed
// record that fixes the schema and its defaults.
#pragma once
#include <optional>
#include <string>

#include "Dynamic.h"
#include "PixReflectable.h"

class Song : public PixReflectable {
    PIX_CLASS(Song)
public:
    std::string song;
    Dynamic notes;  // array of sections
    int bpm = 0;
    bool needsVoices = true;
    double speed = 1.0;
    std::string player1 = "hero";
    std::string player2 = "rival";

    void init(const std::string& song, const Dynamic& notes, int bpm = 0);

    // Reads the chart "data/<folder>/<jsonInput>.json" (both lower-cased; no
    // folder counts as "") through the asset path rules and returns its song
    // object. Text after the last "}" is ignored. A missing or damaged chart
    // throws PixError naming the asset.
    static Dynamic loadFromJson(const std::string& jsonInput, const std::optional<std::string>& folder = {});
    // The asset id of the chart file loadFromJson read the song object from
    // (the same object, changed or not); "" for one it did not read (parsed
    // from text, made in place, or a copy).
    static std::string fileOf(const Dynamic& song);
    // Parses chart text and returns the object under "song" with "validScore"
    // set to true. Throws PixError (PixJsonError for text that is not JSON)
    // when no reader could use it: no "song" object, a song tempo below 1 bpm,
    // "notes" not a list, a section that is not an object or whose
    // "sectionNotes" is not a list, a note that is not three numbers. A section
    // that changes to no tempo or to one below 1 bpm keeps the tempo in force
    // (its "bpm" is set to it, with a trace naming the section).
    static Dynamic parseJSONshit(const std::string& rawJson);
};
