// The play state's set-up: the chart, the cameras, the stage and the three
// characters, the receptor groups and the notes, the heads-up display and the
// choice between a story intro and the plain count-in.
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "CameraFrontEnd.h"
#include "Character.h"
#include "CharacterRoster.h"
#include "Conductor.h"
#include "DialogueBox.h"
#include "FreeplayState.h"
#include "HealthIcon.h"
#include "Hero.h"
#include "MainMenuState.h"
#include "Note.h"
#include "Paths.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixBar.h"
#include "PixCamera.h"
#include "PixEase.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTextBorderStyle.h"
#include "PixTimer.h"
#include "PixTrace.h"
#include "PixTrail.h"
#include "PixTween.h"
#include "PlayState.h"
#include "PresenceClient.h"
#include "Replay.h"
#include "Song.h"
#include "SoundFrontEnd.h"
#include "StoryMenuState.h"
#include "TextUtil.h"
#include "TweenOptions.h"

namespace {

// A saved option read as a Bool; a missing one is false.
bool option(const char* key) {
    if (!PixG::save || !PixG::save->data.isRecord()) return false;
    return PixG::save->data.get(key).asBool();
}

// A chart key as text ("" for none).
std::string chartText(const char* key) {
    return PixDynamicConvert<std::string>::from(PlayState::SONG.get(key));
}

const std::string kVcr = Paths::font("vcr.ttf");

// The songs whose dialogue comes from a file "data/<song>/<song>Dialogue.txt".
const std::vector<std::string> kDialogueFiles = {"idol",    "lilies",    "brambles",  "rib-rumble",
                                                 "darker",  "grandiose", "nightmare", "reality-check",
                                                 "strikes", "stronger"};

// The story songs that open with the academy intro before their dialogue.
const std::vector<std::string> kAcademyIntros = {"idol",          "brambles",  "rib-rumble",
                                                 "darker",        "grandiose", "nightmare",
                                                 "reality-check", "strikes",   "stronger"};

bool contains(const std::vector<std::string>& list, const std::string& s) {
    for (const auto& e : list)
        if (e == s) return true;
    return false;
}

// A character the chart names that the roster does not have is made all the
// same, as the roster leaves it (no frames of its own, no animations); the
// chart and the name are traced once.
void traceUnknownCharacter(const char* key) {
    // Traces a character name the roster lacks and changes nothing: create builds rival and hero
    // from the same chart names afterwards, known or not.
    const Dynamic asked = PlayState::SONG.get(key);
    const std::string name = chartText(key);
    if (CharacterRoster::has(name)) return;
    const std::string file = Song::fileOf(PlayState::SONG);
    const std::string chart =
        file.empty() ? "The chart of \"" + chartText("song") + "\"" : "Chart \"" + file + "\"";
    // Static, so it outlives the play state: starting the same chart again adds no second trace.
    static auto* traced = new std::set<std::string>();
    // insert reports false when this chart, key and name were traced before. The newlines keep the
    // parts apart, so one unknown name used for both player1 and player2 gives two entries and two
    // traces.
    if (!traced->insert(chart + '\n' + key + '\n' + name).second) return;
    const std::string what = asked.isNull() ? std::string("names no ") + key + " character"
                                            : std::string("asks for the ") + key + " character \"" + name +
                                                  "\", which the game does not have";
    PIX_TRACE(chart + " " + what + "; the default graphic stands in, without animations");
}

// Makes a new list on each call, so two objects given the results of two calls do not share one
// list.
std::shared_ptr<PixBasic::CameraList> only(const std::shared_ptr<PixCamera>& camera) {
    return std::make_shared<PixBasic::CameraList>(PixBasic::CameraList{camera});
}

}  // namespace

// Keeps a chart that is already set and otherwise falls back to the tutorial. False means that
// fallback failed too, and create then leaves for a menu.
bool PlayState::ensureChart() {
    if (!SONG.isNull()) return true;
    try {
        SONG = Song::loadFromJson("tutorial", "tutorial");
        return true;
    } catch (const std::exception& e) {
        PIX_TRACE(std::string("No chart to play: ") + e.what());
        // SONG stays null after a failure, so the next call tries the load again instead of
        // returning true at the top.
        SONG = Dynamic();
        return false;
    }
}

// False means a song from kDialogueFiles whose file failed to load or was empty. A song without
// dialogue returns true and leaves the dialogue field as it was, so true does not promise new
// lines.
bool PlayState::loadDialogue() {
    const std::string song = TextUtil::lowerCase(chartText("song"));
    if (song == "tutorial") {
        dialogue = {"Hey you're pretty cute.", "Use the arrow keys to keep up \nwith me singing."};
    } else if (song == "skiddle") {
        dialogue = {"HEY!", "You think you can just sing\nwith my daughter like that?",
                    "If you want to date her...", "You're going to have to go \nthrough ME first!"};
    } else if (song == "zesty") {
        dialogue = {"Not too shabby boy.", ""};
    } else if (song == "dudivadaz") {
        dialogue = {"gah you think you're hot stuff?", "If you can beat me here...",
                    "Only then I will even CONSIDER letting you\ndate my daughter!"};
    } else if (contains(kDialogueFiles, song)) {
        const std::string path = Paths::txt(song + "/" + song + "Dialogue");
        std::vector<std::string> lines;
        try {
            lines = TextUtil::textFileLines(path);
        } catch (const std::exception& e) {
            PIX_TRACE("The dialogue file \"" + path + "\" could not be read: " + e.what());
            return false;
        }
        // No lines at all and one single empty line both count as an empty file; blank lines among
        // others are kept.
        if (lines.empty() || (lines.size() == 1 && lines[0].empty())) {
            PIX_TRACE("The dialogue file \"" + path + "\" holds no lines");
            return false;
        }
        dialogue = lines;
    }
    return true;
}

void PlayState::returnToMenu() {
    if (isStoryMode)
        PixG::switchState(make<StoryMenuState>());
    else
        PixG::switchState(make<FreeplayState>());
}

// Order matters here. The chart is settled before tempo, dialogue, stage and characters are taken
// from it, the partner is picked from curStage after buildStage, and strumLine and the notes must
// exist before the HUD and camera steps that dereference them.
void PlayState::create() {
    Conductor::safeFrames = option("etternaMode") ? 7 : 10;

    if (auto music = PixG::sound->music) music->cleanup(music->autoDestroy, true);

    // repPresses and repReleases are also positions: when a replay without a timeline plays back,
    // keyShit uses them as indices into the recorded lists, so they have to start at zero for
    // playback to begin with the first event.
    sicks = bads = shits = goods = misses = repPresses = repReleases = 0;

    if (storyDifficulty == 0)
        storyDifficultyText = "Easy";
    else if (storyDifficulty == 1)
        storyDifficultyText = "Normal";
    else if (storyDifficulty == 2)
        storyDifficultyText = "Hard";

    // Three variants are folded into their base name for the presence icon; other names pass
    // through unchanged. SONG itself is not touched, so the characters and health icons still use
    // the full name.
    iconRPC = chartText("player2");
    if (iconRPC == "diva-car")
        iconRPC = "diva";
    else if (iconRPC == "beast-frost")
        iconRPC = "beast";
    else if (iconRPC == "idol-angry")
        iconRPC = "idol";

    detailsText = isStoryMode ? "Story Mode: Week " + std::to_string(storyWeek) : "Freeplay";
    detailsPausedText = "Paused - " + detailsText;

    PresenceClient::changePresence(
        detailsText + " " + chartText("song") + " (" + storyDifficultyText + ") " + generateRanking(),
        "\nAcc: " + PixNumber::toString(truncateFloat(accuracy, 2)) +
            "% | Score: " + std::to_string(songScore) + " | Misses: " + std::to_string(misses),
        iconRPC);

    camGame = make<PixCamera>();
    camHUD = make<PixCamera>();
    // The HUD camera lies over the game camera, so its background has to be transparent or it
    // would cover the stage.
    camHUD->bgColor.set_alpha(0);
    PixG::cameras->reset(camGame);
    PixG::cameras->add(camHUD);
    // Objects without a camera list of their own go to camGame alone. That is why the HUD parts
    // further down are given camHUD explicitly.
    PixCamera::defaultCameras = only(camGame);

    persistentUpdate = true;
    persistentDraw = true;

    // On this path the stage, characters, notes and HUD stay unbuilt, so code that can still run
    // before the switch has to cope with null members; noChart_ marks the case. The base create
    // still runs.
    if (!ensureChart()) {
        noChart_ = true;
        returnToMenu();
        BeatState::create();
        return;
    }

    Conductor::mapBPMChanges(SONG);
    Conductor::changeBPM(SONG.get("bpm").asInt());

    const bool haveDialogue = loadDialogue();
    traceUnknownCharacter("player2");
    traceUnknownCharacter("player1");

    buildStage();
    const std::string partner = partnerForStage(curStage);

    pal = make<Character>(400, 130, partner);
    pal->scrollFactor->set(0.95, 0.95);

    const std::string player2 = chartText("player2");
    rival = make<Character>(100, 100, player2);

    // The camera's starting point, taken before the branches below move rival. A branch that only
    // shifts rival therefore leaves the camera aimed at the old midpoint, unless it also changes
    // camPos or calls midpointPlus300.
    auto camPos = rival->getGraphicMidpoint();
    // Measures rival again, so it must be called after the branch has moved it: for "idol" the
    // shift of 150 and 360 comes first, then the target is set 300 to the right of the new
    // midpoint.
    auto midpointPlus300 = [&] {
        auto mid = rival->getGraphicMidpoint();
        camPos->set(mid->x + 300, mid->y);
        mid->put();
    };
    if (player2 == "shade") {
        camPos->x += 400;
        camPos->y += 700;
        rival->set_y(rival->y + 350);
    } else if (player2 == "rival") {
        camPos->x += 400;
    } else if (player2 == "sprout") {
        camPos->x += 400;
        rival->set_y(rival->y - 700);
        rival->set_x(rival->x - 1600);
        rival->set_visible(false);
    } else if (player2 == "umbra") {
        camPos->x += 400;
        rival->set_y(rival->y + 140);
    } else if (player2 == "pal") {
        // When the opponent is pal itself, rival takes over pal's place and the partner is hidden,
        // so the same character is not seen twice. The partner object still exists, and later code
        // may use it.
        rival->setPosition(pal->x, pal->y);
        pal->set_visible(false);
        if (isStoryMode) {
            camPos->x += 600;
            tweenCamIn();
        }
    } else if (player2 == "beast") {
        rival->set_y(rival->y + 100);
    } else if (player2 == "beast-frost") {
        rival->set_y(rival->y + 130);
    } else if (player2 == "duo-frost") {
        rival->set_x(rival->x - 500);
    } else if (player2 == "jet") {
        camPos->x += 600;
        rival->set_y(rival->y + 300);
    } else if (player2 == "pie") {
        camPos->x += 400;
        rival->set_y(rival->y + 100);
    } else if (player2 == "brontel" || player2 == "brontel2" || player2 == "brontel3") {
        rival->set_x(rival->x - 300);
        rival->set_y(rival->y + 450);
    } else if (player2 == "idol" || player2 == "idol-angry") {
        rival->set_x(rival->x + 150);
        rival->set_y(rival->y + 360);
        midpointPlus300();
    } else if (player2 == "wraith") {
        rival->set_x(rival->x - 150);
        rival->set_y(rival->y + 100);
        midpointPlus300();
    } else if (player2 == "ghoul") {
        rival->set_y(rival->y + 200);
    }

    hero = make<Hero>(770, 450, chartText("player1"));

    // Stage offsets come on top of the player2 offsets above. A "wraith" rival on "plazaEvil" is
    // moved down by 100 and then up by 80, ending 20 lower than it was built.
    auto moveBy = [](const std::shared_ptr<Character>& c, double dx, double dy) {
        c->set_x(c->x + dx);
        c->set_y(c->y + dy);
    };
    if (curStage == "verdicthall") {
        moveBy(hero, 100, 90);
        moveBy(pal, -100, 100);
    } else if (curStage == "cruiser") {
        moveBy(hero, 260, -220);
        // create makes neither fastCar nor cruiser, so for this stage both must be set by the time
        // buildStage returns.
        resetFastCar();
        add(fastCar);
    } else if (curStage == "plaza") {
        moveBy(hero, 200, 0);
    } else if (curStage == "plazaEvil") {
        moveBy(hero, 320, 0);
        moveBy(rival, 0, -80);
    } else if (curStage == "academy" || curStage == "academyEvil") {
        if (curStage == "academyEvil") add(make<PixTrail>(rival, nullptr, 4, 24, 0.3, 0.069));
        moveBy(hero, 200, 220);
        moveBy(pal, 180, 300);
    } else if (curStage == "terror") {
        moveBy(hero, 400, 0);
        moveBy(pal, 130, 50);
    }

    add(pal);
    if (curStage == "cruiser") add(cruiser);
    add(rival);
    add(hero);

    // Built for each run that gets this far, but not added to the state here; just the two
    // academyIntro branches below receive it.
    auto doof = make<DialogueBox>(false, dialogue);
    doof->scrollFactor->set(0, 0);
    {
        // The box stores this callback, so a strong pointer would let it keep the play state
        // alive. The destroyed_ test covers a state that has been torn down while something still
        // holds it.
        std::weak_ptr<PlayState> weak = weakSelf();
        doof->finishThing = [weak] {
            auto self = weak.lock();
            if (self && !self->destroyed_) self->startCountdown();
        };
    }

    // Song time is in milliseconds, so the clock stands five seconds before the song's zero while
    // the notes are generated.
    Conductor::songPosition = -5000;

    // Read through judgingOption, as is the value stored in the replay below, so layout and
    // recording agree on the scroll direction.
    const bool downscroll = judgingOption("downscroll").asBool();
    // Serves as a position mark and is not added to the state here. On a screen 720 high its y is
    // 50, or 555 with downscroll.
    strumLine = make<PixSprite>(0, 50);
    strumLine->makeGraphic(PixG::width, 10);
    strumLine->scrollFactor->set(0, 0);
    if (downscroll) strumLine->set_y(PixG::height - 165);

    strumLineNotes = make<PixTypedGroup<PixSprite>>();
    add(strumLineNotes);
    // Not added to the state here, unlike strumLineNotes. The input code uses this group to find
    // player one's receptors by ID and animate them.
    playerStrums = make<PixTypedGroup<PixSprite>>();

    // Must come before the camera assignments below, which dereference notes.
    generateSong(chartText("song"));

    camFollow = make<PixObject>(0, 0, 1, 1);
    camFollow->setPosition(camPos->x, camPos->y);
    camPos->put();
    // nextStorySong leaves the old follow object here, so the next song of a week starts with the
    // camera where the last one ended, and camPos goes unused. Clearing it keeps a later,
    // unrelated run from inheriting it.
    if (prevCamFollow) {
        camFollow = prevCamFollow;
        prevCamFollow = nullptr;
    }
    add(camFollow);

    PixG::camera->follow(camFollow, PixCameraFollowStyle::LOCKON, 0.01);
    PixG::camera->set_zoom(defaultCamZoom);
    // Following at 0.01 closes the distance slowly, so the scroll is set at once to centre the
    // target. With a camera 1280 wide, a target at x 640 gives scroll 0.
    PixG::camera->scroll->set(camFollow->x - PixG::camera->width / 2.0,
                              camFollow->y - PixG::camera->height / 2.0);

    PixG::worldBounds->set(0, 0, PixG::width, PixG::height);
    PixG::fixedTimestep = false;

    buildHud(downscroll, option("songPosition"));

    const auto hud = only(camHUD);
    strumLineNotes->set_cameras(only(camHUD));
    notes->set_cameras(only(camHUD));
    healthBar->set_cameras(only(camHUD));
    healthBarBG->set_cameras(only(camHUD));
    iconP1->set_cameras(only(camHUD));
    iconP2->set_cameras(only(camHUD));
    scoreTxt->set_cameras(only(camHUD));
    velkEngineWatermark->set_cameras(only(camHUD));
    doof->set_cameras(hud);

    startingSong = true;

    const std::string song = TextUtil::lowerCase(curSong);
    // One branch runs. Failed dialogue drops to the plain count-in, and so does a story song
    // outside the lists, such as "tutorial", though it has lines. "frost-fearland" does not depend
    // on dialogue. After an academy intro, the count-in comes from the box's finishThing.
    if (isStoryMode && haveDialogue && contains(kAcademyIntros, song)) {
        academyIntro(doof);
    } else if (isStoryMode && haveDialogue && song == "lilies") {
        PixG::sound->play(Paths::sound("ANGRY"));
        academyIntro(doof);
    } else if (isStoryMode && song == "frost-fearland") {
        lightsOnIntro();
    } else {
        startCountdown();
    }

    if (!loadRep) {
        rep = make<Replay>("na");
        // What the judging of this run depends on, kept with it so that its
        // replay is judged the same whatever the options are when it is watched.
        rep->replay.set("offset", judgingOption("offset").asFloat());
        rep->replay.set("downscroll", judgingOption("downscroll").asBool());
    } else if (rep) {
        // Without a timeline in the replay, timeline_ is not set here, and keyShit then plays the
        // recorded events back by their times instead of judging the run again frame by frame.
        if (auto timeline = rep->timeline())
            timeline_ = std::make_shared<const ReplayTimeline>(std::move(*timeline));
    }

    BeatState::create();
}

// Needs strumLine and curStage to be set already, since both decide where the bar goes.
void PlayState::buildSongPositionBar(bool downscroll) {
    const bool academy = curStage.find("academy") != std::string::npos;
    songPosBG = make<PixSprite>(0, strumLine->y - 15);
    songPosBG->loadGraphic(Paths::image("healthBar"));
    if (downscroll) songPosBG->set_y(PixG::height * 0.9 + 45);
    songPosBG->screenCenter(PixAxes::X);
    songPosBG->scrollFactor->set(0, 0);
    add(songPosBG);
    // On a screen 720 high, downscroll puts the bar at 648 + 45 = 693, and academy stages lift it
    // to 648. Without downscroll it starts at 50 - 15 = 35, and the other stages lift it to -10.
    if ((academy && downscroll) || (!academy && !downscroll)) songPosBG->set_y(songPosBG->y - 45);

    // The bar finds its value by the field name "songPositionBar" on this state, so renaming that
    // field means changing the string as well. The offset of 4 and the size less 8 leave a 4-pixel
    // rim of background.
    songPosBar = make<PixBar>(songPosBG->x + 4, songPosBG->y + 4, PixBarFillDirection::LEFT_TO_RIGHT,
                              PixNumber::toInt(songPosBG->get_width() - 8),
                              PixNumber::toInt(songPosBG->get_height() - 8), Dynamic(sharedAs<PlayState>()),
                              "songPositionBar", 0, 90000);
    songPosBar->scrollFactor->set(0, 0);
    songPosBar->createFilledBar(0xFF808080, 0xFF00FF00);
    add(songPosBar);

    // The title starts 20 left of the bar's middle, or 35 outside the academy stages, whatever its
    // length.
    songName = make<PixText>(songPosBG->x + songPosBG->get_width() * 0.5 - 20, songPosBG->y, 0,
                             chartText("song"), 16);
    if (downscroll) songName->set_y(songName->y - 3);
    if (!academy) songName->set_x(songName->x - 15);
    songName->setFormat(kVcr, 16, 0xFFFFFFFF, "right", PixTextBorderStyle::OUTLINE, 0xFF000000);
    songName->scrollFactor->set(0, 0);
    add(songName);
}

void PlayState::buildHud(bool downscroll, bool songPositionOption) {
    if (songPositionOption) buildSongPositionBar(downscroll);

    healthBarBG = make<PixSprite>(0, PixG::height * 0.9);
    healthBarBG->loadGraphic(Paths::image("healthBar"));
    if (downscroll) healthBarBG->set_y(50);
    healthBarBG->screenCenter(PixAxes::X);
    healthBarBG->scrollFactor->set(0, 0);
    add(healthBarBG);

    const auto& bg = healthBarBG;
    // Tracks the field "health" by name over 0 to 2, filling from the right, so a health of 1 is
    // half a bar. The 0.04 that noteMiss takes off is 2% of the width.
    healthBar = make<PixBar>(bg->x + 4, bg->y + 4, PixBarFillDirection::RIGHT_TO_LEFT,
                             PixNumber::toInt(bg->get_width() - 8), PixNumber::toInt(bg->get_height() - 8),
                             Dynamic(sharedAs<PlayState>()), "health", 0, 2);
    healthBar->scrollFactor->set(0, 0);
    healthBar->createFilledBar(0xFFFF0000, 0xFF66FF33);
    add(healthBar);

    const std::string difficulty = storyDifficulty == 2 ? "Hard" : storyDifficulty == 1 ? "Normal" : "Easy";
    velkEngineWatermark =
        make<PixText>(PixG::width * 0.03, PixG::height * 0.94, 0,
                      chartText("song") + " " + difficulty + " - VE " + MainMenuState::velkEngineVer, 16);
    velkEngineWatermark->setFormat(kVcr, 16, 0xFFFFFFFF, "right", PixTextBorderStyle::OUTLINE, 0xFF000000);
    velkEngineWatermark->scrollFactor->set(0, 0);
    add(velkEngineWatermark);

    scoreTxt = make<PixText>(bg->x + bg->get_width() / 2 - 180, bg->y + 50, 0, std::string(), 20);
    if (!option("accuracyDisplay")) scoreTxt->set_x(bg->x + bg->get_width() / 2);
    scoreTxt->setFormat(kVcr, 16, 0xFFFFFFFF, "center", PixTextBorderStyle::OUTLINE, 0xFF000000);
    scoreTxt->scrollFactor->set(0, 0);
    add(scoreTxt);

    // Created in normal runs too, but added just for a replay. It sits on the inner side of the
    // health bar: at 720 high, y is 648 - 100 = 548, or 50 + 100 = 150 with downscroll.
    replayTxt = make<PixText>(bg->x + bg->get_width() / 2 - 75, downscroll ? bg->y + 100 : bg->y - 100, 0,
                              std::string("REPLAY"), 20);
    replayTxt->setFormat(kVcr, 42, 0xFFFFFFFF, "right", PixTextBorderStyle::OUTLINE, 0xFF000000);
    replayTxt->scrollFactor->set(0, 0);
    if (loadRep) add(replayTxt);

    iconP1 = make<HealthIcon>(chartText("player1"), true);
    // Centres the icon on the bar's top edge, so healthBar must be placed first: with the bar at
    // 652, an icon 150 high goes to 577.
    iconP1->set_y(healthBar->y - iconP1->get_height() / 2);
    add(iconP1);

    iconP2 = make<HealthIcon>(chartText("player2"), false);
    iconP2->set_y(healthBar->y - iconP2->get_height() / 2);
    add(iconP2);
}

// Runs as a chain of callbacks: 0.1 seconds of black, 0.8 seconds close up on a high point of the
// stage, then a 2.5 second zoom out, whose end starts the count-in after about 3.4 seconds.
void PlayState::lightsOnIntro() {
    auto blackScreen = make<PixSprite>(0, 0);
    blackScreen->makeGraphic(PixNumber::toInt(PixG::width * 2), PixNumber::toInt(PixG::height * 2),
                             0xFF000000);
    add(blackScreen);
    blackScreen->scrollFactor->set(0, 0);
    camHUD->set_visible(false);

    std::weak_ptr<PlayState> weak = weakSelf();
    // Each step of the chain asks this again, because the state may be left between two steps. A
    // null result ends the chain, and no further timer or tween is started.
    auto alive = [weak]() -> std::shared_ptr<PlayState> {
        auto self = weak.lock();
        return self && !self->destroyed_ ? self : nullptr;
    };
    make<PixTimer>()->start(0.1, [alive, blackScreen](std::shared_ptr<PixTimer>) {
        auto self = alive();
        if (!self) return;
        self->remove(blackScreen, true);
        PixG::sound->play(Paths::sound("Lights_Turn_On"));
        self->camFollow->set_y(-2050);
        self->camFollow->set_x(self->camFollow->x + 200);
        // Jumps the view to the moved target, which the slow follow would take long to reach. With
        // a camera 720 high, the vertical scroll becomes -2050 - 360 = -2410.
        PixG::camera->scroll->set(self->camFollow->x - PixG::camera->width / 2.0,
                                  self->camFollow->y - PixG::camera->height / 2.0);
        PixG::camera->set_zoom(1.5);
        make<PixTimer>()->start(0.8, [alive](std::shared_ptr<PixTimer>) {
            auto self = alive();
            if (!self) return;
            self->camHUD->set_visible(true);
            // Zooms from the 1.5 set above to the stage's own zoom. The count-in hangs on
            // onComplete, so if this tween is cancelled before it ends, this intro does not start
            // the song.
            PixTween::tween(
                Dynamic(PixG::camera), Dynamic::record({{"zoom", self->defaultCamZoom}}), 2.5,
                TweenOptions().ease(PixEase::quadInOut).onComplete([alive](std::shared_ptr<PixTween>) {
                    if (auto self = alive()) self->startCountdown();
                }));
        });
    });
}
