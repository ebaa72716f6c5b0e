/*
 * Builds a note's sprite and judges it against the song clock. init does the one-time work in a
 * fixed order: link to the previous note, time, graphics and size, lane position, and last the
 * sustain step, which also reshapes the previous piece. So notes must be initialised in chart
 * order, each given the one before it. After that, update only refreshes the hit flags and fades
 * missed notes. The lane table drives both looks, and the lane spacing is a static that scripts
 * can change.
 */
#include "Note.h"

#include "Conductor.h"
#include "Paths.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSave.h"
#include "PixStartup.h"
#include "PlayState.h"

double Note::swagWidth = 112.0;

const PixClass& Note::staticClass() {
    // The class description is built on the first call and the same reference is returned
    // afterwards.
    static const PixClass& cls = PixClass::define<Note>("Note")
                                     .extends<PixSprite>()
                                     .field("strumTime", &Note::strumTime)
                                     .field("mustPress", &Note::mustPress)
                                     .field("noteData", &Note::noteData)
                                     .field("canBeHit", &Note::canBeHit)
                                     .field("tooLate", &Note::tooLate)
                                     .field("wasGoodHit", &Note::wasGoodHit)
                                     .field("prevNote", &Note::prevNote)
                                     .field("sustainLength", &Note::sustainLength)
                                     .field("isSustainNote", &Note::isSustainNote)
                                     .field("noteScore", &Note::noteScore)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(Note)

namespace {
// The animation names of one lane, each with its atlas prefix and its cell on the pixel sheets.
// headCell counts in the arrow sheet, holdCell and holdEndCell in the separate arrow-end sheet, so
// the same number can mean two pictures. The index in kLanes is the lane: noteData 2 plays
// "greenScroll".
struct Lane {
    const char* head;
    const char* headPrefix;
    int headCell;
    const char* hold;
    const char* holdPrefix;
    int holdCell;
    const char* holdEnd;
    const char* holdEndPrefix;
    int holdEndCell;
};

// The purple hold end's prefix is spelled as the atlas spells it.
const Lane kLanes[4] = {
    {"purpleScroll", "purple0", 4, "purplehold", "purple hold piece", 0, "purpleholdend", "pruple end hold",
     4},
    {"blueScroll", "blue0", 5, "bluehold", "blue hold piece", 1, "blueholdend", "blue hold end", 5},
    {"greenScroll", "green0", 6, "greenhold", "green hold piece", 2, "greenholdend", "green hold end", 6},
    {"redScroll", "red0", 7, "redhold", "red hold piece", 3, "redholdend", "red hold end", 7},
};

// Guards every lookup in kLanes by noteData; a note outside 0-3 gets no lane shift and starts no
// animation.
bool isLane(int n) { return n >= 0 && n < 4; }

// The player's timing offset, as the run being played back had it.
double offsetOption() { return PlayState::judgingOption("offset").asFloat(); }

const std::vector<std::string> kStaticNames = {"swagWidth", "PURP_NOTE", "BLUE_NOTE", "GREEN_NOTE",
                                               "RED_NOTE"};
}  // namespace

Note::~Note() {
    // Each note owns the one before it; left to itself, the last note of a
    // chart would free the whole chain from inside its own destructor, one
    // nested call per note. Each earlier note held by nothing else is instead
    // unlinked from its own predecessor before it goes. The first note's link
    // to itself owns nothing (use count 0), which ends the walk.
    std::shared_ptr<Note> earlier = std::move(prevNote);
    // With A before B before C, freeing C unlinks and frees B, then A. What remains is A's old
    // link to itself, now dangling, so only its count may be looked at, never the note. A note
    // that someone else holds stops the walk and keeps its own chain.
    while (earlier && earlier.use_count() == 1) {
        std::shared_ptr<Note> next = std::move(earlier->prevNote);
        earlier.reset();
        earlier = std::move(next);
    }
}

void Note::init(double time, int data, const std::shared_ptr<Note>& previous, bool sustainNote) {
    PixSprite::init(0, 0);

    // The first note of a chart links to itself; pointing at itself must not
    // keep it alive, so that link owns nothing.
    if (previous)
        prevNote = previous;
    else
        prevNote = std::shared_ptr<Note>(std::shared_ptr<Note>(), this);
    isSustainNote = sustainNote;

    set_x(x + 50);
    set_y(y - 2000);

    // The offset is added once, here; changing the option later does not move notes already made.
    strumTime = offsetOption() + time;
    noteData = data;

    const std::string& stage = PlayState::curStage;
    if (stage == "academy" || stage == "academyEvil") {
        loadGraphic(Paths::image("retro/pixelUI/arrows-pixels"), true, 17, 17);
        for (const auto& lane : kLanes) animation->add(lane.head, {lane.headCell});
        // A sustain piece swaps the 17x17 arrow sheet for one with 7x6 frames, so its hold cells
        // must be added after this load.
        if (isSustainNote) {
            loadGraphic(Paths::image("retro/pixelUI/arrowEnds"), true, 7, 6);
            for (const auto& lane : kLanes) {
                animation->add(lane.hold, {lane.holdCell});
                animation->add(lane.holdEnd, {lane.holdEndCell});
            }
        }
        // The hitbox must be updated after the resize, because the placement below relies on the
        // width.
        setGraphicSize(PixNumber::toInt(get_width() * PlayState::daPixelZoom));
        updateHitbox();
    } else {
        set_frames(Paths::getSparrowAtlas("NOTE_assets"));
        for (const auto& lane : kLanes) {
            animation->addByPrefix(lane.head, lane.headPrefix);
            animation->addByPrefix(lane.hold, lane.holdPrefix);
            animation->addByPrefix(lane.holdEnd, lane.holdEndPrefix);
        }
        setGraphicSize(PixNumber::toInt(get_width() * 0.7));
        updateHitbox();
        set_antialiasing(true);
    }

    if (isLane(noteData)) {
        // Lane 2 lies 2 * 112 = 224 pixels right of lane 0 at the starting swagWidth.
        set_x(x + swagWidth * noteData);
        animation->play(std::string(kLanes[noteData].head));
    }

    if (isSustainNote) {
        set_alpha(0.6);
        // Centres the narrower piece on its lane: half the old width is added, the end animation
        // and hitbox are applied, then half the new width is taken off. Going from 110 to 36 wide
        // moves it by 55 - 18 = 37 pixels. The hitbox update has to stay between the two steps.
        set_x(x + get_width() / 2);
        if (isLane(noteData)) animation->play(std::string(kLanes[noteData].holdEnd));
        updateHitbox();
        set_x(x - get_width() / 2);

        // A prefix test, wider than the exact names above: any stage whose name starts with
        // "academy" gets the shift.
        if (stage.rfind("academy", 0) == 0) set_x(x + 30);

        // Every piece starts as a hold end; the next piece turns it into a middle piece, so only
        // the last keeps the end look. prevNote needs no null check, since init always points it
        // at some note.
        if (prevNote->isSustainNote) {
            if (isLane(prevNote->noteData))
                prevNote->animation->play(std::string(kLanes[prevNote->noteData].hold));
            // A step of 150 ms at speed 2 gives 1.5 * 1.5 * 2 = 4.5 times the height, so that
            // pieces cover a longer or faster step.
            const double stretch =
                Conductor::stepCrochet / 100 * 1.5 * PlayState::SONG.get("speed").asFloat();
            prevNote->scale->y = prevNote->scale->y * stretch;
            // Brings the hitbox in line with the new vertical scale.
            prevNote->updateHitbox();
        }
    }
}

void Note::update(double elapsed) {
    PixSprite::update(elapsed);
    checkHitWindow(Conductor::songPosition);
    // Only lowers: a sustain piece at 0.6 drops to 0.3, while a fainter note keeps its alpha.
    if (tooLate && alpha > 0.3) set_alpha(0.3);
}

void Note::checkHitWindow(double songPosition, bool afresh) {
    if (mustPress) {
        // The window is twice as long after the note's time as before it. With an offset of 160, a
        // note at 1000 can be hit at positions strictly between 920 and 1160, and is too late only
        // beyond 1160.
        canBeHit = strumTime > songPosition - Conductor::safeZoneOffset &&
                   strumTime < songPosition + Conductor::safeZoneOffset * 0.5;
        // Lets the flag be judged for a position earlier than the last one; wasGoodHit is not
        // reset.
        if (afresh) tooLate = false;
        if (strumTime < songPosition - Conductor::safeZoneOffset && !wasGoodHit) tooLate = true;
    } else {
        canBeHit = false;
        if (songPosition >= strumTime) wasGoodHit = true;
    }
}

Dynamic Note::getStatic(std::string_view name) {
    if (name == "swagWidth") return swagWidth;
    if (name == "PURP_NOTE") return PURP_NOTE;
    if (name == "BLUE_NOTE") return BLUE_NOTE;
    if (name == "GREEN_NOTE") return GREEN_NOTE;
    if (name == "RED_NOTE") return RED_NOTE;
    return nullptr;
}

bool Note::setStatic(std::string_view name, const Dynamic& value) {
    // init reads the width when it places a note, so notes already placed stay where they are.
    if (name == "swagWidth" && value.isNumber()) {
        swagWidth = value.asFloat();
        return true;
    }
    return false;
}

std::vector<std::string> Note::staticNames() { return kStaticNames; }

// Undoes any width written through setStatic.
void Note::initStatics() { swagWidth = 112.0; }
PIX_STARTUP(PixStartup::GAME, 50, "Note", Note::initStatics, nullptr)
