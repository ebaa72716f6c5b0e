/*
 * Runs the week menu from three parallel tables filled in init, with curWeek and curDifficulty as
 * the shared selection. create builds the titles first, because the arrows, the difficulty word
 * and the locks are placed from them. update then eases the shown score, reads the keys and passes
 * them to changeWeek, changeDifficulty or selectWeek. The two change methods fetch the stored
 * score for the new selection, and selectWeek fills the static fields of PlayState before a timer
 * makes the switch.
 */
#include "StoryMenuState.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "Controls.h"
#include "Highscore.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "MenuCharacter.h"
#include "MenuItem.h"
#include "Paths.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixAxes.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "PixText.h"
#include "PixTimer.h"
#include "PixTrace.h"
#include "PixTransitionableState.h"
#include "PixTween.h"
#include "PlayState.h"
#include "PresenceClient.h"
#include "Song.h"
#include "SoundFrontEnd.h"
#include "TextUtil.h"

std::vector<bool> StoryMenuState::weekUnlocked(9, true);

// Nine flags stand against the eight rows of weekData, so the menu's own wrapping in changeWeek
// does not reach the last flag.
void StoryMenuState::initStatics() { weekUnlocked = std::vector<bool>(9, true); }
PIX_STARTUP(PixStartup::GAME, 50, "StoryMenuState", StoryMenuState::initStatics, nullptr)

const PixClass& StoryMenuState::staticClass() {
    static const PixClass& cls = PixClass::define<StoryMenuState>("StoryMenuState")
                                     .extends<BeatState>()
                                     .field("curDifficulty", &StoryMenuState::curDifficulty)
                                     .field("curWeek", &StoryMenuState::curWeek)
                                     .field("movedBack", &StoryMenuState::movedBack)
                                     .field("selectedWeek", &StoryMenuState::selectedWeek)
                                     .field("stopspamming", &StoryMenuState::stopspamming)
                                     .field("lerpScore", &StoryMenuState::lerpScore)
                                     .field("intendedScore", &StoryMenuState::intendedScore)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(StoryMenuState)

namespace {
std::string upperCase(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

bool StoryMenuState::isUnlocked(int week) {
    // The range tests come first, so the flag is read only for a valid index; with nine flags,
    // week 9 or week -1 gives false.
    return week >= 0 && static_cast<size_t>(week) < weekUnlocked.size() && weekUnlocked[week];
}

void StoryMenuState::init(DataPtr TransIn, DataPtr TransOut) {
    // weekData, weekCharacters and weekNames are read with the same curWeek, so a new week needs a
    // row in each, and a flag in weekUnlocked or it counts as locked. Each character row needs
    // three keys, one per figure slot.
    weekData = {{"Tutorial"},
                {"Skiddle", "Zesty", "Dudivadaz"},
                {"Creepers", "Hollow", "Beast"},
                {"Jet", "Metro", "Blasted"},
                {"Silk-Ribbons", "Skyward", "Glamour"},
                {"Cider", "Mulled", "Frost-Fearland"},
                {"Idol", "Lilies", "Brambles"},
                {"Stronger", "Grandiose", "Reality-Check"}};
    weekCharacters = {{"rival", "hero", "pal"}, {"rival", "hero", "pal"},  {"ghoul", "hero", "pal"},
                      {"jet", "hero", "pal"},   {"diva", "hero", "pal"},   {"duo-frost", "hero", "pal"},
                      {"idol", "hero", "pal"},  {"brontel", "hero", "pal"}};
    weekNames = {"",
                 "Rival Rising",
                 "Ghoul Month",
                 "JET",
                 "DIVA DOES DAMAGE",
                 "RED SNOW",
                 "crush simulator ft. quenby",
                 "Hard Times"};
    curDifficulty = 1;
    curWeek = 0;
    movedBack = false;
    selectedWeek = false;
    stopspamming = false;
    lerpScore = 0;
    intendedScore = 0;
    BeatState::init(std::move(TransIn), std::move(TransOut));
}

void StoryMenuState::create() {
    PresenceClient::changePresence("In the Menus", std::nullopt);

    transIn = PixTransitionableState::defaultTransIn;
    transOut = PixTransitionableState::defaultTransOut;

    // Starts the menu music only when a music object exists and has stopped; music that is already
    // playing runs on without a restart.
    if (PixG::sound->music && !PixG::sound->music->get_playing())
        PixG::sound->playMusic(Paths::music("menuTheme"));

    persistentUpdate = true;
    persistentDraw = true;

    scoreText = make<PixText>(10, 10, 0);
    scoreText->setFormat(std::string("VCR OSD Mono"), 32);

    txtWeekTitle = make<PixText>(0, 10, 0, std::string(""));
    txtWeekTitle->setFormat(std::string("VCR OSD Mono"), 32, PixColor::WHITE, std::string("right"));
    txtWeekTitle->set_alpha(0.7);

    auto ui_tex = Paths::getSparrowAtlas("campaign_menu_UI_assets");

    // Made this early because the titles take their y from its lower edge, but added further down,
    // after the titles and the difficulty selectors.
    auto band = make<PixSprite>(0, 56);
    band->makeGraphic(PixG::width, 400, PixColor(0xFFF9CF51));

    grpWeekText = make<PixTypedGroup<MenuItem>>();
    add(grpWeekText);

    auto blackBar = make<PixSprite>(0, 0);
    blackBar->makeGraphic(PixG::width, 56, PixColor::BLACK);
    add(blackBar);

    grpWeekCharacters = make<PixTypedGroup<MenuCharacter>>();
    grpLocks = make<PixTypedGroup<PixSprite>>();
    add(grpLocks);

    PIX_TRACE("Line 70");

    for (size_t i = 0; i < weekData.size(); ++i) {
        const int week = static_cast<int>(i);
        auto weekThing = make<MenuItem>(0, band->y + band->height + 10, week);
        // Stacks the titles below the band with 20 pixels between them. The band ends at 56 + 400,
        // so the base is 466, and a title 100 high for week 2 would land at 466 + 2 * 120 = 706.
        weekThing->set_y(weekThing->y + (weekThing->get_height() + 20) * week);
        weekThing->targetY = week;
        grpWeekText->add(weekThing);
        weekThing->screenCenter(PixAxes::X);
        weekThing->set_antialiasing(true);

        if (!isUnlocked(week)) {
            // Only x is given here; update copies the y of the matching title in every step,
            // finding it through the ID set below.
            auto lock = make<PixSprite>(weekThing->x + weekThing->get_width() + 10);
            lock->set_frames(ui_tex);
            lock->animation->addByPrefix("lock", "lock");
            lock->animation->play("lock");
            lock->ID = week;
            lock->set_antialiasing(true);
            grpLocks->add(lock);
        }
    }

    PIX_TRACE("Line 96");

    for (int slot = 0; slot < 3; ++slot) {
        // Spaces the three figures a quarter of the screen apart: at a width of 1280 they start at
        // x 170, 490 and 810.
        auto figure =
            make<MenuCharacter>(PixG::width * 0.25 * (slot + 1) - 150, weekCharacters[curWeek][slot]);
        figure->set_y(figure->y + 70);
        figure->set_antialiasing(true);
        // Size and position are adjusted once, for the character the figure is created with. Later
        // week changes go through updateText, which plays another animation on the same three
        // figures and adjusts only the one in slot 0.
        const std::string& key = figure->character;
        if (key == "hero") {
            figure->setGraphicSize(PixNumber::toInt(figure->width * 0.9));
            figure->updateHitbox();
            figure->set_x(figure->x - 80);
        } else if (key == "rival" || key == "pal") {
            figure->setGraphicSize(PixNumber::toInt(figure->width * 0.5));
            figure->updateHitbox();
        } else if (key == "duo-frost") {
            figure->setGraphicSize(PixNumber::toInt(figure->width * 0.9));
            figure->updateHitbox();
        } else if (key == "jet") {
            figure->set_flipX(true);
        } else if (key == "brontel") {
            figure->set_y(figure->y - 200);
        }
        grpWeekCharacters->add(figure);
    }

    difficultySelectors = make<PixTypedGroup<PixSprite>>();
    add(difficultySelectors);

    PIX_TRACE("Line 124");

    // The selectors sit beside the first title, so weekData must have at least one row and the
    // loop above must have run.
    auto first = grpWeekText->members[0];
    leftArrow = make<PixSprite>(first->x + first->get_width() + 10, first->y + 10);
    leftArrow->set_frames(ui_tex);
    leftArrow->animation->addByPrefix("idle", "arrow left");
    leftArrow->animation->addByPrefix("press", "arrow push left");
    leftArrow->animation->play("idle");
    difficultySelectors->add(leftArrow);

    sprDifficulty = make<PixSprite>(leftArrow->x + 130, leftArrow->y);
    sprDifficulty->set_frames(ui_tex);
    sprDifficulty->animation->addByPrefix("easy", "EASY");
    sprDifficulty->animation->addByPrefix("normal", "NORMAL");
    sprDifficulty->animation->addByPrefix("hard", "HARD");
    sprDifficulty->animation->play("easy");
    // Called with no change, to show the difficulty set in init in place of the "easy" picture
    // just started. It uses both sprDifficulty and leftArrow, so it cannot move above either of
    // them.
    changeDifficulty();
    difficultySelectors->add(sprDifficulty);

    rightArrow = make<PixSprite>(sprDifficulty->x + sprDifficulty->get_width() + 50, leftArrow->y);
    rightArrow->set_frames(ui_tex);
    rightArrow->animation->addByPrefix("idle", "arrow right");
    rightArrow->animation->addByPrefix("press", "arrow push right", 24, false);
    rightArrow->animation->play("idle");
    difficultySelectors->add(rightArrow);

    PIX_TRACE("Line 150");

    add(band);
    add(grpWeekCharacters);

    txtTracklist = make<PixText>(PixG::width * 0.05, band->height + 100, 0, std::string("Tracks"), 32);
    txtTracklist->set_alignment(std::string("center"));
    txtTracklist->set_font(Paths::font("vcr.ttf"));
    txtTracklist->set_color(PixColor(0xFFE55777));
    add(txtTracklist);
    add(scoreText);
    add(txtWeekTitle);

    // Comes after the figures and txtTracklist exist, since it writes to both.
    updateText();

    PIX_TRACE("Line 165");

    BeatState::create();
}

void StoryMenuState::update(double elapsed) {
    // Closes half the gap in each step, rounding down. From 0 towards 1000 it shows 500, 750, 875,
    // 937, 968 and 984, then reaches 992 and jumps to 1000 through the test below. Without that
    // jump a rising score would stay at 999, because 999.5 rounds down again.
    lerpScore = PixNumber::floorInt(lerpScore + (intendedScore - lerpScore) * 0.5);
    if (std::abs(static_cast<double>(lerpScore) - intendedScore) <= 10) lerpScore = intendedScore;

    scoreText->set_text("WEEK SCORE:" + std::to_string(lerpScore));

    txtWeekTitle->set_text(upperCase(weekNames[curWeek]));
    // Keeps the right edge 10 pixels from the screen's edge. It has to follow set_text, as the
    // width depends on the title just set.
    txtWeekTitle->set_x(PixG::width - (txtWeekTitle->get_width() + 10));

    difficultySelectors->visible = isUnlocked(curWeek);

    // The titles move while the list scrolls, so each lock takes its title's y again in every
    // step. The ID is checked against the group before it is used as an index.
    grpLocks->forEach([this](std::shared_ptr<PixSprite> lock) {
        if (lock->ID >= 0 && lock->ID < grpWeekText->length && grpWeekText->members[lock->ID])
            lock->set_y(grpWeekText->members[lock->ID]->y);
    });

    if (!movedBack) {
        auto controls = get_controls();
        if (!selectedWeek) {
            if (controls->get_UP_P()) changeWeek(-1);
            if (controls->get_DOWN_P()) changeWeek(1);

            rightArrow->animation->play(controls->get_RIGHT() ? "press" : "idle");
            leftArrow->animation->play(controls->get_LEFT() ? "press" : "idle");

            if (controls->get_RIGHT_P()) changeDifficulty(1);
            if (controls->get_LEFT_P()) changeDifficulty(-1);
        }
        // A step without confirm clears the refusal, so a new press is traced and sounded again,
        // while holding the key repeats neither.
        if (controls->get_ACCEPT())
            selectWeek();
        else
            chartRefused = false;
    }

    // Tested after confirm: when both keys arrive in one step and the week starts, selectedWeek is
    // already set and back is ignored.
    if (get_controls()->get_BACK() && !movedBack && !selectedWeek) {
        PixG::sound->play(Paths::sound("cancelMenu"));
        movedBack = true;
        PixG::switchState(make<MainMenuState>());
    }

    BeatState::update(elapsed);
}

void StoryMenuState::selectWeek() {
    if (!isUnlocked(curWeek)) return;

    // Stays empty for difficulty 1. For the week that begins with "Creepers", hard asks for
    // "creepers-hard" and normal for "creepers", with "creepers" as the second argument both
    // times.
    std::string diffic;
    if (curDifficulty == 0) diffic = "-easy";
    if (curDifficulty == 2) diffic = "-hard";

    // The chart first: a broken one (a mod's, as a rule) keeps the menu as it is.
    const std::string firstSong = TextUtil::lowerCase(weekData[curWeek][0]);
    Dynamic song;
    try {
        song = Song::loadFromJson(firstSong + diffic, firstSong);
    } catch (const std::exception& e) {
        if (!chartRefused) {
            PIX_TRACE(std::string(e.what()));
            PixG::sound->play(Paths::sound("cancelMenu"));
            chartRefused = true;
        }
        // Leaves before any PlayState field or selection flag is written, so the player can pick
        // another week or difficulty.
        return;
    }

    if (!stopspamming) {
        PixG::sound->play(Paths::sound("confirmMenu"));
        grpWeekText->members[curWeek]->startFlashing();
        // Member 1 is the middle figure, which has the "hero" key in every row of weekCharacters;
        // another key there would need its own confirm animation.
        grpWeekCharacters->members[1]->animation->play("heroConfirm");
        stopspamming = true;
    }

    // The whole week is handed over, including the first song, whose chart is already loaded into
    // SONG below.
    PlayState::storyPlaylist = weekData[curWeek];
    PlayState::isStoryMode = true;
    selectedWeek = true;

    PlayState::storyDifficulty = curDifficulty;
    PlayState::SONG = song;
    PlayState::storyWeek = curWeek;
    PlayState::campaignScore = 0;
    // The one-second wait leaves time for the flash and the cheer. The callback captures nothing,
    // so all it relies on is the static PlayState data set above.
    make<PixTimer>()->start(
        1, [](std::shared_ptr<PixTimer>) { LoadingState::loadAndSwitchState(make<PlayState>(), true); });
}

// Steps round the three difficulties: 2 plus 1 gives 0, and 0 minus 1 gives 2. A change of 0 only
// refreshes the picture and the score.
void StoryMenuState::changeDifficulty(int change) {
    curDifficulty += change;
    if (curDifficulty < 0) curDifficulty = 2;
    if (curDifficulty > 2) curDifficulty = 0;

    // Each word picture has its own horizontal offset, set again at every change so that the
    // previous word's value does not remain.
    sprDifficulty->offset->x = 0;
    switch (curDifficulty) {
        case 0:
            sprDifficulty->animation->play("easy");
            sprDifficulty->offset->x = 20;
            break;
        case 1:
            sprDifficulty->animation->play("normal");
            sprDifficulty->offset->x = 70;
            break;
        case 2:
            sprDifficulty->animation->play("hard");
            sprDifficulty->offset->x = 20;
            break;
    }

    // The start values must be set before the tween, which runs from the sprite's present state.
    // With the arrow at y 476 the word goes from 461 to 491 while it fades in, within 0.07
    // seconds.
    sprDifficulty->set_alpha(0);
    sprDifficulty->set_y(leftArrow->y - 15);
    intendedScore = Highscore::getWeekScore(curWeek, curDifficulty);

    PixTween::tween(Dynamic(sprDifficulty), Dynamic::record({{"y", leftArrow->y + 15}, {"alpha", 1}}), 0.07);
}

void StoryMenuState::changeWeek(int change) {
    curWeek += change;
    const int weeks = static_cast<int>(weekData.size());
    // Wraps at both ends: with eight weeks, 7 plus 1 gives 0 and 0 minus 1 gives 7. It must come
    // before the loop and updateText, which index by curWeek.
    if (curWeek >= weeks)
        curWeek = 0;
    else if (curWeek < 0)
        curWeek = weeks - 1;

    const bool open = isUnlocked(curWeek);
    for (int k = 0; k < grpWeekText->length; ++k) {
        auto item = grpWeekText->members[k];
        if (!item) continue;
        // targetY is the distance in rows from the selected week: with curWeek 2, row 0 gets -2,
        // row 2 gets 0 and row 5 gets 3. Only row 0 of that count can be fully opaque, and only
        // when its week is unlocked.
        item->targetY = k - curWeek;
        item->set_alpha(item->targetY == 0 && open ? 1 : 0.6);
    }

    PixG::sound->play(Paths::sound("scrollMenu"));

    updateText();
}

void StoryMenuState::updateText() {
    // Must run before the offsets below, which are chosen by the name of the animation now playing
    // on the first figure.
    for (int slot = 0; slot < 3 && slot < grpWeekCharacters->length; ++slot)
        grpWeekCharacters->members[slot]->animation->play(weekCharacters[curWeek][slot]);

    std::string tracks = "Tracks\n";

    auto figure = grpWeekCharacters->members[0];
    // With no animation playing the name is empty, and the last branch supplies the offset.
    const std::string anim = figure->animation->get_name().value_or("");
    double factor = 1;
    if (anim == "rival") {
        figure->offset->set(120, 200);
    } else if (anim == "diva") {
        figure->offset->set(100, 200);
    } else if (anim == "duo-frost") {
        figure->offset->set(200, 200);
        factor = 0.99;
    } else if (anim == "idol") {
        figure->offset->set(130, 0);
        factor = 1.4;
    } else {
        figure->offset->set(100, 100);
    }
    figure->setGraphicSize(PixNumber::toInt(figure->width * factor));

    // The heading already ends in a line break and each song begins with one, which leaves a blank
    // line between "TRACKS" and the first song.
    for (const std::string& song : weekData[curWeek]) tracks += "\n" + song;
    txtTracklist->set_text(upperCase(tracks));

    // Centres the new text by its present width and then shifts it left by 35 percent of the
    // screen, 448 pixels at a width of 1280. Centring again each time keeps the shift from adding
    // up.
    txtTracklist->screenCenter(PixAxes::X);
    txtTracklist->set_x(txtTracklist->x - PixG::width * 0.35);

    // Sets only the target; update moves the shown number towards it.
    intendedScore = Highscore::getWeekScore(curWeek, curDifficulty);
}
