// The end of a song: the replay file and the high score, then the way on: the
// free-play menu, the next song of a story week with the camera and the score
// sum carried over, or after a week's last song the story menu (once, the code
// screen) with the next week unlocked and the week's score stored.
#include <algorithm>
#include <string>

#include "CodeState.h"
#include "FreeplayState.h"
#include "Highscore.h"
#include "LoadingState.h"
#include "Paths.h"
#include "PixCamera.h"
#include "PixColor.h"
#include "PixError.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixTrace.h"
#include "PlayState.h"
#include "PortalIO.h"
#include "Replay.h"
#include "Song.h"
#include "SoundFrontEnd.h"
#include "StoryMenuState.h"
#include "TextUtil.h"

namespace {

std::string chartSong() { return PixDynamicConvert<std::string>::from(PlayState::SONG.get("song")); }

// The medal of a finished story week.
constexpr int kWeekMedal = 60961;

}  // namespace

std::string PlayState::storyChartName(const std::string& entry, int difficulty) {
    std::string name = TextUtil::lowerCase(entry);
    if (difficulty == 0) name += "-easy";
    if (difficulty == 2) name += "-hard";
    return name;
}

void PlayState::endSong() {
    if (songEnded_) return;
    songEnded_ = true;
    if (!loadRep && rep) {
        // A replay that cannot be written costs the replay, not the song's end.
        try {
            rep->SaveReplay(SONG, storyDifficulty);
        } catch (const PixError& e) {
            PIX_TRACE(e.message());
        }
    }

    canPause = false;
    if (PixG::sound->music) PixG::sound->music->set_volume(0);
    if (vocals) vocals->set_volume(0);

    const bool validScore = SONG.get("validScore").asBool();
    if (validScore) Highscore::saveScore(chartSong(), songScore, storyDifficulty);

    if (!isStoryMode) {
        PIX_TRACE("WENT BACK TO FREEPLAY??");
        PixG::switchState(make<FreeplayState>());
        return;
    }

    campaignScore += songScore;
    if (!storyPlaylist.empty()) {
        const std::string first = storyPlaylist[0];
        storyPlaylist.erase(std::find(storyPlaylist.begin(), storyPlaylist.end(), first));
    }

    if (storyPlaylist.empty())
        endWeek(validScore);
    else
        nextStorySong();
}

void PlayState::endWeek(bool validScore) {
    PixG::sound->playMusic(Paths::getPath("music/menuTheme.ogg", "MUSIC"));

    transIn = defaultTransIn;
    transOut = defaultTransOut;

    const std::string song = TextUtil::lowerCase(chartSong());
    auto& save = PixG::save->data;
    // Unlocks another copy of the game stored stay: a flush never turns them false.
    PixG::save->keepTrueFlags("weekUnlocked");
    PixG::save->keepTrueFlags("secretWeek");
    if (song == "strikes") save.set("secretWeek", true);

    if (storyDifficulty == 2 && song == "reality-check" && !save.get("secretWeek").asBool())
        PixG::switchState(make<CodeState>());
    else
        PixG::switchState(make<StoryMenuState>());

    auto& weeks = StoryMenuState::weekUnlocked;
    const std::vector<bool> before = weeks;
    if (!weeks.empty()) {
        const int last = static_cast<int>(weeks.size()) - 1;
        const int week = std::min(storyWeek + 1, last);
        if (week >= 0) weeks[week] = true;
    }

    if (validScore) {
        if (PortalIO::isLoggedIn) PortalIO::unlockMedal(kWeekMedal);
        Highscore::saveWeekScore(storyWeek, campaignScore, storyDifficulty);
    }

    // The list is this copy's own: stored only when this week unlocked one,
    // so that a list another copy stored since is not put back as this copy
    // knew it (and its unlocks merge entry by entry with the stored ones).
    if (weeks != before) save.set("weekUnlocked", PixDynamicConvert<std::vector<bool>>::to(weeks));
    PixG::save->flush();
}

void PlayState::nextStorySong() {
    const std::string folder = storyPlaylist[0];
    const std::string nextChart = storyChartName(folder, storyDifficulty);
    PIX_TRACE("LOADING NEXT SONG");
    PIX_TRACE(nextChart);

    if (TextUtil::lowerCase(chartSong()) == "mulled") {
        const double zoom = PixG::camera->zoom;
        auto blackShit = make<PixSprite>(-PixG::width * zoom, -PixG::height * zoom);
        blackShit->makeGraphic(PixG::width * 3, PixG::height * 3, PixColor::BLACK);
        blackShit->scrollFactor->set(0, 0);
        add(blackShit);
        if (camHUD) camHUD->set_visible(false);
        PixG::sound->play(Paths::sound("Lights_Shut_off"));
    }

    Dynamic next;
    try {
        next = Song::loadFromJson(nextChart, folder);
    } catch (const PixError& e) {
        // The week cannot go on: back to the story menu with its transitions.
        PIX_TRACE("The next chart " + nextChart + " cannot be read: " + e.message());
        transIn = defaultTransIn;
        transOut = defaultTransOut;
        PixG::switchState(make<StoryMenuState>());
        return;
    }

    skipNextTransIn = true;
    skipNextTransOut = true;
    prevCamFollow = camFollow;
    SONG = next;
    if (PixG::sound->music) PixG::sound->music->stop();
    PixG::switchState(LoadingState::getNextState(make<PlayState>(), false));
}
