// The chart reader as the menus and the play state call it: a chart asset
// read by Song::loadFromJson, then the sections and notes walked as the play
// state's note generation reads them.
#include "Song.h"

#include <cstddef>
#include <cstdint>

#include "Dynamic.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    static const fuzzsupport::AssetFolder assets({"assets/data/fuzz/fuzz.json"});
    assets.put("assets/data/fuzz/fuzz.json", fuzzsupport::text(data, size));
    fuzzsupport::readerErrorsOnly([] {
        Dynamic song = Song::loadFromJson("fuzz", std::string("fuzz"));
        // What a successful read promises its callers: a list of section
        // records, each with a list of three-number notes.
        Dynamic notes = song.get("notes");
        for (size_t s = 0; s < notes.size(); s++) {
            Dynamic section = notes.at(s);
            Dynamic sectionNotes = section.get("sectionNotes");
            for (size_t n = 0; n < sectionNotes.size(); n++) {
                Dynamic note = sectionNotes.at(n);
                (void)note.at(0).asFloat();
                (void)note.at(1).asInt();
                (void)note.at(2).asFloat();
            }
            (void)section.get("mustHitSection").asBool();
            (void)section.get("bpm").asFloat();
        }
        (void)song.get("bpm").asFloat();
        (void)song.get("speed").asFloat();
        (void)song.toJson();
    });
    return 0;
}
