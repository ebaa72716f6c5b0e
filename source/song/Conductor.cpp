/*
 * Holds the tempo as plain statics and derives the beat and step lengths from it. initStatics,
 * registered as a start-up step, sets them all; changeBPM moves bpm, crochet and stepCrochet
 * together; mapBPMChanges walks a chart's sections once to rebuild the change map and leaves the
 * current tempo alone. getStatic and setStatic reach the same fields by name as Dynamic values,
 * turning the map into an array of records and back.
 */
#include "Conductor.h"

#include "PixCallback.h"
#include "PixNumber.h"
#include "PixStartup.h"
#include "PixTrace.h"

int Conductor::bpm = 100;
double Conductor::crochet = 600.0;
double Conductor::stepCrochet = 150.0;
double Conductor::songPosition = 0;
double Conductor::lastSongPos = 0;
double Conductor::offset = 0;
int Conductor::safeFrames = 10;
double Conductor::safeZoneOffset = 166.66666666666666;
std::vector<BpmMapEntry> Conductor::bpmChangeMap;

Dynamic BpmMapEntry::toDynamic() const {
    return Dynamic::record({{"stepTime", stepTime}, {"songTime", songTime}, {"bpm", bpm}});
}

BpmMapEntry BpmMapEntry::fromDynamic(const Dynamic& record) {
    return BpmMapEntry{record.get("stepTime").asInt(), record.get("songTime").asFloat(),
                       record.get("bpm").asInt()};
}

// The order matters, since the lengths are computed from the fields set before them: at 100 bpm a
// beat is 60 / 100 * 1000 = 600 ms and a step 600 / 4 = 150 ms.
void Conductor::initStatics() {
    bpm = 100;
    crochet = (60.0 / bpm) * 1000;
    stepCrochet = crochet / 4;
    songPosition = 0;
    lastSongPos = 0;
    offset = 0;
    safeFrames = 10;
    safeZoneOffset = (safeFrames / 60.0) * 1000;
    bpmChangeMap = {};
}
PIX_STARTUP(PixStartup::GAME, 20, "Conductor", Conductor::initStatics, nullptr)

void Conductor::changeBPM(int newBpm) {
    bpm = newBpm;
    crochet = (60.0 / newBpm) * 1000;
    stepCrochet = crochet * 0.25;
}

void Conductor::mapBPMChanges(const Dynamic& song) {
    bpmChangeMap = std::vector<BpmMapEntry>();

    int curBPM = song.get("bpm").asInt();
    // totalSteps and totalPos are the step and the time at which the section being looked at
    // starts.
    int totalSteps = 0;
    double totalPos = 0;
    const Dynamic notes = song.get("notes");
    const size_t n = notes.size();
    for (size_t i = 0; i < n; ++i) {
        const Dynamic section = notes.at(i);
        if (section.get("changeBPM").asBool()) {
            const Dynamic* sectionBpm = section.find("bpm");
            // The comparison is made on floats, so a section at 100.5 counts as a change from 100.
            if (!sectionBpm || sectionBpm->isNull() || sectionBpm->asFloat() != static_cast<double>(curBPM)) {
                curBPM = sectionBpm ? sectionBpm->asInt() : 0;
                // Pushed before the section's own length is added, so the entry marks where the
                // section starts. In a 100 bpm chart of 16-step sections whose second one turns to
                // 150, the entry is {16, 2400, 150}, from 16 steps of 150 ms.
                bpmChangeMap.push_back(BpmMapEntry{totalSteps, totalPos, curBPM});
            }
        }
        const int deltaSteps = section.get("lengthInSteps").asInt();
        // Sections of a loaded chart may add up beyond any Int: the count wraps as Ints do.
        totalSteps = PixNumber::add(totalSteps, deltaSteps);
        // curBPM already holds this section's tempo: 16 steps at 150 bpm add 16 * 100 = 1600 ms.
        totalPos += (60.0 / curBPM) * 1000 * 0.25 * deltaSteps;
    }
    PIX_TRACE("new BPM map BUDDY " + getStatic("bpmChangeMap").toString());
}

namespace {
Dynamic mapToDynamic() {
    Dynamic::Array entries;
    entries.reserve(Conductor::bpmChangeMap.size());
    for (const auto& e : Conductor::bpmChangeMap) entries.push_back(e.toDynamic());
    return Dynamic(std::move(entries));
}

// Has to be kept in line by hand with the names getStatic answers.
const std::vector<std::string> kStaticNames = {"bpm",          "crochet",   "stepCrochet",  "songPosition",
                                               "lastSongPos",  "offset",    "safeFrames",   "safeZoneOffset",
                                               "bpmChangeMap", "changeBPM", "mapBPMChanges"};
}  // namespace

Dynamic Conductor::getStatic(std::string_view name) {
    if (name == "bpm") return bpm;
    if (name == "crochet") return crochet;
    if (name == "stepCrochet") return stepCrochet;
    if (name == "songPosition") return songPosition;
    if (name == "lastSongPos") return lastSongPos;
    if (name == "offset") return offset;
    if (name == "safeFrames") return safeFrames;
    if (name == "safeZoneOffset") return safeZoneOffset;
    if (name == "bpmChangeMap") return mapToDynamic();
    if (name == "changeBPM")
        return Dynamic::opaque(std::make_shared<PixCallback<void(int)>>(&Conductor::changeBPM));
    if (name == "mapBPMChanges")
        return Dynamic::opaque(
            std::make_shared<PixCallback<void(const Dynamic&)>>(&Conductor::mapBPMChanges));
    return nullptr;
}

bool Conductor::setStatic(std::string_view name, const Dynamic& value) {
    if (name == "bpmChangeMap") {
        if (!value.isArray()) return false;
        // Built aside and moved in whole, so the old map stays in place until the last record has
        // been read.
        std::vector<BpmMapEntry> map;
        for (size_t i = 0; i < value.size(); ++i) map.push_back(BpmMapEntry::fromDynamic(value.at(i)));
        bpmChangeMap = std::move(map);
        return true;
    }
    // From here on a number goes into its one field and nothing is recomputed: writing bpm this
    // way leaves crochet and stepCrochet as they were, unlike changeBPM.
    if (!value.isNumber()) return false;
    if (name == "bpm")
        bpm = value.asInt();
    else if (name == "safeFrames")
        safeFrames = value.asInt();
    else if (name == "crochet")
        crochet = value.asFloat();
    else if (name == "stepCrochet")
        stepCrochet = value.asFloat();
    else if (name == "songPosition")
        songPosition = value.asFloat();
    else if (name == "lastSongPos")
        lastSongPos = value.asFloat();
    else if (name == "offset")
        offset = value.asFloat();
    else if (name == "safeZoneOffset")
        safeZoneOffset = value.asFloat();
    else
        return false;
    return true;
}

std::vector<std::string> Conductor::staticNames() { return kStaticNames; }
