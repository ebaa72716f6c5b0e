// The story conversation shown before certain songs: the screen dims, a speech
// box opens with its animation, the speakers' portraits enter beside it and
// each line of the song's dialogue is typed out with a typing sound. Any key
// plays a click and moves to the next line; after the last one everything
// fades out and finishThing is called. The look is chosen by the current
// song's key; a song without one gets a box that holds only the dimming
// rectangle and is never shown.
//
// A line reads ":speaker:text"; the speakers "rival" (left portrait) and
// "hero" (right portrait) move the portraits.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixTypedSpriteGroup.h"

class PixText;
class PixTypeText;

class DialogueBox : public PixTypedSpriteGroup<PixSprite> {
    PIX_CLASS(DialogueBox)
public:
    using SpritePtr = std::shared_ptr<PixSprite>;

    SpritePtr box;
    // Speaker of the current line; none when the line names none.
    std::optional<std::string> curCharacter = "";
    // The lines still to show; element 0 is the current line.
    std::vector<std::string> dialogueList;
    std::shared_ptr<PixTypeText> swagDialogue;
    // The typed line drawn 2 px right and 2 px down, as its shadow.
    std::shared_ptr<PixText> dropText;
    // Called once, when the closing fade ends.
    std::function<void()> finishThing;
    SpritePtr portraitLeft;
    SpritePtr portraitRight;
    SpritePtr handSelect;
    SpritePtr bgFade;
    bool dialogueOpened = false;
    bool dialogueStarted = false;
    bool isEnding = false;

    DialogueBox() = default;
    // The first argument is accepted and not used.
    void init(bool talkingRight = true, const std::vector<std::string>& dialogueList = {});

    // Splits the current line into speaker and text.
    void cleanDialog();
    // Shows the current line.
    void startDialogue();
    void update(double elapsed) override;

    // The current song's key: PlayState::SONG's name, lower-cased.
    static std::string songKey();

private:
    void beginClosing();
};
