// The pause menu opened over a running song: a dimmed play field, the song and
// its difficulty in the top right corner, a pause track fading in from silence
// and three sprite-letter rows, "Resume", "Restart Song" and "Exit to menu",
// chosen with player one's controls.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "BeatSubstate.h"
#include "PixTypedGroup.h"

class LetterText;
class PixSound;

class PauseSubState : public BeatSubstate {
    PIX_CLASS(PauseSubState)
public:
    // One row per item, in item order.
    std::shared_ptr<PixTypedGroup<LetterText>> grpMenuShit;
    std::vector<std::string> menuItems;
    // The highlighted item.
    int curSelected = 0;
    // Kept in the sound front end's list, destroyed with the menu.
    std::shared_ptr<PixSound> pauseMusic;

    PauseSubState() = default;
    // x and y (the player's screen position) are not used.
    void init(double x = 0, double y = 0);

    void destroy() override;
    void update(double elapsed) override;
    // Moves the highlight by change with wrap-around and refreshes every row.
    void changeSelection(int change = 0);
};
