// The replay menu: one row per entry of the replay folder with its song and
// difficulty, the selected replay's details (when it was made, its song,
// whether the current replay version wrote it), and the chosen replay played
// back by the play state. Back leads to the options menu.
//
// Only a replay that loads, names a song of the game in lower-case letters,
// digits and hyphens and has a difficulty of 0 to 2 (none counts as normal)
// can be played; any other entry is listed as an invalid row that confirming
// refuses.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "BeatState.h"
#include "Dynamic.h"
#include "PixTypedGroup.h"
#include "SongMetadata.h"

class LetterText;
class PixText;
class Replay;

class LoadReplayState : public BeatState {
    PIX_CLASS(LoadReplayState)
public:
    int curSelected = 0;
    // Only used to find the week of a replay's song.
    std::vector<SongMetadata> songs;
    // The folder listing, then the row texts.
    std::vector<std::string> controlsStrings;
    // The file behind each row; empty when the folder holds nothing.
    std::vector<std::string> actualNames;
    // Whether the replay behind each row can be played.
    std::vector<bool> playable;
    std::shared_ptr<PixTypedGroup<LetterText>> grpControls;
    std::shared_ptr<PixText> versionShit;
    std::shared_ptr<PixText> poggerDetails;

    // The row shown for an empty folder.
    static constexpr const char* noReplays = "No Replays...";
    // The label of a row that cannot be played.
    static constexpr const char* invalidLabel = "INVALID";

    LoadReplayState() = default;
    void init();

    void create() override;
    void update(double elapsed) override;
    void changeSelection(int change = 0);

    void addSong(const std::string& songName, int weekNum, const std::string& songCharacter);
    void addWeek(const std::vector<std::string>& songs, int weekNum,
                 const std::vector<std::string>& songCharacters = {"hero"});
    // The week of the last song whose lower-cased name is song; 0 for none.
    int getWeekNumbFromSong(const std::string& song) const;

    // The names in the replay folder, sorted, less the temporary files of
    // writes; the folder is made when missing, and one that cannot be read
    // lists nothing.
    static std::vector<std::string> listReplays();
    // Whether a loaded replay can be played: read from its file, a song name
    // of [a-z0-9-]+ with a chart in the game, and a difficulty of 0 to 2.
    static bool isPlayable(const Replay& rep);
    // The label of a difficulty: "HARD" for 2, "EASY" for 0, "NORMAL" otherwise.
    static std::string difficultyLabel(const Dynamic& songDiff);

private:
    void playReplay();
};
