#include "Song.h"

#include <memory>
#include <utility>
#include <vector>

#include "Paths.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixTrace.h"
#include "displaykit/KitError.h"
#include "windowkit/Assets.h"
#include "TextUtil.h"

const PixClass& Song::staticClass() {
    static const PixClass& cls = PixClass::define<Song>("Song")
                                     .field("song", &Song::song)
                                     .field("notes", &Song::notes)
                                     .field("bpm", &Song::bpm)
                                     .field("needsVoices", &Song::needsVoices)
                                     .field("speed", &Song::speed)
                                     .field("player1", &Song::player1)
                                     .field("player2", &Song::player2)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(Song)

void Song::init(const std::string& Song_, const Dynamic& Notes, int Bpm) {
    song = Song_;
    notes = Notes;
    bpm = Bpm;
    needsVoices = true;
    speed = 1.0;
    player1 = "hero";
    player2 = "rival";
}

namespace {

// What no reader can use is refused: "notes" that is not a list, a section
// that is not an object or whose "sectionNotes" is there but not a list, a
// note that is not three numbers, a song without a tempo of at least 1. A
// section without "sectionNotes" (or with null there) holds no notes: it is
// given an empty list, so every reader and the editor find one. Any noteData
// is read as lane = noteData mod 4 (the owner flips above 3), so it is not
// refused either.
void checkChart(const Dynamic& song) {
    if (song.get("bpm").asInt() < 1)
        throw PixError("the chart's \"bpm\" is not a tempo of at least 1: " + song.get("bpm").toString());
    const Dynamic notes = song.get("notes");
    if (!notes.isArray()) throw PixError("the chart's \"notes\" is not a list of sections");
    for (size_t i = 0; i < notes.size(); ++i) {
        const Dynamic section = notes.at(i);
        const std::string where = "section " + std::to_string(i);
        if (!section.isRecord()) throw PixError(where + " is not an object");
        const Dynamic sectionNotes = section.get("sectionNotes");
        if (sectionNotes.isNull()) {
            section.recordPtr()->set("sectionNotes", Dynamic::array());
            continue;
        }
        if (!sectionNotes.isArray()) throw PixError(where + ": \"sectionNotes\" is not a list of notes");
        for (size_t j = 0; j < sectionNotes.size(); ++j) {
            const Dynamic note = sectionNotes.at(j);
            bool triple = note.isArray() && note.size() >= 3 && note.at(0).isNumber() &&
                          note.at(1).isNumber() && note.at(2).isNumber();
            if (!triple)
                throw PixError(where + ", note " + std::to_string(j) +
                               " is not [strumTime, noteData, sustainLength]: " + note.toJson());
        }
    }
}

// A section that changes to no tempo, or to one below 1 bpm, would stop the
// song clock: it keeps the tempo in force instead (its "bpm" becomes that
// tempo, so every reader sees no change there).
void keepPlayableTempos(Dynamic& song) {
    Dynamic notes = song.get("notes");
    int current = song.get("bpm").asInt();
    for (size_t i = 0; i < notes.size(); ++i) {
        Dynamic& section = notes[i];
        if (!section.get("changeBPM").asBool()) continue;
        const Dynamic bpm = section.get("bpm");
        if (!bpm.isNumber() || bpm.asFloat() < 1) {
            PIX_TRACE("section " + std::to_string(i) + " changes to the tempo " + bpm.toString() +
                      ", which cannot be played; it keeps " + std::to_string(current) + " bpm");
            section.set("bpm", current);
            continue;
        }
        current = bpm.asInt();
    }
}

// The chart file of each song object loadFromJson made, by the object's
// record; a record that is gone drops out at the next read.
std::vector<std::pair<std::weak_ptr<DynamicRecord>, std::string>>& chartFiles() {
    static auto* files = new std::vector<std::pair<std::weak_ptr<DynamicRecord>, std::string>>();
    return *files;
}

void rememberChartFile(const Dynamic& song, const std::string& id) {
    auto& files = chartFiles();
    std::erase_if(files, [](const auto& entry) { return entry.first.expired(); });
    files.emplace_back(song.recordPtr(), id);
}

}  // namespace

std::string Song::fileOf(const Dynamic& song) {
    const auto record = song.recordPtr();
    if (!record) return "";
    for (const auto& [file, id] : chartFiles())
        if (file.lock() == record) return id;
    return "";
}

Dynamic Song::loadFromJson(const std::string& jsonInput, const std::optional<std::string>& folder) {
    const std::string key = "data/" + TextUtil::lowerCase(folder.value_or("")) + "/" + TextUtil::lowerCase(jsonInput) + ".json";
    const std::string id = Paths::getPath(key, "TEXT");
    std::string rawJson;
    try {
        rawJson = windowkit::Assets::getText(id);
    } catch (const displaykit::KitError& e) {
        throw PixError("Chart \"" + id + "\" could not be read: " + e.what());
    }
    rawJson = TextUtil::trim(rawJson);
    // Whatever follows the last closing brace (a NUL byte, a stray character) is cut away.
    const size_t lastBrace = rawJson.rfind('}');
    if (lastBrace == std::string::npos)
        throw PixError("Chart \"" + id + "\" is not a chart: it holds no \"}\"");
    rawJson.resize(lastBrace + 1);
    try {
        Dynamic song = parseJSONshit(rawJson);
        rememberChartFile(song, id);
        return song;
    } catch (const PixJsonError& e) {
        throw PixJsonError("Chart \"" + id + "\" is not valid JSON: " + e.message());
    } catch (const PixError& e) {
        throw PixError("Chart \"" + id + "\" is damaged: " + e.message());
    }
}

Dynamic Song::parseJSONshit(const std::string& rawJson) {
    Dynamic root = Dynamic::parseJson(rawJson);
    Dynamic song = root.get("song");
    if (!song.isRecord()) throw PixError("the chart has no \"song\" object");
    song.set("validScore", true);
    checkChart(song);
    keepPlayableTempos(song);
    return song;
}
