/*
 * Lists the files of the replay folder as menu rows and starts the play state on the chosen one.
 * create labels each file once, while changeSelection and playReplay read the file again, so the
 * details and the playback follow the disk and not the first listing. isPlayable is the common
 * gate for labelling and playing. Rows and actualNames share their indices, and curSelected points
 * into both; an empty folder is the exception, with a placeholder row that has no name behind it.
 */
#include "LoadReplayState.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "Controls.h"
#include "Highscore.h"
#include "LetterText.h"
#include "LoadingState.h"
#include "OptionsMenu.h"
#include "Paths.h"
#include "PixAxes.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTrace.h"
#include "PlayState.h"
#include "Replay.h"
#include "Song.h"
#include "SoundFrontEnd.h"
#include "displaykit/display/Assets.h"
#include "displaykit/storage/SafeFile.h"
#include "TextUtil.h"

namespace fs = std::filesystem;

const PixClass& LoadReplayState::staticClass() {
    static const PixClass& cls = PixClass::define<LoadReplayState>("LoadReplayState")
                                     .extends<BeatState>()
                                     .field("curSelected", &LoadReplayState::curSelected)
                                     .field("controlsStrings", &LoadReplayState::controlsStrings)
                                     .field("actualNames", &LoadReplayState::actualNames)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(LoadReplayState)

namespace {

// The name becomes part of the chart's path in isPlayable, so slashes, dots and spaces are
// refused. Capitals are refused too: "silk-ribbons" passes, "Silk-Ribbons" does not.
bool plainSongName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// The difficulty as a whole number (a missing one is normal), none for anything else.
std::optional<int> wholeDifficulty(const Dynamic& songDiff) {
    if (songDiff.isNull()) return 1;
    if (songDiff.isInt()) return songDiff.asInt();
    // Accepts 2.0 as 2 and refuses 1.5. The bound keeps the value within the range of an int and
    // also turns away infinity, which equals its own floor; a NaN already fails the comparison.
    if (songDiff.isFloat() && std::floor(songDiff.asFloat()) == songDiff.asFloat() &&
        std::abs(songDiff.asFloat()) < 1e9)
        return PixNumber::toInt(songDiff.asFloat());
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out = "[";
    for (size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + names[i];
    return out + "]";
}
}  // namespace

// create appends to most of these lists, so a state that is initialised again has to start with
// empty ones.
void LoadReplayState::init() {
    curSelected = 0;
    songs.clear();
    controlsStrings.clear();
    actualNames.clear();
    playable.clear();
    BeatState::init();
}

void LoadReplayState::addSong(const std::string& songName, int weekNum, const std::string& songCharacter) {
    songs.emplace_back(songName, weekNum, songCharacter);
}

// A single character serves the whole week because num then stays at 0. Otherwise songs and
// characters pair up by position, as in week 5, where the third song gets "beast-frost"; a song
// past the end of the list gets an empty name.
void LoadReplayState::addWeek(const std::vector<std::string>& weekSongs, int weekNum,
                              const std::vector<std::string>& songCharacters) {
    size_t num = 0;
    for (const std::string& song : weekSongs) {
        addSong(song, weekNum, num < songCharacters.size() ? songCharacters[num] : std::string());
        if (songCharacters.size() != 1) num++;
    }
}

// Only the stored names are lower-cased, so the argument must already be in lower case. playReplay
// meets this because isPlayable lets no capitals through.
int LoadReplayState::getWeekNumbFromSong(const std::string& song) const {
    int week = 0;
    for (const SongMetadata& s : songs)
        if (TextUtil::lowerCase(s.songName) == song) week = s.week;
    return week;
}

std::vector<std::string> LoadReplayState::listReplays() {
    // The folder calls report through ec instead of throwing. A folder that can't be made or
    // opened gives an empty list, and a failure midway keeps the names read so far. The sort at
    // the end is needed because directory iteration has no specified order.
    std::error_code ec;
    const fs::path folder = fs::current_path(ec) / Replay::folder;
    std::vector<std::string> names;
    if (!fs::exists(folder, ec)) fs::create_directories(folder, ec);
    fs::directory_iterator it(folder, ec);
    if (ec) return names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // A replay's write in progress, or one a killed write left, is not a replay.
        std::string name = it->path().filename().string();
        if (!displaykit::SafeFile::isTemporary(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string LoadReplayState::difficultyLabel(const Dynamic& songDiff) {
    // An empty optional equals neither 2 nor 0, so a value that is not a whole number ends up as
    // "NORMAL".
    const std::optional<int> diff = wholeDifficulty(songDiff);
    if (diff == 2) return "HARD";
    if (diff == 0) return "EASY";
    return "NORMAL";
}

bool LoadReplayState::isPlayable(const Replay& rep) {
    if (!rep.loaded) return false;
    const Dynamic song = rep.replay.get("songName");
    // Has to come before the path is built, since the song name goes into it unchanged.
    if (!song.isString() || !plainSongName(song.str())) return false;
    const std::optional<int> diff = wholeDifficulty(rep.replay.get("songDiff"));
    if (!diff || *diff < 0 || *diff > 2) return false;
    // The same formatSong call names the chart in playReplay, so the file tested here is the one
    // asked for there.
    const std::string chart = "data/" + song.str() + "/" + Highscore::formatSong(song.str(), *diff) + ".json";
    return displaykit::Assets::exists(Paths::getPath(chart, "TEXT"), "TEXT");
}

void LoadReplayState::create() {
    auto menuBG = make<PixSprite>();
    menuBG->loadGraphic(Paths::image("menuDesat"));

    controlsStrings = listReplays();
    PIX_TRACE(joined(controlsStrings));

    addWeek({"Skiddle", "Zesty", "Dudivadaz"}, 1, {"rival"});
    addWeek({"Creepers", "Hollow", "Beast"}, 2, {"ghoul"});
    addWeek({"Jet", "Metro", "Blasted"}, 3, {"jet"});
    addWeek({"Silk-Ribbons", "Skyward", "Glamour"}, 4, {"diva"});
    addWeek({"Cider", "Mulled", "Frost-Fearland"}, 5, {"duo-frost", "duo-frost", "beast-frost"});
    addWeek({"Idol", "Lilies", "Brambles"}, 6, {"idol", "idol", "wraith"});

    for (size_t i = 0; i < controlsStrings.size(); ++i) {
        const std::string name = controlsStrings[i];
        // Saved before controlsStrings[i] is overwritten with the row text, because the file name
        // is needed later to load the replay.
        actualNames.push_back(name);
        auto rep = Replay::LoadReplay(name);
        const bool ok = isPlayable(*rep);
        playable.push_back(ok);
        // Cuts the name at the first "time": "skiddle-time42" on hard becomes "skiddle- HARD".
        // Without that word find returns npos and substr keeps the whole name.
        const size_t time = name.find("time");
        controlsStrings[i] = name.substr(0, time) + " " +
                             (ok ? difficultyLabel(rep->replay.get("songDiff")) : std::string(invalidLabel));
    }

    // Goes into the row texts alone. actualNames stays empty, which is how update and
    // changeSelection recognise the placeholder, and the group still has a row for the selection
    // to land on.
    if (actualNames.empty()) controlsStrings.push_back(noReplays);

    menuBG->set_color(PixColor(0xFFEA71FD));
    menuBG->setGraphicSize(PixNumber::toInt(menuBG->width * 1.1));
    menuBG->updateHitbox();
    menuBG->screenCenter(PixAxes::XY);
    menuBG->set_antialiasing(true);
    add(menuBG);

    grpControls = make<PixTypedGroup<LetterText>>();
    add(grpControls);

    for (size_t i = 0; i < controlsStrings.size(); ++i) {
        auto row = make<LetterText>(0, 30 + 70.0 * static_cast<double>(i), controlsStrings[i], true, false);
        row->isMenuItem = true;
        row->targetY = static_cast<double>(i);
        grpControls->add(row);
    }

    versionShit = make<PixText>(
        5, PixG::height - 34, 0,
        std::string("Replay Loader (ESCAPE TO GO BACK)\nNOTICE!!!! Replays are in a beta stage, and they are "
                    "probably not 100% correct. expect misses and other stuff that isn't there!"),
        12);
    versionShit->scrollFactor->set(0, 0);
    versionShit->setFormat(std::string("VCR OSD Mono"), 16, PixColor::WHITE, std::string("left"),
                           PixTextBorderStyle::OUTLINE, PixColor::BLACK);
    add(versionShit);

    poggerDetails = make<PixText>(5, 34, 0, std::string("Replay Details - \nnone"), 12);
    poggerDetails->scrollFactor->set(0, 0);
    poggerDetails->setFormat(std::string("VCR OSD Mono"), 16, PixColor::WHITE, std::string("left"),
                             PixTextBorderStyle::OUTLINE, PixColor::BLACK);
    add(poggerDetails);

    // With a change of 0 this fills in the details and dims the unselected rows. It uses
    // grpControls and poggerDetails, so both must exist by now.
    changeSelection();

    BeatState::create();
}

void LoadReplayState::update(double elapsed) {
    BeatState::update(elapsed);

    auto controls = get_controls();
    if (controls->get_BACK()) PixG::switchState(make<OptionsMenu>());
    if (controls->get_UP_P()) changeSelection(-1);
    if (controls->get_DOWN_P()) changeSelection(1);
    if (controls->get_ACCEPT() && !actualNames.empty()) playReplay();
}

void LoadReplayState::playReplay() {
    if (curSelected < 0 || static_cast<size_t>(curSelected) >= actualNames.size()) return;
    const std::string& name = actualNames[curSelected];
    PIX_TRACE("loading " + name);

    // Read afresh: the file may have changed since the menu listed it.
    auto rep = Replay::LoadReplay(name);
    if (!isPlayable(*rep)) {
        PIX_TRACE("the replay " + name + " cannot be played");
        return;
    }
    const std::string song = rep->replay.get("songName").str();
    // The optional can be dereferenced unchecked because isPlayable has just returned true for
    // this same replay.
    const int diff = *wholeDifficulty(rep->replay.get("songDiff"));

    Dynamic chart;
    // The chart is loaded before any static of PlayState is touched, so a chart that fails to load
    // leaves them as they were and the menu stays open.
    try {
        chart = Song::loadFromJson(Highscore::formatSong(song, diff), song);
    } catch (const std::exception& e) {
        PIX_TRACE("the replay " + name + " cannot be played: " + e.what());
        return;
    }

    PlayState::rep = rep;
    PlayState::loadRep = true;
    PlayState::SONG = chart;
    PlayState::isStoryMode = false;
    PlayState::storyDifficulty = diff;
    // Must be set before the switch below, because LoadingState::getNextState derives the current
    // level from storyWeek.
    PlayState::storyWeek = getWeekNumbFromSong(song);

    PixG::switchState(LoadingState::getNextState(make<PlayState>(), false));
}

void LoadReplayState::changeSelection(int change) {
    PixG::sound->play(Paths::sound("scrollMenu"), 0.4);

    curSelected += change;
    // Wraps at both ends for single steps: with 5 rows, going up from 0 gives -1 and then 4, going
    // down from 4 gives 5 and then 0.
    if (curSelected < 0) curSelected = grpControls->length - 1;
    if (curSelected >= grpControls->length) curSelected = 0;

    if (!actualNames.empty() && static_cast<size_t>(curSelected) < actualNames.size()) {
        auto rep = Replay::LoadReplay(actualNames[curSelected]);
        if (!rep->loaded) {
            poggerDetails->set_text("Replay Details - \n" + actualNames[curSelected] + " is not a replay");
        } else {
            const Dynamic ver = rep->replay.get("replayGameVer");
            // A version that is missing or is not a string counts as outdated.
            const bool latest = ver.isString() && ver.str() == Replay::version;
            poggerDetails->set_text(
                "Replay Details - \nDate Created: " + rep->replay.get("timestamp").toString() +
                "\nSong: " + rep->replay.get("songName").toString() +
                "\nReplay Version: " + (latest ? "Latest" : "OUTDATED"));
        }
    }

    for (int i = 0; i < grpControls->length; ++i) {
        auto item = grpControls->members[i];
        if (!item) continue;
        // Rows above the selection get negative values: with row 2 selected, row 0 gets -2 and row
        // 3 gets 1. LetterText::update then glides each row to its new slot.
        item->targetY = i - curSelected;
        item->set_alpha(0.6);
        if (item->targetY == 0) item->set_alpha(1);
    }
}
