// The options menu: five on/off rows kept in the save slot (key layout, scroll
// direction, accuracy line, song-position bar, timing mode), a row leading to
// the replay menu, and the note timing offset on the bottom line, moved one
// millisecond per release of left or right. Changes are written to the save
// slot in the step they are made.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "BeatState.h"
#include "PixTypedGroup.h"

class LetterText;
class PixText;

class OptionsMenu : public BeatState {
    PIX_CLASS(OptionsMenu)
public:
    int curSelected = 0;
    std::vector<std::string> controlsStrings;
    // Row k stays in member slot k: a toggled row takes the slot of the one it replaces.
    std::shared_ptr<PixTypedGroup<LetterText>> grpControls;
    // The offset line.
    std::shared_ptr<PixText> versionShit;

    // The save keys of the switch rows, in row order.
    static const std::vector<std::string> optionKeys;
    // The text of switch row (0 to 4) for the value on.
    static std::string rowText(int row, bool on);

    OptionsMenu() = default;
    void init();

    void create() override;
    void update(double elapsed) override;
    void changeSelection(int change = 0);

private:
    // Adds change to the stored offset and shows it.
    void moveOffset(double change);
};
