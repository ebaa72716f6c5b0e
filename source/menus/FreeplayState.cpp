/*
 * Collects songs from a text file and from fixed weeks, lists them with icons, and starts the one
 * chosen at the chosen difficulty. create fills songs, grpSongs and iconArray in the same order,
 * so curSelected indexes all three. update turns key presses into changeSelection, changeDiff and
 * startSong; the first two look up intendedScore, and the score on screen glides towards it.
 * PlayState receives the choice through its static fields.
 */
#include "FreeplayState.h"

#include <cctype>
#include <cmath>
#include <exception>

#include "Controls.h"
#include "HealthIcon.h"
#include "Highscore.h"
#include "LetterText.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTrace.h"
#include "PlayState.h"
#include "PresenceClient.h"
#include "Song.h"
#include "SongAudio.h"
#include "SoundFrontEnd.h"
#include "TextUtil.h"

const PixClass& FreeplayState::staticClass() {
    static const PixClass& cls = PixClass::define<FreeplayState>("FreeplayState")
                                     .extends<BeatState>()
                                     .field("curSelected", &FreeplayState::curSelected)
                                     .field("curDifficulty", &FreeplayState::curDifficulty)
                                     .field("lerpScore", &FreeplayState::lerpScore)
                                     .field("intendedScore", &FreeplayState::intendedScore)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(FreeplayState)

void FreeplayState::init(DataPtr TransIn, DataPtr TransOut) {
    songs.clear();
    curSelected = 0;
    // Index 1 is "NORMAL" in changeDiff's names.
    curDifficulty = 1;
    lerpScore = 0;
    intendedScore = 0;
    iconArray.clear();
    BeatState::init(std::move(TransIn), std::move(TransOut));
}

void FreeplayState::addSong(const std::string& songName, int weekNum, const std::string& songCharacter) {
    songs.emplace_back(songName, weekNum, songCharacter);
}

// Pairs songs with icon characters by position. A single character serves the whole week, because
// num then stays 0; with "ghoul", "ghoul", "beast" the third song gets "beast". No list at all
// means "hero" for every song, and songs beyond the end of a longer list get an empty name.
void FreeplayState::addWeek(const std::vector<std::string>& weekSongs, int weekNum,
                            const std::optional<std::vector<std::string>>& songCharacters) {
    const std::vector<std::string> characters = songCharacters.value_or(std::vector<std::string>{"hero"});
    size_t num = 0;
    for (const std::string& song : weekSongs) {
        addSong(song, weekNum, num < characters.size() ? characters[num] : std::string());
        if (characters.size() != 1) num++;
    }
}

// All songs must be added before the rows are built, since rows and icons are made once, by
// walking the finished list.
void FreeplayState::create() {
    // The song list's rows; a blank line names no song.
    const std::string listFile = Paths::txt("freeplaySonglist");
    // A list that cannot be read is only traced; the weeks below still fill the menu.
    try {
        // Rows from the file all count as week 1 and show the same icon.
        for (const std::string& line : TextUtil::textFileLines(listFile))
            if (!line.empty()) addSong(line, 1, "pal");
    } catch (const std::exception& e) {
        PIX_TRACE("cannot read the song list " + listFile + ": " + e.what());
    }

    PresenceClient::changePresence("In the Menus", std::nullopt);

    addWeek({"Skiddle", "Zesty", "Dudivadaz"}, 1, std::vector<std::string>{"rival"});
    addWeek({"Creepers", "Hollow", "Beast"}, 2, std::vector<std::string>{"ghoul", "ghoul", "beast"});
    addWeek({"Jet", "Metro", "Blasted"}, 3, std::vector<std::string>{"jet"});
    addWeek({"Silk-Ribbons", "Skyward", "Glamour"}, 4, std::vector<std::string>{"diva"});
    addWeek({"Cider", "Mulled", "Frost-Fearland"}, 5,
            std::vector<std::string>{"duo-frost", "duo-frost", "beast-frost"});
    addWeek({"Idol", "Lilies", "Brambles"}, 6, std::vector<std::string>{"idol", "idol", "wraith"});
    addWeek({"Stronger", "Grandiose", "Reality-Check"}, 7,
            std::vector<std::string>{"brontel", "brontel2", "brontel3"});
    // The extra week appears only once the save holds "secretWeek"; the save itself may be absent.
    if (PixG::save && PixG::save->data.get("secretWeek").asBool())
        addWeek({"rib-rumble", "darker", "nightmare", "strikes"}, 8,
                std::vector<std::string>{"pie", "umbra", "sprout", "shade"});

    auto bg = make<PixSprite>();
    bg->loadGraphic(Paths::image("menuBGBlue"));
    add(bg);

    grpSongs = make<PixTypedGroup<LetterText>>();
    add(grpSongs);

    for (size_t i = 0; i < songs.size(); ++i) {
        auto songText =
            make<LetterText>(0, 30 + 70.0 * static_cast<double>(i), songs[i].songName, true, false);
        songText->isMenuItem = true;
        // The row's distance from the selected one. Row 0 is selected at first, so the index
        // itself is right until changeSelection sets it anew.
        songText->targetY = static_cast<double>(i);
        grpSongs->add(songText);

        auto icon = make<HealthIcon>(songs[i].songCharacter);
        icon->sprTracker = songText;
        iconArray.push_back(icon);
        add(icon);
    }

    scoreText = make<PixText>(PixG::width * 0.7, 5, 0, std::string(""), 32);
    scoreText->setFormat(Paths::font("vcr.ttf"), 32, PixColor::WHITE, std::string("right"));

    // Takes its x from scoreText, so it is made after it, but it is added first so that both texts
    // are drawn over the panel.
    auto scoreBG = make<PixSprite>(scoreText->x - 6, 0);
    scoreBG->makeGraphic(PixNumber::toInt(PixG::width * 0.35), 66, PixColor::BLACK);
    scoreBG->set_alpha(0.6);
    add(scoreBG);

    diffText = make<PixText>(scoreText->x, scoreText->y + 36, 0, std::string(""), 24);
    diffText->set_font(scoreText->get_font());
    add(diffText);

    add(scoreText);

    // These run last because they write to diffText, the rows and the icons, all of which must
    // exist by now.
    changeSelection();
    changeDiff();

    BeatState::create();
}

void FreeplayState::update(double elapsed) {
    BeatState::update(elapsed);

    // changeSelection starts each song at volume 0, and this fades it in by 0.5 per second,
    // reaching 0.7 after about 1.4 seconds.
    if (PixG::sound->music && PixG::sound->music->get_volume() < 0.7)
        PixG::sound->music->set_volume(PixG::sound->music->get_volume() + 0.5 * PixG::elapsed);

    // Closes 40% of the gap per frame: towards 1000 from 0 it shows 400, then 640, then 784.
    // Rounding down would stall it just short, as 998 + 0.8 gives 998 again, so a gap of 10 or
    // less is closed at once.
    lerpScore = PixNumber::floorInt(lerpScore + (intendedScore - lerpScore) * 0.4);
    if (std::abs(static_cast<double>(lerpScore) - intendedScore) <= 10) lerpScore = intendedScore;

    scoreText->set_text("PERSONAL BEST:" + std::to_string(lerpScore));

    auto controls = get_controls();
    const bool upP = controls->get_UP_P();
    const bool downP = controls->get_DOWN_P();
    const bool accepted = controls->get_ACCEPT();

    // Selection and difficulty are changed before accept is acted on, so keys pressed in the same
    // frame start what is then highlighted.
    if (upP) changeSelection(-1);
    if (downP) changeSelection(1);
    if (controls->get_LEFT_P()) changeDiff(-1);
    if (controls->get_RIGHT_P()) changeDiff(1);
    if (controls->get_BACK()) PixG::switchState(make<MainMenuState>());
    if (accepted) startSong();
}

// Loads into a local first, so a chart that fails to load leaves PlayState's fields as they were.
void FreeplayState::startSong() {
    const SongMetadata& row = songs[curSelected];
    const std::string name = TextUtil::lowerCase(row.songName);
    const std::string chart = Highscore::formatSong(name, curDifficulty);
    PIX_TRACE(chart);

    Dynamic song;
    try {
        song = Song::loadFromJson(chart, name);
    } catch (const std::exception& e) {
        // A row of the song list that names no chart: stay in the menu.
        PIX_TRACE(std::string(e.what()));
        return;
    }
    // These statics are how PlayState learns what to play, so they are set before it is made.
    PlayState::SONG = song;
    PlayState::isStoryMode = false;
    PlayState::storyDifficulty = curDifficulty;
    PlayState::storyWeek = row.week;
    PIX_TRACE("CUR WEEK" + std::to_string(PlayState::storyWeek));
    LoadingState::loadAndSwitchState(make<PlayState>());
}

// Wraps at both ends, -1 to 2 and 3 to 0. This has to come before the lookups, since the result
// indexes the three names.
void FreeplayState::changeDiff(int change) {
    curDifficulty += change;
    if (curDifficulty < 0) curDifficulty = 2;
    if (curDifficulty > 2) curDifficulty = 0;

    intendedScore = Highscore::getScore(songs[curSelected].songName, curDifficulty);

    static const char* const names[] = {"EASY", "NORMAL", "HARD"};
    diffText->set_text(names[curDifficulty]);
}

// Moves the selection, wrapping from the first row to the last and back, then brings score, music,
// icons and rows in line with it. The fixed weeks guarantee that the list is not empty here, which
// the indexing relies on.
void FreeplayState::changeSelection(int change) {
    PixG::sound->play(Paths::sound("scrollMenu"), 0.4);

    const int rows = static_cast<int>(songs.size());
    curSelected += change;
    if (curSelected < 0) curSelected = rows - 1;
    if (curSelected >= rows) curSelected = 0;

    intendedScore = Highscore::getScore(songs[curSelected].songName, curDifficulty);

    // Starts silent; update raises the volume.
    PixG::sound->playMusic(SongAudio::playable(Paths::inst(songs[curSelected].songName)), 0);

    // Dims all the icons and then lights one, so the icon selected before needs no tracking.
    for (auto& icon : iconArray) icon->set_alpha(0.6);
    iconArray[curSelected]->set_alpha(1);

    for (int k = 0; k < grpSongs->length; ++k) {
        auto item = grpSongs->members[k];
        if (!item) continue;
        // With row 3 selected, row 1 gets -2 and row 3 gets 0, and the row at 0 is the one shown
        // at full strength.
        item->targetY = k - curSelected;
        item->set_alpha(0.6);
        if (item->targetY == 0) item->set_alpha(1);
    }
}
