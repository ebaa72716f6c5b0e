/*
 * Brings up the title in two stages: create prepares mods, settings, saves and the random intro
 * line, and a one-second timer then calls startIntro to build the screen. While the timer runs,
 * update hands the decoded pictures to the renderer. After that beatHit drives the credit lines by
 * beat number until skipIntro takes the black cover away. Enter first skips the intro and on a
 * later press confirms, which leads to UpdateCheck::run. The static initialized flag makes later
 * visits pass over the music start and the credits.
 */
#include "TitleState.h"

#include "StoryMenuState.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "Conductor.h"
#include "Highscore.h"
#include "LetterText.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "PixCamera.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixClass.h"
#include "PixKeyboard.h"
#include "PixNumber.h"
#include "NumTween.h"
#include "PixG.h"
#include "PixGamepad.h"
#include "PixGamepadButtonList.h"
#include "PixGamepadManager.h"
#include "PixGraphic.h"
#include "PixKeyList.h"
#include "PixKeyManager.h"
#include "PixMouse.h"
#include "PixPoint.h"
#include "PixRandom.h"
#include "PixRect.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "PixTimer.h"
#include "PixTrace.h"
#include "PixTween.h"
#include "PixTransitionableState.h"
#include "PlayerSettings.h"
#include "PortalIO.h"
#include "Replay.h"
#include "SoundFrontEnd.h"
#include "TransitionData.h"
#include "UpdateCheck.h"
#include "GraphicTransTileDiamond.h"
#include "VelkEngineData.h"
#include "displaykit/storage/FileReference.h"
#include "displaykit/render/GLRenderer.h"
#include "modkit/ModKit.h"
#include "windowkit/Assets.h"

// Static, so it outlasts this state: startIntro sets it on the first visit and reads it on the
// next ones.
bool TitleState::initialized = false;

void TitleState::initStatics() { initialized = false; }
PIX_STARTUP(PixStartup::GAME, 50, "TitleState", TitleState::initStatics, nullptr)

const PixClass& TitleState::staticClass() {
    static const PixClass& cls = PixClass::define<TitleState>("TitleState")
                                     .extends<BeatState>()
                                     .field("danceLeft", &TitleState::danceLeft)
                                     .field("transitioning", &TitleState::transitioning)
                                     .field("skippedIntro", &TitleState::skippedIntro)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(TitleState)

void TitleState::init(DataPtr TransIn, DataPtr TransOut) {
    transitioning = false;
    skippedIntro = false;
    danceLeft = false;
    curWacky.clear();
    BeatState::init(std::move(TransIn), std::move(TransOut));
}

namespace {

// The atlases startIntro shows.
constexpr const char* kIntroAtlases[] = {"palDanceTitle", "logoBumpin", "titleEnter"};

// An atlas sprite with antialiasing on.
std::shared_ptr<PixSprite> atlasSprite(double x, double y, const std::string& key) {
    auto sprite = make<PixSprite>(x, y);
    sprite->set_frames(Paths::getSparrowAtlas(key));
    sprite->antialiasing = true;
    return sprite;
}

}  // namespace

void TitleState::create() {
    // Set up before the intro text and the atlases are asked for further down.
    modkit::ModKitParams mods;
    mods.modRoot = "mods";
    mods.dirs = {"introMod"};
    modkit::ModKit::init(mods);

    // The replay folder, made when nothing of that path exists yet.
    std::error_code ec;
    // The calls take an error code and so do not throw for file errors; if the folder cannot be
    // made, the title still comes up.
    std::filesystem::path replays = std::filesystem::current_path(ec) / Replay::folder;
    if (!std::filesystem::exists(replays, ec)) std::filesystem::create_directories(replays, ec);

    try {
        PlayerSettings::init();
    } catch (const std::exception& e) {
        // A gamepad slot that went away: play on the keys that are bound.
        PIX_TRACE(std::string(e.what()));
    }

    std::vector<std::vector<std::string>> pairs;
    try {
        pairs = getIntroTextShit();
    } catch (const std::exception& e) {
        PIX_TRACE(std::string(e.what()));
    }
    // Reached with no pairs when reading the text threw. One pair with a single empty part keeps
    // the random pick and the beats that show it working.
    if (pairs.empty()) pairs.push_back({""});
    curWacky = PixG::random->getObject(pairs).value_or(std::vector<std::string>{""});

    BeatState::create();

    // The slot is bound before its data is read below.
    PixG::save->bind("quaverly", std::string("corvo17"));
    VelkEngineData::initSave();
    Highscore::load();
    // Where the chart editor's saves go when there is no save dialog.
    const Dynamic exportFolder = PixG::save->data.get("chartExportFolder");
    displaykit::FileReference::setExportFolder(exportFolder.isString() ? exportFolder.str() : "");

    // A save that has stored week flags keeps the first week open; the stored list itself is
    // not read here, the play state writes it when a story week ends.
    if (!PixG::save->data.get("weekUnlocked").isNull()) {
        auto& weeks = StoryMenuState::weekUnlocked;
        // The insert comes first so that weeks[0] exists even for an empty list. With the nine
        // start-up flags it is not taken.
        if (weeks.size() < 4) weeks.insert(weeks.begin(), true);
        if (!weeks[0]) weeks[0] = true;
    }

    // The timer holds only a weak reference, so a title that is gone by then is not kept alive and
    // startIntro is not called on it.
    std::weak_ptr<TitleState> weak = sharedAs<TitleState>();
    make<PixTimer>()->start(1, [weak](std::shared_ptr<PixTimer>) {
        if (auto self = weak.lock()) self->startIntro();
    });

    // The intro's pictures decode on workers during the timer's second.
    introAtlases_.clear();
    // Each key has its own try block, so one atlas that fails does not keep the others from being
    // requested early.
    for (const char* key : kIntroAtlases) {
        try {
            introAtlases_.push_back(Paths::getSparrowAtlas(key));
        } catch (const std::exception&) {
            // startIntro reads it again and meets the same error there, as before.
        }
    }
    // A second list, which prepareIntroPicture empties entry by entry while introAtlases_ keeps
    // its hold on the atlases until startIntro has built its sprites.
    introToPrepare_ = introAtlases_;
}

// Finishes at most one entry per call. If the first picture is still decoding and the second is
// ready, the second is sent and removed, and the next call tries the first again. An entry without
// a graphic or bitmap is simply dropped.
void TitleState::prepareIntroPicture() {
    displaykit::GLRenderer* renderer = displaykit::GLRenderer::current();
    if (!renderer) return;
    for (auto it = introToPrepare_.begin(); it != introToPrepare_.end(); ++it) {
        std::shared_ptr<PixGraphic> graphic = *it ? (*it)->get_parent() : nullptr;
        if (graphic && graphic->bitmap && !renderer->prepare(*graphic->bitmap)) continue;  // still decoding
        // The return has to follow at once, because erase makes the loop's iterator invalid.
        introToPrepare_.erase(it);
        return;
    }
}

// Splits the text into lines and each line at "--": "one--two" gives two parts, and a line without
// the mark gives one. A line break at the very end adds a last entry with one empty part, and an
// empty text gives just that entry, so the result is not empty.
std::vector<std::vector<std::string>> TitleState::getIntroTextShit() {
    std::string full = windowkit::Assets::getText(Paths::txt("introText"));
    std::vector<std::vector<std::string>> pairs;
    size_t start = 0;
    while (true) {
        size_t end = full.find('\n', start);
        std::string line = full.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<std::string> parts;
        size_t p = 0;
        while (true) {
            size_t q = line.find("--", p);
            parts.push_back(line.substr(p, q == std::string::npos ? std::string::npos : q - p));
            if (q == std::string::npos) break;
            // Moves past both characters of the mark, so that neither ends up in the next part.
            p = q + 2;
        }
        pairs.push_back(std::move(parts));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return pairs;
}

void TitleState::startIntro() {
    if (!initialized) {
        auto diamond = PixGraphic::fromClass(GraphicTransTileDiamond::bitmapClass());
        // Both transitions share this graphic, so it is marked to stay loaded across state
        // switches and when no sprite uses it.
        diamond->persist = true;
        diamond->set_destroyOnNoUse(false);

        auto tiles = [&diamond] {
            auto t = std::make_shared<TransitionTileInfo>();
            t->asset = diamond;
            t->width = 32;
            t->height = 32;
            return t;
        };
        auto region = [] {
            // Reaches past the screen on all sides: at 1280 by 720 it covers x from -200 to 1592
            // and y from -200 to 808.
            return make<PixRect>(-200, -200, PixG::width * 1.4, PixG::height * 1.4);
        };
        PixTransitionableState::defaultTransIn = make<TransitionData>(
            std::string("fade"), PixColor::BLACK, 1.0, make<PixPoint>(0, -1), tiles(), region());
        PixTransitionableState::defaultTransOut = make<TransitionData>(
            std::string("fade"), PixColor::BLACK, 0.7, make<PixPoint>(0, 1), tiles(), region());
        // This state was running before the defaults existed, so it is given them here.
        transIn = PixTransitionableState::defaultTransIn;
        transOut = PixTransitionableState::defaultTransOut;

        // Starts at volume 0, so that the fade below begins from silence.
        PixG::sound->playMusic(Paths::music("menuTheme"), 0);
        // Fade in: started when not playing, a running fade cancelled, then 0 to 0.7 over 4 s.
        auto music = PixG::sound->music;
        if (music) {
            if (!music->get_playing()) music->play();
            if (music->fadeTween) music->fadeTween->cancel();
            // The music owns the tween and the tween owns this callback, so a shared pointer in it
            // would form a cycle that keeps the sound alive.
            std::weak_ptr<PixSound> weakMusic = music;
            music->fadeTween = PixTween::num(0, 0.7, 4, nullptr, [weakMusic](double v) {
                if (auto m = weakMusic.lock()) m->volumeTween(v);
            });
        }
    }

    // At 102 beats a minute a beat lasts about 0.59 seconds, so the intro's end at beat 16 comes
    // about 9.4 seconds into the music.
    Conductor::changeBPM(102);
    persistentUpdate = true;

    auto bg = make<PixSprite>();
    bg->makeGraphic(PixG::width, PixG::height, PixColor::BLACK);
    add(bg);

    palDance = atlasSprite(PixG::width * 0.4, PixG::height * 0.07, "palDanceTitle");
    // The two dances are the halves of one picture series and do not loop; beatHit starts the
    // other half on each beat.
    palDance->animation->addByIndices("danceLeft", "palDance", {30, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                                      "", 24, false);
    palDance->animation->addByIndices("danceRight", "palDance",
                                      {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, "", 24, false);
    add(palDance);

    logoBl = atlasSprite(-150, -100, "logoBumpin");
    logoBl->animation->addByPrefix("bump", "logo bumpin", 24);
    logoBl->animation->play("bump");
    logoBl->updateHitbox();
    add(logoBl);

    titleText = atlasSprite(100, PixG::height * 0.8, "titleEnter");
    titleText->animation->addByPrefix("idle", "Press Enter to Begin", 24);
    titleText->animation->addByPrefix("press", "ENTER PRESSED", 24);
    titleText->animation->play("idle");
    titleText->updateHitbox();
    add(titleText);

    credGroup = make<PixGroup>();
    add(credGroup);
    // Not added to the state: it only keeps track of the text rows, for counting and deleting
    // them. credGroup is what gets shown, with the black cover as its first member and the rows
    // after it.
    textGroup = make<PixGroup>();
    blackScreen = make<PixSprite>();
    blackScreen->makeGraphic(PixG::width, PixG::height, PixColor::BLACK);
    credGroup->add(blackScreen);

    ngSpr = make<PixSprite>(0, PixG::height * 0.52);
    ngSpr->loadGraphic(Paths::image("gameportal_logo"));
    ngSpr->visible = false;
    // Scaling, hitbox and centring go in this order, because the centring uses the width that
    // updateHitbox refreshes.
    ngSpr->setGraphicSize(PixNumber::toInt(ngSpr->width * 0.8));
    ngSpr->updateHitbox();
    ngSpr->screenCenter(PixAxes::X);
    ngSpr->antialiasing = true;
    add(ngSpr);

    PixG::mouse->set_visible(false);
    // From here update stops preparing pictures and accepts Enter, so it is set only after the
    // sprites and groups those paths use exist.
    introStarted = true;
    introAtlases_.clear();
    introToPrepare_.clear();

    // Stands last because skipIntro removes the groups built above; a return to the title shows
    // the finished screen at once.
    if (initialized)
        skipIntro();
    else
        initialized = true;
}

void TitleState::createCoolText(const std::vector<std::string>& textArray) {
    const size_t n = textArray.size();
    for (size_t r = 0; r < n; ++r) {
        auto row = make<LetterText>(0, 0, textArray[r], true, false);
        row->screenCenter(PixAxes::X);
        // Rows are 60 pixels apart from y 200, so four names stand at 200, 260, 320 and 380.
        // Counting starts at 0 here, so the old rows have to be deleted first.
        row->set_y(200 + 60.0 * static_cast<double>(r));
        if (credGroup) credGroup->add(row);
        if (textGroup) textGroup->add(row);
    }
}

void TitleState::addMoreText(const std::optional<std::string>& text) {
    auto row = make<LetterText>(0, 0, text.value_or(""), true, false);
    row->screenCenter(PixAxes::X);
    // Reads the count before the new row joins the group: after four names the fifth row goes to
    // 200 + 4 * 60 = 440, and after deleteCoolText it starts at 200 again.
    row->set_y(200 + 60.0 * (textGroup ? textGroup->length : 0));
    if (credGroup) credGroup->add(row);
    if (textGroup) textGroup->add(row);
}

void TitleState::deleteCoolText() {
    if (!textGroup) return;
    // The loop ends only because remove with true takes the slot out of the list; a slot that was
    // merely emptied would keep it running.
    while (!textGroup->members.empty()) {
        auto first = textGroup->members[0];
        if (credGroup) credGroup->remove(first, true);
        textGroup->remove(first, true);
    }
}

void TitleState::beatHit() {
    BeatState::beatHit();
    if (logoBl) logoBl->animation->play("bump");
    // Flipped before it is read, so the first beat plays "danceRight". The null checks cover beats
    // that arrive before startIntro has built the sprites.
    danceLeft = !danceLeft;
    if (palDance) palDance->animation->play(danceLeft ? "danceRight" : "danceLeft");

    // Goes on after an early skip as well: the rows are then added to a credGroup that is no
    // longer part of the state, and beat 16 finds skippedIntro already set.
    switch (curBeat) {
        case 1:
            createCoolText({"corvo17", "dusklark", "mellowfen", "grimroller"});
            break;
        case 3:
            addMoreText(std::string("present"));
            break;
        case 4:
            deleteCoolText();
            break;
        case 5:
            createCoolText({"Velk Engine", "by"});
            break;
        case 7:
            addMoreText(std::string("VelkDeveloper"));
            break;
        case 8:
            deleteCoolText();
            if (ngSpr) ngSpr->visible = false;
            break;
        case 9:
            createCoolText({curWacky.empty() ? std::string() : curWacky[0]});
            break;
        case 11:
            // A pair with a single part passes no text, which addMoreText turns into an empty row.
            addMoreText(curWacky.size() > 1 ? std::optional<std::string>(curWacky[1]) : std::nullopt);
            break;
        case 12:
            deleteCoolText();
            break;
        case 13:
            addMoreText(std::string("Orvik"));
            break;
        case 14:
            addMoreText(std::string("Tamsel"));
            break;
        case 15:
            addMoreText(std::string("Quaverly"));
            break;
        case 16:
            skipIntro();
            break;
        default:
            break;
    }
}

void TitleState::skipIntro() {
    // Beat 16, Enter and a return to the title can all lead here, and the flag keeps the flash and
    // the removals to one time.
    if (skippedIntro) return;
    // Removed on its own because it was added to the state directly and not to credGroup.
    if (ngSpr) remove(ngSpr);
    PixG::camera->flash(PixColor::WHITE, 4);
    if (credGroup) remove(credGroup);
    skippedIntro = true;
}

void TitleState::update(double elapsed) {
    // While the timer runs, the intro's pictures go to the GPU one a frame as
    // their decodes finish, so the frame that first shows them sends none.
    if (!introStarted) prepareIntroPicture();
    if (PixG::sound->music) Conductor::songPosition = PixG::sound->music->get_time();

    if (PixG::keys->justPressed->get_F()) PixG::set_fullscreen(!PixG::get_fullscreen());

    bool pressedEnter = PixG::keys->justPressed->get_ENTER();
    // Both the manager and the last active gamepad may be null, and the keyboard result then
    // stands alone.
    if (auto gamepad = PixG::gamepads ? PixG::gamepads->lastActive : nullptr)
        if (gamepad->justPressed->get_START()) pressedEnter = true;

    // Before the screen is built there is nothing to skip or confirm.
    if (pressedEnter && introStarted && !transitioning && skippedIntro) {
        PortalIO::unlockMedal(60960);
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_wday counts from Sunday as 0, so 5 is Friday in the player's local time.
        if (local.tm_wday == 5) PortalIO::unlockMedal(61034);

        titleText->animation->play("press");
        PixG::camera->flash(PixColor::WHITE, 1);
        PixG::sound->play(Paths::sound("confirmMenu"), 0.7);
        // Blocks further confirms during the two seconds before UpdateCheck::run is called.
        transitioning = true;

        make<PixTimer>()->start(2, [](std::shared_ptr<PixTimer>) { UpdateCheck::run(); });
    }

    // Placed after the confirm test on purpose of order: the press that skips the intro sets
    // skippedIntro too late to confirm in the same step, so confirming takes a second press.
    if (pressedEnter && introStarted && !skippedIntro) skipIntro();

    BeatState::update(elapsed);
}
