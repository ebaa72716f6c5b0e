// The free-play menu: every playable song as a row of sprite letters with its
// character's icon, the selected song's instrumental as a preview, the best
// score stored for the song on the chosen difficulty, and the song started on
// its own, outside the story weeks. The play state comes back here when a
// free-play song ends or the player gives up in its game-over screen.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BeatState.h"
#include "PixTypedGroup.h"
#include "SongMetadata.h"

class HealthIcon;
class LetterText;
class PixText;

class FreeplayState : public BeatState {
    PIX_CLASS(FreeplayState)
public:
    // The rows, in display order.
    std::vector<SongMetadata> songs;
    int curSelected = 0;
    int curDifficulty = 1;
    std::shared_ptr<PixText> scoreText;
    std::shared_ptr<PixText> diffText;
    // The score shown, running toward intendedScore.
    int lerpScore = 0;
    // The stored best score of the selected song on the selected difficulty.
    int intendedScore = 0;
    // One row per song, in the order of songs.
    std::shared_ptr<PixTypedGroup<LetterText>> grpSongs;
    // One icon per row, same order.
    std::vector<std::shared_ptr<HealthIcon>> iconArray;

    FreeplayState() = default;
    void init(DataPtr TransIn = nullptr, DataPtr TransOut = nullptr);

    void create() override;
    void update(double elapsed) override;

    void addSong(const std::string& songName, int weekNum, const std::string& songCharacter);
    // One character for the whole week, or one per song; none means "hero".
    void addWeek(const std::vector<std::string>& songs, int weekNum,
                 const std::optional<std::vector<std::string>>& songCharacters = std::nullopt);

    void changeSelection(int change = 0);
    void changeDiff(int change = 0);

private:
    void startSong();
};
