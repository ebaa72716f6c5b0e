/*
 * Keeps the best scores in a table in memory and mirrors it into the bound save slot. Saving
 * builds a key from name and difficulty and hands only a better score to setScore, the one place
 * here that flushes the slot. Loading replaces the table with the slot's and puts unusable values
 * aside under a second key. Without a bound slot the table works in memory alone. setScore, load
 * and setStatic can replace the whole map, so no iterator or reference into it may be kept across
 * them.
 */
#include "Highscore.h"

#include <memory>
#include <utility>

#include "PixCallback.h"
#include "PixG.h"
#include "PixSave.h"
#include "PixStartup.h"
#include "PixTrace.h"
#include "PortalIO.h"
#include "displaykit/storage/SharedObject.h"

std::map<std::string, int> Highscore::songScores;

void Highscore::initStatics() { songScores.clear(); }
PIX_STARTUP(PixStartup::GAME, 30, "Highscore", Highscore::initStatics, nullptr)

namespace {

// The bound slot's data record, or null when no slot is bound.
Dynamic* slotData() {
    // The record check matters because callers get and set keys on the result directly.
    if (!PixG::save || !PixG::save->checkBinding() || !PixG::save->data.isRecord()) return nullptr;
    return &PixG::save->data;
}

// Names the store for trace messages only, with a general phrase when there is no shared object to
// ask.
std::string slotFile() {
    if (!PixG::save || !PixG::save->_sharedObject) return "the save slot";
    return PixG::save->_sharedObject->filePath();
}

// The scores of a saved table, and a record of its entries that are not scores.
struct ReadTable {
    std::map<std::string, int> scores;
    Dynamic rejected = Dynamic::record();
};

ReadTable readTable(const DynamicRecord& record) {
    ReadTable out;
    for (const auto& [key, value] : record.entries()) {
        // {"a": 10, "b": "x"} gives scores {a: 10} and rejected {b: "x"}.
        if (value.isNumber() || value.isNull())
            out.scores[key] = value.asInt();
        else
            out.rejected.set(key, value);
    }
    return out;
}

// Keeps a damaged value under the damaged key (once per distinct value).
void setAside(Dynamic& data, const Dynamic& value, const std::string& what) {
    Dynamic* aside = data.find(Highscore::damagedKey);
    if (!aside || aside->isNull()) {
        data.set(Highscore::damagedKey, Dynamic::array({value}));
    } else {
        // A lone value already under the key becomes the first element of a new array, so it is
        // not lost.
        if (!aside->isArray()) *aside = Dynamic::array({*aside});
        // Values are compared by their JSON text, so loading the same damaged slot at every start
        // does not grow the array.
        const std::string text = value.toJson();
        bool known = false;
        for (size_t i = 0; i < aside->size() && !known; ++i) known = aside->at(i).toJson() == text;
        if (!known) aside->push(value);
    }
    PIX_TRACE("Highscore: " + what + " in " + slotFile() + " cannot be read as scores; kept under \"" +
              Highscore::damagedKey + "\"");
}

}  // namespace

// A difficulty other than 0 or 2 leaves the name bare, so 1 and 3 share one key.
std::string Highscore::formatSong(const std::string& song, int diff) {
    std::string daSong = song;
    if (diff == 0)
        daSong += "-easy";
    else if (diff == 2)
        daSong += "-hard";
    return daSong;
}

int Highscore::getScore(const std::string& song, int diff) {
    const std::string key = formatSong(song, diff);
    // Asking for an unknown key is therefore a write. The score is looked up again afterwards
    // instead of returning 0, since setScore may have swapped in a table where the slot holds a
    // higher one.
    if (!songScores.contains(key)) setScore(key, 0);
    return songScores[key];
}

// Week 3 at difficulty 2 reads the key "week3-hard".
int Highscore::getWeekScore(int week, int diff) { return getScore("week" + std::to_string(week), diff); }

void Highscore::saveScore(const std::string& song, int score, int diff) {
    const std::string daSong = formatSong(song, diff);
    // Posting comes before the comparison, so a score below the best is posted too, under the song
    // name without a difficulty suffix.
    if (PortalIO::isLoggedIn) PortalIO::postScore(score, song);
    auto found = songScores.find(daSong);
    if (found == songScores.end() || found->second < score) setScore(daSong, score);
}

void Highscore::saveWeekScore(int week, int score, int diff) {
    const std::string daWeek = formatSong("week" + std::to_string(week), diff);
    // The portal is given "Week 3" where the table key starts with "week3".
    if (PortalIO::isLoggedIn) PortalIO::postScore(score, "Week " + std::to_string(week));
    auto found = songScores.find(daWeek);
    if (found == songScores.end() || found->second < score) setScore(daWeek, score);
}

Dynamic Highscore::tableRecord() {
    Dynamic record = Dynamic::record();
    for (const auto& [key, score] : songScores) record.set(key, score);
    return record;
}

void Highscore::setScore(const std::string& key, int score) {
    // The table is changed before the slot is looked for, so the score counts for this run even
    // when nothing can be stored.
    songScores[key] = score;
    Dynamic* data = slotData();
    if (!data) return;
    // Scores that the slot took from another copy of the game since the table
    // was read stay in it: the table written is the slot's view of them.
    const Dynamic held = data->get("songScores");
    // try_emplace adds only songs this table lacks; for a song in both, the value here stays.
    if (held.isRecord())
        for (const auto& [song, stored] : readTable(*held.recordPtr()).scores)
            songScores.try_emplace(song, stored);
    // This has to be requested before the flush, which is where the slot meets scores stored by
    // another copy.
    PixG::save->keepHigherNumbers("songScores");
    data->set("songScores", tableRecord());
    if (!PixG::save->flush()) {
        PIX_TRACE("Highscore: the scores could not be written to " + slotFile());
        return;
    }
    // The slot now holds what another copy of the game stored meanwhile too.
    const Dynamic written = data->get("songScores");
    if (written.isRecord()) songScores = readTable(*written.recordPtr()).scores;
}

void Highscore::load() {
    Dynamic* data = slotData();
    if (!data) return;
    // A score another copy of the game stored is never lowered by this one's.
    PixG::save->keepHigherNumbers("songScores");
    const Dynamic saved = data->get("songScores");
    // Nothing saved yet: the table stays as it is.
    if (saved.isNull()) return;
    if (!saved.isRecord()) {
        // Only the slot's data in memory changes here; load itself does not flush, so the value
        // reaches storage with a later flush.
        setAside(*data, saved.clone(), "the saved \"songScores\" value");
        return;
    }
    ReadTable table = readTable(*saved.recordPtr());
    // All rejected entries go aside together as one record, not one by one.
    if (table.rejected.size() > 0) setAside(*data, table.rejected, "some saved scores");
    songScores = std::move(table.scores);
}

namespace {
const std::vector<std::string> kStaticNames = {"songScores", "formatSong",    "getScore", "getWeekScore",
                                               "saveScore",  "saveWeekScore", "setScore", "load"};

// Signature is spelled out by the caller because it cannot be deduced from fn. A function pointer
// carries no default arguments, so a caller of the wrapped saveScore supplies all three.
template <class Signature, class F>
Dynamic callable(F fn) {
    return Dynamic::opaque(std::make_shared<PixCallback<Signature>>(fn));
}
}  // namespace

Dynamic Highscore::getStatic(std::string_view name) {
    // The record is built for this call; changing it does not change the table.
    if (name == "songScores") return tableRecord();
    if (name == "formatSong") return callable<std::string(const std::string&, int)>(&Highscore::formatSong);
    if (name == "getScore") return callable<int(const std::string&, int)>(&Highscore::getScore);
    if (name == "getWeekScore") return callable<int(int, int)>(&Highscore::getWeekScore);
    if (name == "saveScore") return callable<void(const std::string&, int, int)>(&Highscore::saveScore);
    if (name == "saveWeekScore") return callable<void(int, int, int)>(&Highscore::saveWeekScore);
    if (name == "setScore") return callable<void(const std::string&, int)>(&Highscore::setScore);
    if (name == "load") return callable<void()>(&Highscore::load);
    return nullptr;
}

// Replaces the table in memory only; the slot sees it at the next setScore. Entries that are not
// numbers are dropped without being put aside.
bool Highscore::setStatic(std::string_view name, const Dynamic& value) {
    if (name != "songScores" || !value.isRecord()) return false;
    songScores = readTable(*value.recordPtr()).scores;
    return true;
}

std::vector<std::string> Highscore::staticNames() { return kStaticNames; }
