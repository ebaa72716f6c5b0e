/*
 * Builds the pause menu in init and then drives it from update. init starts the silent music, lays
 * out the backdrop, corner text and rows, and ends by highlighting the first row and choosing the
 * camera. After that, update raises the volume, moves the highlight through changeSelection and
 * acts on the chosen item by its text, so the strings in menuItems and those compared in update
 * must match.
 */
#include "PauseSubState.h"

#include "CameraFrontEnd.h"
#include "Controls.h"
#include "LetterText.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "PixCallback.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixColor.h"
#include "PixEase.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRandom.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTween.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"
#include "TextUtil.h"
#include "TweenOptions.h"

const PixClass& PauseSubState::staticClass() {
    using P = PauseSubState;
    static const PixClass& cls = PixClass::define<PauseSubState>("PauseSubState")
                                     .extends<BeatSubstate>()
                                     .field("grpMenuShit", &P::grpMenuShit)
                                     .field("menuItems", &P::menuItems)
                                     .field("curSelected", &P::curSelected)
                                     .field("pauseMusic", &P::pauseMusic)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PauseSubState)

namespace {

// A line of the corner text: 32-pixel text fitted to its content.
std::shared_ptr<PixText> cornerText(double y, const std::string& text) {
    auto t = make<PixText>(20, y, 0, std::string(), 32);
    t->set_text(t->text + text);
    t->scrollFactor->set(0, 0);
    t->setFormat(Paths::font("vcr.ttf"), 32);
    // Callers place the text by its width, so the size has to be settled after the font is set.
    t->updateHitbox();
    return t;
}

}  // namespace

void PauseSubState::init(double, double) {
    curSelected = 0;
    menuItems = {"Resume", "Restart Song", "Exit to menu"};
    BeatSubstate::init();

    pauseMusic = make<PixSound>();
    pauseMusic->loadEmbedded(Paths::music("breakfast"), true, true);
    // Silent before play is called, so the fade in update starts from nothing.
    pauseMusic->set_volume(0);
    const int half = PixNumber::toInt(pauseMusic->get_length() / 2);
    // Starts at a random point in the first half: a track of length 120000 begins between 0 and
    // 60000.
    pauseMusic->play(false, PixG::random->int_(0, half));
    PixG::sound->list->add(pauseMusic);

    auto bg = make<PixSprite>(0, 0);
    bg->makeGraphic(PixG::width, PixG::height, PixColor::BLACK);
    bg->set_alpha(0);
    bg->scrollFactor->set(0, 0);
    add(bg);

    auto levelInfo = cornerText(15, PixDynamicConvert<std::string>::from(PlayState::SONG.get("song")));
    add(levelInfo);
    auto levelDifficulty = cornerText(15 + 32, TextUtil::difficultyString().value_or(""));
    add(levelDifficulty);

    for (const auto& t : {levelInfo, levelDifficulty}) {
        t->set_alpha(0);
        // Leaves 20 pixels to the right edge: on a 1280 pixel wide screen a text 300 wide goes to
        // x 960.
        t->set_x(PixG::width - (t->get_width() + 20));
    }

    // A lambda, so that every tween gets fresh options and a start delay set for one does not
    // reach another.
    auto ease = [] { return TweenOptions().ease(PixEase::quartInOut); };
    PixTween::tween(Dynamic(bg), Dynamic::record({{"alpha", 0.6}}), 0.4, ease());
    PixTween::tween(Dynamic(levelInfo), Dynamic::record({{"alpha", 1}, {"y", 20}}), 0.4,
                    ease().startDelay(0.3));
    // The second line slides from y 47 to 52, the same 5 pixels as the first, and starts 0.2 s
    // after it.
    PixTween::tween(Dynamic(levelDifficulty), Dynamic::record({{"alpha", 1}, {"y", levelDifficulty->y + 5}}),
                    0.4, ease().startDelay(0.5));

    grpMenuShit = make<PixTypedGroup<LetterText>>();
    add(grpMenuShit);
    for (size_t i = 0; i < menuItems.size(); ++i) {
        // Rows start 70 pixels apart, at y 30, 100 and 170.
        auto row = make<LetterText>(0, 30 + 70.0 * static_cast<double>(i), menuItems[i], true, false);
        row->isMenuItem = true;
        row->targetY = static_cast<double>(i);
        grpMenuShit->add(row);
    }

    // Needs the rows in the group already: it moves nothing, but dims the rows that are not
    // selected.
    changeSelection(0);

    // Everything of the menu draws on the camera added last, the play state's heads-up camera.
    const auto& all = *PixG::cameras->list;
    if (!all.empty()) set_cameras(std::make_shared<CameraList>(CameraList{all.back()}));
}

void PauseSubState::destroy() {
    if (pauseMusic) pauseMusic->destroy();
    BeatSubstate::destroy();
}

void PauseSubState::update(double elapsed) {
    // Rises by 0.01 a second, so from silence it takes about 50 seconds to reach 0.5.
    if (pauseMusic && pauseMusic->get_volume() < 0.5)
        pauseMusic->set_volume(pauseMusic->get_volume() + 0.01 * elapsed);

    BeatSubstate::update(elapsed);

    auto controls = get_controls();
    if (!controls) return;
    const bool upP = controls->get_UP_P();
    const bool downP = controls->get_DOWN_P();
    const bool accepted = controls->get_ACCEPT();

    if (upP) changeSelection(-1);
    if (downP) changeSelection(1);

    // Tested after the moves, so pressing down and accept in the same frame picks the newly
    // highlighted row.
    if (accepted) {
        const std::string& daSelected = menuItems[curSelected];
        if (daSelected == "Resume") {
            close();
        } else if (daSelected == "Restart Song") {
            PixG::resetState();
        } else if (daSelected == "Exit to menu") {
            PlayState::loadRep = false;
            PixG::switchState(make<MainMenuState>());
        }
    }
}

// Wraps one step past either end: with three items, 0 - 1 goes to 2 and 2 + 1 goes to 0. A larger
// change that runs over lands on the end item, not on the remainder.
void PauseSubState::changeSelection(int change) {
    const int count = static_cast<int>(menuItems.size());
    curSelected += change;
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;

    int k = 0;
    for (const auto& row : grpMenuShit->members) {
        if (!row) continue;
        // The row's distance from the selected one: with item 1 selected the three rows get -1, 0
        // and 1. The 0 marks the row to draw at full opacity.
        row->targetY = k - curSelected;
        k++;
        row->set_alpha(0.6);
        if (row->targetY == 0) row->set_alpha(1);
    }
}
