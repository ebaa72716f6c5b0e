/*
 * Shows a black screen with one block of centred text and then waits for a key. create builds the
 * text once through noticeText, so needVer has to hold the found version before the switch to this
 * state. Accept opens releasesPage and leaves the notice up, while back sets leftState and
 * switches to the main menu.
 */
#include "OutdatedSubState.h"

#include "Controls.h"
#include "MainMenuState.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "PixText.h"

std::string OutdatedSubState::needVer = "IDFK LOL";
bool OutdatedSubState::leftState = false;
std::string OutdatedSubState::releasesPage = "https://github.com/VelkDev/Velk-Engine/releases/latest";

// Repeats the values given in the definitions above, so a change to one has to be made in both.
void OutdatedSubState::initStatics() {
    needVer = "IDFK LOL";
    leftState = false;
    releasesPage = "https://github.com/VelkDev/Velk-Engine/releases/latest";
}
PIX_STARTUP(PixStartup::GAME, 40, "OutdatedSubState", OutdatedSubState::initStatics, nullptr)

const PixClass& OutdatedSubState::staticClass() {
    static const PixClass& cls =
        PixClass::define<OutdatedSubState>("OutdatedSubState").extends<BeatState>().build();
    return cls;
}
PIX_REGISTER_CLASS(OutdatedSubState)

void OutdatedSubState::init(std::shared_ptr<TransitionData> TransIn, std::shared_ptr<TransitionData> TransOut) {
    BeatState::init(std::move(TransIn), std::move(TransOut));
}

std::string OutdatedSubState::noticeText() {
    return "Velk Engine is Outdated!\n" + MainMenuState::velkEngineVer +
           " is your current version\nwhile the most recent version is " + needVer +
           "!\nPress Space to go to the github or ESCAPE to ignore this!!";
}

void OutdatedSubState::create() {
    BeatState::create();
    auto bg = make<PixSprite>();
    bg->makeGraphic(PixG::width, PixG::height, PixColor::BLACK);
    add(bg);
    auto txt = make<PixText>(0, 0, PixG::width, noticeText(), 32);
    txt->setFormat(std::string("VCR OSD Mono"), 32, PixColor::WHITE, std::string("center"));
    // Centres the block on the screen; the lines inside it are centred by the format set just
    // before.
    txt->screenCenter();
    add(txt);
}

void OutdatedSubState::update(double elapsed) {
    auto controls = get_controls();
    // Both keys are read in the same step: a step with both opens the page and leaves.
    if (controls->get_ACCEPT()) PixG::openURL(releasesPage, "_blank");
    if (controls->get_BACK()) {
        // Static, so the mark outlives this state and is still there on the next visit to the
        // title.
        leftState = true;
        PixG::switchState(make<MainMenuState>());
    }
    BeatState::update(elapsed);
}
