/*
 * Builds the menu in create, then runs it from update: the up and down keys go through changeItem,
 * which restyles the items and moves the camera target, and confirming an entry other than
 * "donate" goes through selectItem, which locks input and leaves the screen change to a callback
 * at the end of a flicker. An item's ID is its index in optionShit, and both methods compare it
 * with curSelected to find the chosen sprite. The hidden week takes its own path, filling the play
 * state's statics and switching at once.
 */
#include "MainMenuState.h"

#include "Controls.h"
#include "FreeplayState.h"
#include "KeyboardScheme.h"
#include "LoadingState.h"
#include "NumTween.h"
#include "OptionsMenu.h"
#include "Paths.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixEase.h"
#include "PixFlicker.h"
#include "PixG.h"
#include "PixKeyList.h"
#include "PixKeyboard.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "PixText.h"
#include "PixTrace.h"
#include "PixTween.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "PresenceClient.h"
#include "Song.h"
#include "SoundFrontEnd.h"
#include "StoryMenuState.h"
#include "TextUtil.h"
#include "TitleState.h"
#include "TweenOptions.h"

std::string MainMenuState::velkEngineVer = "1.3";
std::string MainMenuState::gameVer = "0.2.7.1";
std::string MainMenuState::storePage;

// storePage is defined empty and gets its value here, so this has to run before the "donate" entry
// is used. The version strings are set again to the values they are defined with.
void MainMenuState::initStatics() {
    velkEngineVer = "1.3";
    gameVer = "0.2.7.1";
    storePage = "https://corvo17.itch.io/vs-brontel";
}
PIX_STARTUP(PixStartup::GAME, 50, "MainMenuState", MainMenuState::initStatics, nullptr)

const PixClass& MainMenuState::staticClass() {
    static const PixClass& cls = PixClass::define<MainMenuState>("MainMenuState")
                                     .extends<BeatState>()
                                     .field("curSelected", &MainMenuState::curSelected)
                                     .field("selectedSomethin", &MainMenuState::selectedSomethin)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(MainMenuState)

void MainMenuState::init(DataPtr TransIn, DataPtr TransOut) {
    // create builds the animation prefixes from these strings, and update and selectItem compare
    // against them to decide where to go. Renaming one means changing its atlas prefix and its
    // comparison too.
    optionShit = {"story mode", "freeplay", "donate", "options"};
    curSelected = 0;
    selectedSomethin = false;
    BeatState::init(std::move(TransIn), std::move(TransOut));
}

namespace {

std::shared_ptr<PixSprite> background(const std::string& image) {
    auto bg = make<PixSprite>(-80, 0);
    bg->loadGraphic(Paths::image(image));
    // Vertically the picture moves by 18% of the camera's travel, so 100 pixels of camera movement
    // shift it by 18; sideways it stays put.
    bg->scrollFactor->set(0, 0.18);
    bg->setGraphicSize(PixNumber::toInt(bg->width * 1.1));
    bg->updateHitbox();
    bg->screenCenter();
    bg->antialiasing = true;
    return bg;
}

}  // namespace

void MainMenuState::create() {
    PresenceClient::changePresence("In the Menus", std::nullopt);

    // Music that is already playing is left running, so coming back from another screen does not
    // restart the theme.
    if (!PixG::sound->music || !PixG::sound->music->get_playing())
        PixG::sound->playMusic(Paths::music("menuTheme"));

    persistentUpdate = true;
    persistentDraw = true;

    add(background("menuBG"));

    camFollow = make<PixObject>(0, 0, 1, 1);
    add(camFollow);

    magenta = background("menuDesat");
    magenta->visible = false;
    magenta->antialiasing = true;
    magenta->set_color(0xFFFD719B);
    add(magenta);

    menuItems = make<PixTypedGroup<PixSprite>>();
    add(menuItems);

    auto tex = Paths::getSparrowAtlas("OTQ_main_menu_assets");
    for (size_t i = 0; i < optionShit.size(); ++i) {
        auto item = make<PixSprite>(0, 60 + 160.0 * static_cast<double>(i));
        item->set_frames(tex);
        // For the first entry the two prefixes are "story mode basic" and "story mode white".
        item->animation->addByPrefix("idle", optionShit[i] + " basic", 24);
        item->animation->addByPrefix("selected", optionShit[i] + " white", 24);
        item->animation->play("idle");
        item->ID = static_cast<int>(i);
        item->screenCenter(PixAxes::X);
        menuItems->add(item);
        // Pinned to the screen, so the camera's travel toward the highlighted item shows in the
        // backgrounds and not in the items.
        item->scrollFactor->set(0, 0);
        item->antialiasing = true;
    }

    PixG::camera->follow(camFollow, PixCameraFollowStyle::LOCKON, 0.06);

    auto versionShit =
        make<PixText>(5, PixG::height - 18, 0, gameVer + " OTQ - " + velkEngineVer + " Velk Engine", 12);
    versionShit->scrollFactor->set(0, 0);
    versionShit->setFormat(std::string("VCR OSD Mono"), 16, PixColor::WHITE, std::string("left"),
                           PixTextBorderStyle::OUTLINE, PixColor::BLACK);
    add(versionShit);

    bool dfjk = PixG::save && PixG::save->data.get("dfjk").asBool();
    PlayerSettings::player1->controls->setKeyboardScheme(
        dfjk ? KeyboardScheme::Solo : KeyboardScheme::Duo(true), true);

    // A step of 0 keeps the selection but applies the highlight and the camera target, which needs
    // the items and camFollow to exist already.
    changeItem();

    BeatState::create();
}

void MainMenuState::update(double elapsed) {
    auto& pressed = PixG::keys->pressed;
    // The refusal lasts while all three keys stay down; the first step with one released clears
    // it, so the next press can report a failure again.
    if (pressed->get_D() && pressed->get_J() && pressed->get_F())
        startHiddenWeek();
    else
        hiddenWeekRefused = false;

    // Raises the volume by 0.5 per second until it reaches 0.8; from silence that takes about 1.6
    // seconds.
    if (PixG::sound->music && PixG::sound->music->get_volume() < 0.8)
        PixG::sound->music->set_volume(PixG::sound->music->get_volume() + 0.5 * PixG::elapsed);

    if (!selectedSomethin) {
        auto& controls = PlayerSettings::player1->controls;
        if (controls->get_UP_P()) {
            PixG::sound->play(Paths::sound("scrollMenu"));
            changeItem(-1);
        }
        if (controls->get_DOWN_P()) {
            PixG::sound->play(Paths::sound("scrollMenu"));
            changeItem(1);
        }
        if (controls->get_BACK()) PixG::switchState(make<TitleState>());
        if (controls->get_ACCEPT()) {
            if (optionShit[curSelected] == "donate")
                PixG::openURL(storePage, "_blank");
            else
                selectItem();
        }
    }

    BeatState::update(elapsed);

    // changeItem refreshes the hitboxes, which can change an item's width, so the items are
    // centred again on every step.
    menuItems->forEach([](std::shared_ptr<PixSprite> item) { item->screenCenter(PixAxes::X); });
}

void MainMenuState::selectItem() {
    selectedSomethin = true;
    PixG::sound->play(Paths::sound("confirmMenu"));
    PixFlicker::flicker(magenta, 1.1, 0.15, false);

    const std::string chosen = optionShit[curSelected];
    const int selected = curSelected;
    menuItems->forEach([chosen, selected](std::shared_ptr<PixSprite> item) {
        if (item->ID == selected) {
            // The screen change waits for the end of this 1-second flicker, so the 1.3-second fade
            // of the other items can still be running when it happens.
            PixFlicker::flicker(item, 1, 0.06, false, false, [chosen](std::shared_ptr<PixFlicker>) {
                if (chosen == "story mode") {
                    PixG::switchState(make<StoryMenuState>());
                    PIX_TRACE("Story Menu Selected");
                } else if (chosen == "freeplay") {
                    PixG::switchState(make<FreeplayState>());
                    PIX_TRACE("Freeplay Menu Selected");
                } else if (chosen == "options") {
                    PixG::switchState(make<OptionsMenu>());
                }
            });
        } else {
            std::weak_ptr<PixSprite> weak = item;
            PixTween::tween(
                Dynamic(item), Dynamic::record({{"alpha", 0}}), 1.3,
                TweenOptions().ease(PixEase::quadOut).onComplete([weak](std::shared_ptr<PixTween>) {
                    if (auto s = weak.lock()) s->kill();
                }));
        }
    });
}

void MainMenuState::changeItem(int step) {
    // With four items, moving up from 0 gives -1 and lands on 3; moving down from 3 gives 4 and
    // lands on 0.
    curSelected += step;
    if (curSelected >= menuItems->length)
        curSelected = 0;
    else if (curSelected < 0)
        curSelected = menuItems->length - 1;

    const int selected = curSelected;
    auto follow = camFollow;
    menuItems->forEach([selected, follow](std::shared_ptr<PixSprite> item) {
        item->animation->play("idle");
        if (item->ID == selected) {
            item->animation->play("selected");
            // The target is the centre of the item's current frame, so it is set after the
            // selected animation has started.
            follow->setPosition(item->x + item->frameWidth / 2.0, item->y + item->frameHeight / 2.0);
        }
        item->updateHitbox();
    });
}

void MainMenuState::startHiddenWeek() {
    const std::vector<std::string> playlist = {"rib-rumble", "darker", "nightmare", "strikes"};
    const std::string first = TextUtil::lowerCase(playlist[0]);
    // The chart first: a broken one (a mod's, as a rule) keeps the menu as it is.
    Dynamic song;
    try {
        song = Song::loadFromJson(first + "-hard", first);
    } catch (const std::exception& e) {
        // This method runs on every step while the keys are held; the flag keeps one failure from
        // being traced and sounded each time. The return comes before any PlayState static is
        // written.
        if (!hiddenWeekRefused) {
            PIX_TRACE(std::string(e.what()));
            PixG::sound->play(Paths::sound("cancelMenu"));
            hiddenWeekRefused = true;
        }
        return;
    }
    PlayState::storyPlaylist = playlist;
    PlayState::isStoryMode = true;
    PlayState::storyDifficulty = 2;
    PlayState::SONG = song;
    // Must be set before getNextState, which picks the level library from this number: 8 gives
    // "week8".
    PlayState::storyWeek = 8;
    PlayState::campaignScore = 0;
    PixG::switchState(LoadingState::getNextState(make<PlayState>(), true));
}
