/*
 * Holds the state shared between play sessions and the by-name access to the play state, along
 * with some of its smaller operations. The statics outlive any one PlayState object; other screens
 * read and set them directly, and getStatic and setStatic reach them by name through one lookup,
 * withStatic. staticClass describes the instance side in the same spirit, with wrappers that
 * unpack arguments and fill in defaults. The rest looks up judging options, zooms the camera,
 * parks the car and turns accuracy and hit counts into a rank.
 */
#include "PlayState.h"

#include <cmath>

#include "BackgroundDancer.h"
#include "Character.h"
#include "Conductor.h"
#include "CrowdDancers.h"
#include "DialogueBox.h"
#include "HealthIcon.h"
#include "Hero.h"
#include "Note.h"
#include "PixBar.h"
#include "PixCamera.h"
#include "PixFunction.h"
#include "PixClass.h"
#include "PixEase.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixRandom.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixSubState.h"
#include "PixStartup.h"
#include "PixText.h"
#include "PixTimer.h"
#include "PixTween.h"
#include "Replay.h"
#include "TransitionData.h"
#include "TweenOptions.h"
#include "WiggleEffect.h"

// These starting values are repeated in initStatics, so a changed default has to be changed in
// both places.
std::string PlayState::curStage;
Dynamic PlayState::SONG;
bool PlayState::isStoryMode = false;
int PlayState::storyWeek = 0;
std::vector<std::string> PlayState::storyPlaylist;
int PlayState::storyDifficulty = 1;
int PlayState::weekSong = 0;
// The hit counts, together with misses, decide the first part of generateRanking's text. Being
// static, they keep their values when a new play state is made, until something sets them again.
int PlayState::shits = 0;
int PlayState::bads = 0;
int PlayState::goods = 0;
int PlayState::sicks = 0;
PlayState::SpritePtr PlayState::songPosBG;
std::shared_ptr<PixBar> PlayState::songPosBar;
std::shared_ptr<Replay> PlayState::rep;
// Makes judgingOption prefer the options recorded in rep. The pause and game-over menus clear it
// when the player leaves for a menu, so that later songs use the player's own options.
bool PlayState::loadRep = false;
// A static owner, so the object can outlive the play state that stored it here.
std::shared_ptr<PixObject> PlayState::prevCamFollow;
int PlayState::misses = 0;
int PlayState::campaignScore = 0;
double PlayState::daPixelZoom = 6.0;
bool PlayState::theFunne = false;
int PlayState::repPresses = 0;
int PlayState::repReleases = 0;
double PlayState::timeCurrently = 0;
double PlayState::timeCurrentlyR = 0;

namespace {
// Argument i of a call by name, or fallback when the call leaves it out.
Dynamic argOr(const PixFunction::Args& args, size_t i, Dynamic fallback) {
    // The fallback covers left-out arguments, not nulls: a null passed on purpose is returned as
    // it is.
    return i < args.size() ? args[i] : fallback;
}
}  // namespace

// The description is built on the first call and the same one is returned from then on. Plain
// members are bound directly; customMethod is used where a call by name needs default arguments,
// an argument unpacked by hand or a null check before the real method runs.
const PixClass& PlayState::staticClass() {
    using P = PlayState;
    static const PixClass& cls =
        PixClass::define<PlayState>("PlayState")
            .extends<BeatState>()
            .field("halloweenLevel", &P::halloweenLevel)
            .field("storyDifficultyText", &P::storyDifficultyText)
            .field("iconRPC", &P::iconRPC)
            .field("songLength", &P::songLength)
            .field("detailsText", &P::detailsText)
            .field("detailsPausedText", &P::detailsPausedText)
            .field("vocals", &P::vocals)
            .field("rival", &P::rival)
            .field("pal", &P::pal)
            .field("hero", &P::hero)
            .field("notes", &P::notes)
            .field("unspawnNotes", &P::unspawnNotes)
            .field("strumLine", &P::strumLine)
            .field("curSection", &P::curSection)
            .field("camFollow", &P::camFollow)
            .field("strumLineNotes", &P::strumLineNotes)
            .field("playerStrums", &P::playerStrums)
            .field("camZooming", &P::camZooming)
            .field("curSong", &P::curSong)
            .field("palSpeed", &P::palSpeed)
            .field("health", &P::health)
            .field("combo", &P::combo)
            .field("accuracy", &P::accuracy)
            .field("totalNotesHit", &P::totalNotesHit)
            .field("totalPlayed", &P::totalPlayed)
            .field("ss", &P::ss)
            .field("healthBarBG", &P::healthBarBG)
            .field("healthBar", &P::healthBar)
            .field("songPositionBar", &P::songPositionBar)
            .field("generatedMusic", &P::generatedMusic)
            .field("startingSong", &P::startingSong)
            .field("blackMama", &P::blackMama)
            .field("flower", &P::flower)
            .field("iconP1", &P::iconP1)
            .field("iconP2", &P::iconP2)
            .field("camHUD", &P::camHUD)
            .field("camGame", &P::camGame)
            .field("dialogue", &P::dialogue)
            .field("halloweenBG", &P::halloweenBG)
            .field("isHalloween", &P::isHalloween)
            .field("metroCityLights", &P::metroCityLights)
            .field("metroTrain", &P::metroTrain)
            .field("trainSound", &P::trainSound)
            .field("cruiser", &P::cruiser)
            .field("grpCruiserDancers", &P::grpCruiserDancers)
            .field("fastCar", &P::fastCar)
            .field("songName", &P::songName)
            .field("upperBoppers", &P::upperBoppers)
            .field("bottomBoppers", &P::bottomBoppers)
            .field("santa", &P::santa)
            .field("fc", &P::fc)
            .field("bgGirls", &P::bgGirls)
            .field("wiggleShit", &P::wiggleShit)
            .field("talking", &P::talking)
            .field("songScore", &P::songScore)
            .field("scoreTxt", &P::scoreTxt)
            .field("velkEngineWatermark", &P::velkEngineWatermark)
            .field("replayTxt", &P::replayTxt)
            .field("defaultCamZoom", &P::defaultCamZoom)
            .field("funneEffect", &P::funneEffect)
            .field("inCutscene", &P::inCutscene)
            .field("startTimer", &P::startTimer)
            .field("perfectMode", &P::perfectMode)
            .field("previousFrameTime", &P::previousFrameTime)
            .field("lastReportedPlayheadPosition", &P::lastReportedPlayheadPosition)
            .field("songTime", &P::songTime)
            .field("debugNum", &P::debugNum)
            .field("paused", &P::paused)
            .field("startedCountdown", &P::startedCountdown)
            .field("canPause", &P::canPause)
            .field("endingSong", &P::endingSong)
            .field("upHold", &P::upHold)
            .field("downHold", &P::downHold)
            .field("rightHold", &P::rightHold)
            .field("leftHold", &P::leftHold)
            .field("mashing", &P::mashing)
            .field("mashViolations", &P::mashViolations)
            .field("fastCarCanDrive", &P::fastCarCanDrive)
            .field("trainMoving", &P::trainMoving)
            .field("trainFrameTiming", &P::trainFrameTiming)
            .field("trainCars", &P::trainCars)
            .field("trainFinishing", &P::trainFinishing)
            .field("trainCooldown", &P::trainCooldown)
            .field("startedMoving", &P::startedMoving)
            .field("lightningStrikeBeat", &P::lightningStrikeBeat)
            .field("lightningOffset", &P::lightningOffset)
            .field("curLight", &P::curLight)
            // The operations, in declaration order, each a callable value by name.
            .method("create", &P::create)
            .method("academyIntro", &P::academyIntro)
            .method("startCountdown", &P::startCountdown)
            .method("startSong", &P::startSong)
            .method("generateSong", &P::generateSong)
            .customMethod("sortByShit",
                          [](P&, const PixFunction::Args& a) {
                              auto note = [&](size_t i) { return argOr(a, i, nullptr).as<Note>(); };
                              auto x = note(0), y = note(1);
                              // A missing note makes the pair compare as equal, so the comparison
                              // itself is not called with a null.
                              return Dynamic(x && y ? sortByShit(x, y) : 0);
                          })
            .method("generateStaticArrows", &P::generateStaticArrows)
            .method("tweenCamIn", &P::tweenCamIn)
            .method("openSubState", &P::openSubState)
            .method("closeSubState", &P::closeSubState)
            .method("resyncVocals", &P::resyncVocals)
            .method("truncateFloat", &P::truncateFloat)
            .method("generateRanking", &P::generateRanking)
            .method("update", &P::update)
            .method("endSong", &P::endSong)
            .method("popUpScore", &P::popUpScore)
            .customMethod("NearlyEquals",
                          [](P& s, const PixFunction::Args& a) {
                              // The third argument may be left out and is then 10.
                              return Dynamic(s.NearlyEquals(argOr(a, 0, nullptr).asFloat(),
                                                            argOr(a, 1, nullptr).asFloat(),
                                                            argOr(a, 2, 10).asFloat()));
                          })
            .method("keyShit", &P::keyShit)
            .customMethod("noteMiss",
                          [](P& s, const PixFunction::Args& a) {
                              s.noteMiss(argOr(a, 0, 1).asInt());
                              return Dynamic();
                          })
            .method("badNoteCheck", &P::badNoteCheck)
            .method("updateAccuracy", &P::updateAccuracy)
            .method("getKeyPresses", &P::getKeyPresses)
            // The control list is an array of four Bools, left, down, up, right.
            .customMethod("noteCheck",
                          [](P& s, const PixFunction::Args& a) {
                              // Starts with all four lanes false, then reads entries 0 to 3 of the
                              // list in the order given above.
                              std::array<bool, 4> lanes{};
                              const Dynamic list = argOr(a, 0, nullptr);
                              for (size_t i = 0; i < lanes.size(); ++i) lanes[i] = list.at(i).asBool();
                              // The check is skipped without a note; the call by name then returns
                              // null just as it does after a real check.
                              if (auto note = argOr(a, 1, nullptr).as<Note>()) s.noteCheck(lanes, note);
                              return Dynamic();
                          })
            .customMethod("goodNoteHit",
                          [](P& s, const PixFunction::Args& a) {
                              // The second argument counts as true when it is left out.
                              if (auto note = argOr(a, 0, nullptr).as<Note>())
                                  s.goodNoteHit(note, argOr(a, 1, true).asBool());
                              return Dynamic();
                          })
            .method("resetFastCar", &P::resetFastCar)
            .method("fastCarDrive", &P::fastCarDrive)
            .method("trainStart", &P::trainStart)
            .method("updateTrainPos", &P::updateTrainPos)
            .method("trainReset", &P::trainReset)
            .method("lightningStrikeShit", &P::lightningStrikeShit)
            .method("stepHit", &P::stepHit)
            .method("beatHit", &P::beatHit)
            .constructor([](const PixFunction::Args& a) { return createWithArguments(a); })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PlayState)

void PlayState::init(std::shared_ptr<TransitionData> TransIn, std::shared_ptr<TransitionData> TransOut) {
    // Made anew for every play state, before the base class's init runs, so it is there for
    // whatever that sets off.
    wiggleShit = make<WiggleEffect>();
    BeatState::init(std::move(TransIn), std::move(TransOut));
}

// Builds a play state from a list of loosely typed arguments. Both transitions are optional: a
// left-out one becomes null, which is also what BeatState::init takes by default.
std::shared_ptr<PlayState> PlayState::createWithArguments(const std::vector<Dynamic>& arguments) {
    auto transition = [&](size_t i) -> std::shared_ptr<TransitionData> {
        return i < arguments.size() ? arguments[i].as<TransitionData>() : nullptr;
    };
    return make<PlayState>(transition(0), transition(1));
}

// For callbacks that may run after the state is gone: a weak pointer does not keep the state
// alive, and locking it gives null once the last owner has let go.
std::weak_ptr<PlayState> PlayState::weakSelf() { return sharedAs<PlayState>(); }

void PlayState::destroy() {
    // Set before the base class tears down, so code that runs during the teardown already sees it.
    // A weak pointer alone cannot tell this, since a destroyed state may still have owners.
    destroyed_ = true;
    BeatState::destroy();
}

// Looks an option up in the replay first, when one is being played, and in the player's save
// second. That way a replay is judged by the settings it was recorded with. The result is null
// when there is no usable save, so callers have to expect that.
Dynamic PlayState::judgingOption(const char* key) {
    if (loadRep && rep && rep->replay.isRecord()) {
        const Dynamic recorded = rep->replay.get(key);
        // Tests for null and not for truth, so a recorded false or 0 still wins over the save. A
        // key that the replay lacks falls through to the save.
        if (!recorded.isNull()) return recorded;
    }
    if (!PixG::save || !PixG::save->data.isRecord()) return nullptr;
    return PixG::save->data.get(key);
}

void PlayState::tweenCamIn() {
    // The zoom takes four steps, which is one beat. The step length is in milliseconds and the
    // tween wants seconds: 150 ms a step gives 150 * 4 / 1000 = 0.6 s.
    PixTween::tween(Dynamic(PixG::camera), Dynamic::record({{"zoom", 1.3}}),
                    Conductor::stepCrochet * 4 / 1000, TweenOptions().ease(PixEase::elasticInOut));
}

// Parks the car far off to the left at a random height, standing still, and allows the next drive.
// The flag is set last and is not touched when there is no car.
void PlayState::resetFastCar() {
    if (!fastCar) return;
    fastCar->set_x(-12600);
    fastCar->set_y(PixG::random->int_(140, 250));
    fastCar->velocity->x = 0;
    fastCarCanDrive = true;
}

// Rounds to the given number of decimals, in spite of its name: 98.766 with precision 2 becomes
// 9876.6, plus 0.5 and floored 9877, and so 98.77. Exact halves go up, also below zero: -2.5 with
// precision 0 gives -2. Dividing by p, a double, keeps the decimals.
double PlayState::truncateFloat(double number, int precision) const {
    const double p = std::pow(10.0, precision);
    return PixNumber::toInt(std::floor(number * p + 0.5)) / p;
}

// Joins two independent parts: a tag in brackets from the hit counts and a letter from the
// accuracy, such as "(GFC) AA". The tag's tests run from best to worst and the first that holds is
// taken; one miss is enough to rule out all but the last.
std::string PlayState::generateRanking() const {
    std::string ranking = "N/A";
    // Also true before any note has been judged, when every count is still zero. The accuracy test
    // at the end replaces the text in that case.
    if (misses == 0 && bads == 0 && shits == 0 && goods == 0)
        ranking = "(MFC)";
    else if (misses == 0 && bads == 0 && shits == 0 && goods >= 1)
        ranking = "(GFC)";
    else if (misses == 0 && ((shits >= 1 && shits < 10) || (bads >= 1 && bads < 10)))
        ranking = "(SDCB)";
    else if (misses == 0 && (shits >= 10 || bads >= 10))
        ranking = "(FC)";
    else if (misses >= 1)
        ranking = "(CB)";

    struct Letter {
        double bound;
        const char* text;
    };
    // The bounds must stay in falling order, because the loop stops at the first one reached. An
    // accuracy of 95 fails 96.5 and takes 93, giving " AA"; a bound that is met exactly counts as
    // reached. The space in front of each letter separates it from the tag.
    static const Letter kLetters[] = {
        {99.9935, " AAAAA"}, {99.98, " AAAA:"}, {99.97, " AAAA."}, {99.955, " AAAA"}, {99.9, " AAA:"},
        {99.8, " AAA."},     {99.7, " AAA"},    {99, " AA:"},      {96.5, " AA."},    {93, " AA"},
        {90, " A:"},         {85, " A."},       {80, " A"},        {70, " B"},        {60, " C"}};
    // Stays in place when the accuracy is below the lowest bound, 60.
    const char* letter = " D";
    for (const auto& l : kLetters)
        if (accuracy >= l.bound) {
            letter = l.text;
            break;
        }
    ranking += letter;
    // Overrides both parts. Without it a song with nothing hit yet would show "(MFC) D".
    if (accuracy == 0) ranking = "N/A";
    return ranking;
}

namespace {
// Has to hold the same names as withStatic. A name added here alone would be listed but read as
// null, and one added there alone would work but not be listed.
const std::vector<std::string> kStaticNames = {
    "curStage",    "SONG",     "isStoryMode", "storyWeek",     "storyPlaylist", "storyDifficulty",
    "weekSong",    "shits",    "bads",        "goods",         "sicks",         "songPosBG",
    "songPosBar",  "rep",      "loadRep",     "prevCamFollow", "misses",        "campaignScore",
    "daPixelZoom", "theFunne", "repPresses",  "repReleases",   "timeCurrently", "timeCurrentlyR"};

template <class V>
Dynamic toDynamic(const V& v) {
    // The conversion is picked by the static's own C++ type, so a new static needs a
    // PixDynamicConvert for its type.
    return PixDynamicConvert<V>::to(v);
}
template <class V>
void fromDynamic(V& target, const Dynamic& value) {
    target = PixDynamicConvert<V>::from(value);
}

// Calls f with a reference to the static of that name; false for an unknown name.
template <class F>
bool withStatic(std::string_view name, F&& f) {
    using P = PlayState;
    // The comma runs f first and then makes the result true, whatever f returns. As f is handed
    // statics of many types, it has to be a generic callable that compiles for all of them.
    if (name == "curStage") return f(P::curStage), true;
    if (name == "SONG") return f(P::SONG), true;
    if (name == "isStoryMode") return f(P::isStoryMode), true;
    if (name == "storyWeek") return f(P::storyWeek), true;
    if (name == "storyPlaylist") return f(P::storyPlaylist), true;
    if (name == "storyDifficulty") return f(P::storyDifficulty), true;
    if (name == "weekSong") return f(P::weekSong), true;
    if (name == "shits") return f(P::shits), true;
    if (name == "bads") return f(P::bads), true;
    if (name == "goods") return f(P::goods), true;
    if (name == "sicks") return f(P::sicks), true;
    if (name == "songPosBG") return f(P::songPosBG), true;
    if (name == "songPosBar") return f(P::songPosBar), true;
    if (name == "rep") return f(P::rep), true;
    if (name == "loadRep") return f(P::loadRep), true;
    if (name == "prevCamFollow") return f(P::prevCamFollow), true;
    if (name == "misses") return f(P::misses), true;
    if (name == "campaignScore") return f(P::campaignScore), true;
    if (name == "daPixelZoom") return f(P::daPixelZoom), true;
    if (name == "theFunne") return f(P::theFunne), true;
    if (name == "repPresses") return f(P::repPresses), true;
    if (name == "repReleases") return f(P::repReleases), true;
    if (name == "timeCurrently") return f(P::timeCurrently), true;
    if (name == "timeCurrentlyR") return f(P::timeCurrentlyR), true;
    // Reached without having called f, so the caller's target or result is untouched.
    return false;
}
}  // namespace

// Null for an unknown name, but also for a static that holds null, such as SONG before a song is
// set; the result alone does not tell the two apart.
Dynamic PlayState::getStatic(std::string_view name) {
    Dynamic result;
    withStatic(name, [&](const auto& value) { result = toDynamic(value); });
    return result;
}

// Converts the value to the static's type and stores it, with no check of its range. An unknown
// name changes nothing and gives false.
bool PlayState::setStatic(std::string_view name, const Dynamic& value) {
    return withStatic(name, [&](auto& target) { fromDynamic(target, value); });
}

// Returns a copy, so callers may sort or change the list freely.
std::vector<std::string> PlayState::staticNames() { return kStaticNames; }

// Puts every static back to its starting value. Setting the shared pointers to null gives up this
// class's hold on the objects, which are freed if nobody else owns them. A static added to the
// class needs a line here as well as in the two name lists.
void PlayState::initStatics() {
    curStage = "";
    SONG = Dynamic();
    isStoryMode = false;
    storyWeek = 0;
    storyPlaylist.clear();
    storyDifficulty = 1;
    weekSong = 0;
    shits = bads = goods = sicks = 0;
    songPosBG = nullptr;
    songPosBar = nullptr;
    rep = nullptr;
    loadRep = false;
    prevCamFollow = nullptr;
    misses = 0;
    campaignScore = 0;
    daPixelZoom = 6.0;
    theFunne = false;
    repPresses = 0;
    repReleases = 0;
    timeCurrently = 0;
    timeCurrentlyR = 0;
}
// Hands initStatics to the start-up system's GAME phase under the class's name; nothing in this
// code calls it directly.
PIX_STARTUP(PixStartup::GAME, 40, "PlayState", PlayState::initStatics, nullptr)
