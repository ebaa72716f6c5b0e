// The story-week menu: the weeks as a column of title pictures, the selected
// week's three figures on a coloured band, its track list, its best week score
// on the chosen difficulty and its title. Confirming an unlocked week sets up
// the play state for the week's playlist and switches to it a second later;
// back leads to the main menu. The play state comes back here when a story
// week ends or the player gives up in its game-over screen.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "BeatState.h"
#include "PixTypedGroup.h"

class MenuCharacter;
class MenuItem;
class PixSprite;
class PixText;

class StoryMenuState : public BeatState {
    PIX_CLASS(StoryMenuState)
public:
    std::shared_ptr<PixText> scoreText;
    // Per week, its songs in play order.
    std::vector<std::vector<std::string>> weekData;
    int curDifficulty = 1;
    // Per week, the character keys of the three figure slots.
    std::vector<std::vector<std::string>> weekCharacters;
    std::vector<std::string> weekNames;
    std::shared_ptr<PixText> txtWeekTitle;
    int curWeek = 0;
    std::shared_ptr<PixText> txtTracklist;
    // The title of week i is member i.
    std::shared_ptr<PixTypedGroup<MenuItem>> grpWeekText;
    std::shared_ptr<PixTypedGroup<MenuCharacter>> grpWeekCharacters;
    // One lock per locked week; a lock's ID is its week.
    std::shared_ptr<PixTypedGroup<PixSprite>> grpLocks;
    // The arrows and the difficulty word, shown for an unlocked week only.
    std::shared_ptr<PixTypedGroup<PixSprite>> difficultySelectors;
    std::shared_ptr<PixSprite> sprDifficulty;
    std::shared_ptr<PixSprite> leftArrow;
    std::shared_ptr<PixSprite> rightArrow;
    // Leaving for the main menu: all input stops.
    bool movedBack = false;
    // A week was started: week and difficulty input stops.
    bool selectedWeek = false;
    // The first confirmation's sound, flash and cheer have been given.
    bool stopspamming = false;
    // The week's first chart could not be read on this press of confirm: traced
    // and refused once, until confirm is let go.
    bool chartRefused = false;
    int lerpScore = 0;
    int intendedScore = 0;

    // One flag per week, all true at start-up; entry 8 is the hidden week the main menu starts.
    // Entries beyond the end count as locked.
    static std::vector<bool> weekUnlocked;

    StoryMenuState() = default;
    void init(DataPtr TransIn = nullptr, DataPtr TransOut = nullptr);

    void update(double elapsed) override;
    void create() override;

    void changeWeek(int change = 0);
    void changeDifficulty(int change = 0);
    // The figures, the track list and the stored score of the current week.
    void updateText();
    // Starts the current week when it is unlocked.
    void selectWeek();

    // Whether week may be played.
    static bool isUnlocked(int week);
    static void initStatics();
};
