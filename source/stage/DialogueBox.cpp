/*
 * Runs a typed conversation as a small state machine driven by update. init builds the sprites in
 * drawing order and starts the opening animation; when that ends, update sets dialogueOpened,
 * shows the first line through startDialogue and sets dialogueStarted. From then on a key press
 * drops the front of dialogueList and shows the next line, or calls beginClosing when one line is
 * left. The song's key picks box, portraits, music and text colours. Timers fade the box in and
 * out and hold it by weak pointer.
 */
#include "DialogueBox.h"

#include "Paths.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixAxes.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixKeyList.h"
#include "PixKeyboard.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSound.h"
#include "PixText.h"
#include "PixTimer.h"
#include "PixTypeText.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"

const PixClass& DialogueBox::staticClass() {
    static const PixClass& cls = PixClass::define<DialogueBox>("DialogueBox")
                                     .extends<PixTypedSpriteGroup<PixSprite>>()
                                     .field("dialogueOpened", &DialogueBox::dialogueOpened)
                                     .field("dialogueStarted", &DialogueBox::dialogueStarted)
                                     .field("isEnding", &DialogueBox::isEnding)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(DialogueBox)

namespace {

const char* const kFont = "Pixel Arial 11 Bold";
const PixColor kFadeColor = 0xFFB3DFD8;

struct BoxStyle {
    const char* atlas;
    const char* prefix;
    // Index of the single frame held as "normal" once the opening animation has finished.
    int normalFrame;
};

struct Portrait {
    const char* atlas;
    const char* prefix;
    double x, y;
    // The width is multiplied by this.
    double factor;
};

// These songs share one box, the right portrait and white text. A key added here also needs its
// own line in leftPortrait, or it falls through to the idol portrait there.
bool isTextBoxesSong(const std::string& song) {
    return song == "rib-rumble" || song == "darker" || song == "grandiose" || song == "nightmare" ||
           song == "reality-check" || song == "strikes" || song == "stronger";
}
bool isPixelSong(const std::string& song) { return song == "idol" || song == "lilies" || song == "brambles"; }

// An empty result makes init stop early, before portraits and text are created.
std::optional<BoxStyle> boxStyle(const std::string& song) {
    if (song == "idol") return BoxStyle{"retro/pixelUI/dialogueBox-pixel", "Text Box Appear", 4};
    if (song == "lilies") return BoxStyle{"retro/pixelUI/dialogueBox-idolMad", "IDOL ANGRY IMPACT SPEECH", 4};
    if (song == "brambles") return BoxStyle{"retro/pixelUI/dialogueBox-evil", "Wraith Textbox spawn", 11};
    if (isTextBoxesSong(song)) return BoxStyle{"Text_Boxes", "Brontel Textbox", 11};
    return std::nullopt;
}

Portrait leftPortrait(const std::string& song) {
    if (song == "rib-rumble") return {"Potraits", "Pap Portrait Enter", 150, 231, 1.3};
    if (song == "darker") return {"Potraits", "Umbra Portrait Enter", 150, 231, 1.3};
    if (song == "grandiose") return {"brontelPotrait", "Brontel2 Portrait Enter", 150, 260, 1.3};
    if (song == "nightmare") return {"Potraits", "Sprout Portrait Enter", 150, 270, 1.3};
    if (song == "reality-check") return {"brontelPotrait", "Brontel3 Portrait Enter", 150, 260, 1.3};
    if (song == "strikes") return {"Potraits", "Shade Potrait Enter", 150, 231, 1.3};
    if (song == "stronger") return {"brontelPotrait", "Brontel Portrait Enter0", 150, 260, 1.3};
    return {"retro/idolPortrait", "Idol Portrait Enter", -20, 40, PlayState::daPixelZoom * 0.9};
}

Portrait rightPortrait(const std::string& song) {
    if (isTextBoxesSong(song)) return {"heroPortrait", "Hero portrait enter", 800, 240, 2.0};
    return {"retro/heroPortrait", "Hero portrait enter", 0, 40, PlayState::daPixelZoom * 0.9};
}

// The size is set from the frame width, so the atlas must be loaded first: a frame 100 wide with
// factor 1.3 becomes 130. The zero scroll factor keeps the portrait fixed on screen when the
// camera moves.
std::shared_ptr<PixSprite> makePortrait(const Portrait& p) {
    auto sprite = make<PixSprite>(p.x, p.y);
    sprite->set_frames(Paths::getSparrowAtlas(p.atlas));
    sprite->animation->addByPrefix("enter", p.prefix, 24, false);
    sprite->setGraphicSize(PixNumber::toInt(sprite->width * p.factor));
    sprite->updateHitbox();
    sprite->scrollFactor->set(0, 0);
    return sprite;
}

// In UTF-8 the second and later bytes of a character have the form 10xxxxxx, which is what the
// mask tests.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Counts the bytes that begin a character: "é" is stored as C3 A9 and counts as 1, where size()
// gives 2.
size_t codePoints(const std::string& text) {
    size_t n = 0;
    for (char c : text)
        if (!continuation(c)) n++;
    return n;
}

// The text from its code point at position start to its end.
std::string from(const std::string& text, size_t start) {
    size_t i = 0;
    // Steps over one lead byte and its continuation bytes per round. A start beyond the end stops
    // at text.size(), so the result is then empty.
    for (size_t seen = 0; i < text.size() && seen < start; seen++) {
        i++;
        while (i < text.size() && continuation(text[i])) i++;
    }
    return text.substr(i);
}

std::string trimmed(const std::string& text) {
    // Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
    auto space = [](char c) { return c == ' ' || (c >= 9 && c <= 13); };
    size_t b = 0, e = text.size();
    while (b < e && space(text[b])) b++;
    while (e > b && space(text[e - 1])) e--;
    return text.substr(b, e - b);
}

}  // namespace

std::string DialogueBox::songKey() {
    std::string song = PlayState::SONG.get("song").str();
    // Only A to Z are changed; the bytes of other letters stay as they are.
    for (char& c : song)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return song;
}

void DialogueBox::init(bool /*talkingRight*/, const std::vector<std::string>& list) {
    dialogueOpened = false;
    dialogueStarted = false;
    isEnding = false;
    dialogueList.clear();
    curCharacter = "";
    PixTypedSpriteGroup<PixSprite>::init(0, 0, 0);

    const std::string song = songKey();
    if (song == "idol" || song == "brambles") {
        // The music starts at volume 0 so that the fade on the next line can bring it up to 0.8.
        PixG::sound->playMusic(Paths::music(song == "idol" ? "Lunchbox" : "LunchboxScary"), 0, true);
        PixG::sound->music->fadeIn(1, 0, 0.8);
    }

    bgFade = make<PixSprite>(-200, -200);
    bgFade->makeGraphic(PixNumber::toInt(PixG::width * 1.3), PixNumber::toInt(PixG::height * 1.3),
                        kFadeColor);
    bgFade->scrollFactor->set(0, 0);
    bgFade->set_alpha(0);
    add(bgFade);

    // The timer can outlive the box. A weak pointer keeps the callback from prolonging the box's
    // life and lets it do nothing once the box is gone.
    std::weak_ptr<DialogueBox> weak = sharedAs<DialogueBox>();
    make<PixTimer>()->start(
        0.83,
        [weak](std::shared_ptr<PixTimer>) {
            auto self = weak.lock();
            if (!self || !self->bgFade) return;
            // Each of the five ticks adds 0.14, giving 0.14, 0.28, 0.42, 0.56 and 0.7 after about
            // 4.15 seconds. The cap below absorbs rounding error.
            self->bgFade->set_alpha(self->bgFade->alpha + 1 / 5.0 * 0.7);
            if (self->bgFade->alpha > 0.7) self->bgFade->set_alpha(0.7);
        },
        5);

    box = make<PixSprite>(-20, 45);

    if (songKey() == "lilies") PixG::sound->play(Paths::sound("ANGRY_TEXT_BOX"));
    const auto style = boxStyle(songKey());
    // Without a style the portraits and both texts stay null, which is why update tests them
    // before use. The box has no "normalOpen" animation then, so dialogueOpened stays false.
    if (!style) {
        dialogueList = list;
        return;
    }
    box->set_frames(Paths::getSparrowAtlas(style->atlas));
    box->animation->addByPrefix("normalOpen", style->prefix, 24, false);
    box->animation->addByIndices("normal", style->prefix, {style->normalFrame}, "", 24, true);
    // Added before the portraits and the box, so the face is drawn behind them.
    if (songKey() == "brambles") {
        auto face = make<PixSprite>(320, 170);
        face->loadGraphic(Paths::image("retro/wraithFaceForward"));
        face->setGraphicSize(PixNumber::toInt(face->width * 6));
        add(face);
    }

    dialogueList = list;

    portraitLeft = makePortrait(leftPortrait(songKey()));
    add(portraitLeft);
    portraitLeft->set_visible(false);

    portraitRight = makePortrait(rightPortrait(songKey()));
    add(portraitRight);
    portraitRight->set_visible(false);

    if (isPixelSong(songKey())) {
        handSelect = make<PixSprite>(PixG::width * 0.9, PixG::height * 0.9);
        handSelect->loadGraphic(Paths::image("retro/pixelUI/hand_textbox"));
        add(handSelect);
    }

    box->animation->play("normalOpen");
    box->setGraphicSize(PixNumber::toInt(box->width * PlayState::daPixelZoom * 0.9));
    // The hitbox must match the new size before screenCenter, which places the box by its width.
    box->updateHitbox();
    add(box);
    box->screenCenter(PixAxes::X);

    const int fieldWidth = PixNumber::toInt(PixG::width * 0.6);
    dropText = make<PixText>(242, 502, fieldWidth, "", 32);
    dropText->set_font(std::string(kFont));
    dropText->set_color(0xFFD89494);
    add(dropText);

    // Width, font and size equal those of dropText, so both break lines at the same places. It is
    // added last and so covers its shadow.
    swagDialogue = make<PixTypeText>(240, 500, fieldWidth, "", 32);
    swagDialogue->set_font(std::string(kFont));
    swagDialogue->set_color(0xFF3F2021);
    swagDialogue->sounds =
        std::vector<std::shared_ptr<PixSound>>{PixG::sound->load(Paths::sound("pixelText"), 0.6)};
    add(swagDialogue);
}

// Rewrites dialogueList[0] in place, so it must run once per line; a second call would cut into
// the spoken text. For ":rival:Hello there" the colons are at 0 and 6, the speaker is "rival", and
// 5 + 2 = 7 code points are dropped, leaving "Hello there". The cut is counted from the start of
// the line, so the first colon is expected there.
void DialogueBox::cleanDialog() {
    // Keeps element 0 valid for an empty list: the conversation then has one blank line, and the
    // next key press closes it.
    if (dialogueList.empty()) dialogueList.push_back("");
    std::string& line = dialogueList[0];
    // The text between the first and second colon names the speaker.
    std::optional<std::string> speaker;
    const size_t first = line.find(':');
    if (first != std::string::npos) {
        const size_t second = line.find(':', first + 1);
        // With a single colon the whole rest is the speaker, and the text left is empty.
        speaker =
            line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    curCharacter = speaker;
    line = trimmed(from(line, speaker ? codePoints(*speaker) + 2 : 2));
}

void DialogueBox::startDialogue() {
    cleanDialog();
    swagDialogue->resetText(dialogueList[0]);
    swagDialogue->start(0.04, true);

    // "enter" plays only when a portrait comes into view, so several lines in a row by one speaker
    // do not restart it. Any other speaker, or none, leaves both portraits as they are.
    if (curCharacter == "rival") {
        portraitRight->set_visible(false);
        if (!portraitLeft->visible) {
            portraitLeft->set_visible(true);
            portraitLeft->animation->play("enter");
        }
    } else if (curCharacter == "hero") {
        portraitLeft->set_visible(false);
        if (!portraitRight->visible) {
            portraitRight->set_visible(true);
            portraitRight->animation->play("enter");
        }
    }
}

void DialogueBox::update(double elapsed) {
    const std::string song = songKey();
    if (portraitLeft) {
        // Repeated every frame because startDialogue makes the left portrait visible again for a
        // "rival" line.
        if (song == "lilies") portraitLeft->set_visible(false);
        if (song == "brambles") portraitLeft->set_color(0xFF000000);
    }
    if (swagDialogue && dropText && (song == "brambles" || isTextBoxesSong(song))) {
        swagDialogue->set_color(0xFFFFFFFF);
        dropText->set_color(0xFF000000);
    }
    // Copied before the group's own update at the end of this method, so the shadow takes the text
    // as it stood when the frame began.
    if (dropText && swagDialogue) dropText->set_text(swagDialogue->text);

    auto current = box ? box->animation->get_curAnim() : nullptr;
    // Switching to "normal" changes the name tested here, so this step happens once.
    if (current && current->name == "normalOpen" && current->finished) {
        box->animation->play("normal");
        dialogueOpened = true;
    }

    if (dialogueOpened && !dialogueStarted) {
        startDialogue();
        dialogueStarted = true;
    }

    if (PixG::keys->justPressed->get_ANY() && dialogueStarted) {
        PixG::sound->play(Paths::sound("clickText"), 0.8);
        // The last line stays in the list while the box closes. With three lines, the first two
        // presses advance and the third closes; isEnding keeps further presses from starting the
        // timers again.
        if (dialogueList.size() < 2 && !dialogueList.empty()) {
            if (!isEnding) beginClosing();
        } else {
            if (!dialogueList.empty()) dialogueList.erase(dialogueList.begin());
            startDialogue();
        }
    }

    PixTypedSpriteGroup<PixSprite>::update(elapsed);
}

void DialogueBox::beginClosing() {
    isEnding = true;
    const std::string song = songKey();
    if ((song == "idol" || song == "brambles") && PixG::sound->music) PixG::sound->music->fadeOut(2.2, 0);

    std::weak_ptr<DialogueBox> weak = sharedAs<DialogueBox>();
    make<PixTimer>()->start(
        0.2,
        [weak](std::shared_ptr<PixTimer>) {
            auto self = weak.lock();
            if (!self) return;
            self->box->set_alpha(self->box->alpha - 1 / 5.0);
            self->bgFade->set_alpha(self->bgFade->alpha - 1 / 5.0 * 0.7);
            if (self->portraitLeft) self->portraitLeft->set_visible(false);
            if (self->portraitRight) self->portraitRight->set_visible(false);
            if (self->swagDialogue) {
                self->swagDialogue->set_alpha(self->swagDialogue->alpha - 1 / 5.0);
                // The shadow takes the text's alpha instead of counting down by itself, so the two
                // cannot drift apart.
                if (self->dropText) self->dropText->set_alpha(self->swagDialogue->alpha);
            }
        },
        5);
    make<PixTimer>()->start(
        1.2,
        [weak](std::shared_ptr<PixTimer>) {
            auto self = weak.lock();
            if (!self) return;
            // finishThing is optional and runs before kill. If the box was destroyed in the
            // meantime, it is not called.
            if (self->finishThing) self->finishThing();
            self->kill();
        },
        1);
}
