// The main menu: four items over a scrolling background, a highlight moved
// with up and down, confirmation that flickers the chosen item and fades the
// others before switching to its screen ("donate" opens the store page and
// stays), back to the title, and D+J+F held for the hidden week. Owns the
// version strings other screens read.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "BeatState.h"
#include "PixTypedGroup.h"

class PixObject;
class PixSprite;

class MainMenuState : public BeatState {
    PIX_CLASS(MainMenuState)
public:
    int curSelected = 0;
    std::shared_ptr<PixTypedGroup<PixSprite>> menuItems;
    std::vector<std::string> optionShit;
    // The tinted background, shown blinking once an item is chosen.
    std::shared_ptr<PixSprite> magenta;
    // What the camera follows: moved to the highlighted item.
    std::shared_ptr<PixObject> camFollow;
    // An item other than "donate" was confirmed: navigation is over.
    bool selectedSomethin = false;
    // The hidden week's first chart could not be read while D+J+F are held:
    // traced and refused once, until the keys are let go.
    bool hiddenWeekRefused = false;

    // The engine edition's version and the game's.
    static std::string velkEngineVer;
    static std::string gameVer;
    // The page "donate" opens.
    static std::string storePage;

    MainMenuState() = default;
    void init(DataPtr TransIn = nullptr, DataPtr TransOut = nullptr);

    void create() override;
    void update(double elapsed) override;
    // Moves the highlight by step items, wrapping both ways.
    void changeItem(int step = 0);

    static void initStatics();

private:
    void selectItem();
    // D+J+F: the four songs of week 8 on hard, straight into the play state.
    void startHiddenWeek();
};
