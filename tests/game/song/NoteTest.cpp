// Notes: start values and the offset option, the smooth and pixel looks with
// their animations and lane positions, sustain pieces centred on their lane
// and the stretch of the piece before them, the hit window of the player's
// notes and the opponent's notes sung at their time, and the lookups by name.
#include <gtest/gtest.h>

#include <pthread.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Conductor.h"
#include "Note.h"
#include "Paths.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixFrame.h"
#include "PixFramesCollection.h"
#include "PixG.h"
#include "PixPoint.h"
#include "PixReflect.h"
#include "PixSave.h"
#include "PlayState.h"
#include "SaveTestSupport.h"
#include "StageTestSupport.h"

namespace {

class NoteTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // Heads 100 x 100, hold pieces 40 x 30 and hold ends 40 x 50, one frame each.
        std::string xml = "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"NOTE_assets.png\">\n";
        const std::vector<std::string> heads = {"purple0", "blue0", "green0", "red0"};
        const std::vector<std::string> pieces = {"purple hold piece", "blue hold piece", "green hold piece",
                                                 "red hold piece"};
        const std::vector<std::string> ends = {"pruple end hold", "blue hold end", "green hold end",
                                               "red hold end"};
        for (int l = 0; l < 4; l++) {
            xml += sub(heads[l] + "000", l * 100, 0, 100, 100);
            xml += sub(pieces[l] + "0000", l * 40, 100, 40, 30);
            xml += sub(ends[l] + "0000", l * 40, 130, 40, 50);
        }
        xml += "</TextureAtlas>\n";
        image("NOTE_assets", 400, 180);
        tree.add("default", "assets/images/NOTE_assets.xml", "TEXT", xml);
        // 4 x 5 cells of 17 x 17 and 4 x 2 cells of 7 x 6.
        image("retro/pixelUI/arrows-pixels", 68, 85);
        image("retro/pixelUI/arrowEnds", 28, 12);
        tree.load();
        ASSERT_TRUE(PixG::save);
        if (!PixG::save->data.isRecord()) PixG::save->data = Dynamic::record({});
        PixG::save->data.remove("offset");
    }
    void TearDown() override {
        if (PixG::save && PixG::save->data.isRecord()) PixG::save->data.remove("offset");
        StageTest::TearDown();
    }
    static std::string sub(const std::string& name, int x, int y, int w, int h) {
        return "  <SubTexture name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
               "\"/>\n";
    }
    static std::string current(const std::shared_ptr<Note>& note) {
        auto anim = note->animation->get_curAnim();
        return anim ? *anim->name : "";
    }
    static std::shared_ptr<Note> player(double time) {
        auto note = make<Note>(time, 0);
        note->mustPress = true;
        return note;
    }
};

const std::vector<std::string> kHeads = {"purpleScroll", "blueScroll", "greenScroll", "redScroll"};
const std::vector<std::string> kHolds = {"purplehold", "bluehold", "greenhold", "redhold"};
const std::vector<std::string> kEnds = {"purpleholdend", "blueholdend", "greenholdend", "redholdend"};

}  // namespace

TEST_F(NoteTest, StartsWithItsTimeLaneAndFlags) {
    auto note = make<Note>(1000.5, 2);
    EXPECT_EQ(note->strumTime, 1000.5);
    EXPECT_EQ(note->noteData, 2);
    EXPECT_FALSE(note->mustPress);
    EXPECT_FALSE(note->canBeHit);
    EXPECT_FALSE(note->tooLate);
    EXPECT_FALSE(note->wasGoodHit);
    EXPECT_FALSE(note->isSustainNote);
    EXPECT_EQ(note->sustainLength, 0);
    EXPECT_EQ(note->noteScore, 1.0);
    EXPECT_EQ(note->alpha, 1.0);
    // With no note before it, a note is its own previous note.
    EXPECT_EQ(note->prevNote.get(), note.get());
    EXPECT_EQ(note->y, -2000);

    auto next = make<Note>(1200, 1, note);
    EXPECT_EQ(next->prevNote, note);
}

TEST_F(NoteTest, TheOffsetOptionMovesTheTime) {
    PixG::save->data.set("offset", 20);
    EXPECT_EQ(make<Note>(1000, 0)->strumTime, 1020);
    PixG::save->data.set("offset", -12.5);
    EXPECT_EQ(make<Note>(1000, 0)->strumTime, 987.5);
    PixG::save->data.set("offset", nullptr);
    EXPECT_EQ(make<Note>(1000, 0)->strumTime, 1000);
}

TEST_F(NoteTest, SmoothNotesHaveEveryAnimationAndStandInTheirLane) {
    for (int lane = 0; lane < 4; lane++) {
        auto note = make<Note>(0, lane);
        for (int l = 0; l < 4; l++) {
            EXPECT_NE(note->animation->getByName(kHeads[l]), nullptr) << kHeads[l];
            EXPECT_NE(note->animation->getByName(kHolds[l]), nullptr) << kHolds[l];
            EXPECT_NE(note->animation->getByName(kEnds[l]), nullptr) << kEnds[l];
        }
        auto anim = note->animation->getByName(kHeads[lane]);
        EXPECT_EQ(anim->frameRate, 30);
        EXPECT_TRUE(anim->looped);
        EXPECT_EQ(current(note), kHeads[lane]);
        EXPECT_DOUBLE_EQ(note->scale->x, 0.7);
        EXPECT_DOUBLE_EQ(note->scale->y, 0.7);
        EXPECT_DOUBLE_EQ(note->width, 70);
        EXPECT_DOUBLE_EQ(note->height, 70);
        EXPECT_EQ(note->x, 50 + 112 * lane);
        EXPECT_TRUE(note->antialiasing);
    }
    // A lane outside 0-3 stays at the first lane's place with no animation playing.
    auto odd = make<Note>(0, 5);
    EXPECT_EQ(odd->x, 50);
    EXPECT_EQ(current(odd), "");
}

TEST_F(NoteTest, SustainPiecesAreCentredAndStretchThePieceBefore) {
    Conductor::changeBPM(100);  // a step of 150 ms
    PlayState::SONG = Dynamic::record({{"speed", 1.2}});
    auto head = make<Note>(0, 1);
    auto first = make<Note>(150, 1, head, true);
    // The head is never stretched.
    EXPECT_DOUBLE_EQ(head->scale->y, 0.7);
    EXPECT_EQ(current(head), "blueScroll");

    EXPECT_TRUE(first->isSustainNote);
    EXPECT_EQ(first->alpha, 0.6);
    EXPECT_EQ(current(first), "blueholdend");
    // Centred on the head's lane: 162 + 70 / 2 - 28 / 2.
    EXPECT_DOUBLE_EQ(first->width, 28);
    EXPECT_DOUBLE_EQ(first->x, 183);
    EXPECT_DOUBLE_EQ(first->scale->y, 0.7);

    auto second = make<Note>(300, 1, first, true);
    EXPECT_EQ(current(first), "bluehold");
    EXPECT_DOUBLE_EQ(first->scale->y, 0.7 * (150.0 / 100 * 1.5 * 1.2));
    EXPECT_DOUBLE_EQ(first->height, 30 * first->scale->y);
    EXPECT_EQ(current(second), "blueholdend");
    EXPECT_DOUBLE_EQ(second->scale->y, 0.7);

    // A chart with no speed flattens the piece before.
    PlayState::SONG = Dynamic::record({});
    make<Note>(450, 1, second, true);
    EXPECT_EQ(second->scale->y, 0);
}

TEST_F(NoteTest, AcademyStagesUsePixelSheets) {
    for (const std::string stage : {"academy", "academyEvil"}) {
        PlayState::curStage = stage;
        auto head = make<Note>(0, 2);
        EXPECT_EQ(current(head), "greenScroll") << stage;
        EXPECT_EQ(head->animation->frameIndex, 6) << stage;
        EXPECT_EQ(head->animation->getByName("greenhold"), nullptr) << stage;
        EXPECT_DOUBLE_EQ(head->scale->x, 6) << stage;
        EXPECT_DOUBLE_EQ(head->width, 102) << stage;
        EXPECT_DOUBLE_EQ(head->x, 50 + 224) << stage;
        EXPECT_FALSE(head->antialiasing) << stage;

        auto piece = make<Note>(100, 2, head, true);
        auto end = make<Note>(200, 2, piece, true);
        EXPECT_EQ(current(end), "greenholdend") << stage;
        EXPECT_EQ(end->animation->frameIndex, 6) << stage;
        EXPECT_EQ(current(piece), "greenhold") << stage;
        EXPECT_EQ(piece->animation->frameIndex, 2) << stage;
        EXPECT_DOUBLE_EQ(end->width, 42) << stage;
        // A piece is centred by its own width, then moved 30 further right.
        EXPECT_DOUBLE_EQ(end->x, 274 + 30) << stage;
    }
    // Only the exact keys take the pixel look, but every "academy..." stage
    // moves its pieces right.
    PlayState::curStage = "academyRemix";
    auto head = make<Note>(0, 2);
    EXPECT_DOUBLE_EQ(head->scale->x, 0.7);
    auto piece = make<Note>(100, 2, head, true);
    EXPECT_DOUBLE_EQ(piece->x, 274 + 35 - 14 + 30);
}

TEST_F(NoteTest, PlayerNotesFollowTheHitWindow) {
    struct Case {
        double position;
        bool canBeHit, tooLate;
    };
    // A note at 1000 with the window of 166.67 ms: hittable from 83.33 ms
    // before to 166.67 ms after.
    const std::vector<Case> cases = {{900, false, false},
                                     {920, true, false},
                                     {1000, true, false},
                                     {1160, true, false},
                                     {1170, false, true},
                                     // Too late stays set when the clock goes back.
                                     {1000, true, true}};
    auto note = player(1000);
    for (const auto& c : cases) {
        Conductor::songPosition = c.position;
        note->update(0);
        EXPECT_EQ(note->canBeHit, c.canBeHit) << c.position;
        EXPECT_EQ(note->tooLate, c.tooLate) << c.position;
        EXPECT_EQ(note->alpha, c.tooLate ? 0.3 : 1.0) << c.position;
        EXPECT_FALSE(note->wasGoodHit) << c.position;
    }

    // The window's edges are outside it: with a window of 100 ms a note at
    // 1000 is hittable only strictly between 950 and 1100.
    Conductor::safeZoneOffset = 100;
    auto edge = player(1000);
    for (double position : {950.0, 1100.0}) {
        Conductor::songPosition = position;
        edge->update(0);
        EXPECT_FALSE(edge->canBeHit) << position;
        EXPECT_FALSE(edge->tooLate) << position;
    }
    Conductor::songPosition = 1100.5;
    edge->update(0);
    EXPECT_TRUE(edge->tooLate);

    // A note that was hit never becomes too late.
    auto hit = player(1000);
    hit->wasGoodHit = true;
    Conductor::songPosition = 5000;
    hit->update(0);
    EXPECT_FALSE(hit->tooLate);
    EXPECT_EQ(hit->alpha, 1.0);

    // A faded note is not brightened back to 0.3.
    auto faded = player(1000);
    faded->set_alpha(0.1);
    faded->update(0);
    EXPECT_TRUE(faded->tooLate);
    EXPECT_EQ(faded->alpha, 0.1);
}

TEST_F(NoteTest, OpponentNotesAreSungAtTheirTime) {
    auto note = make<Note>(1000, 3);
    for (double position : {900.0, 999.9, 1000.0, 1300.0}) {
        Conductor::songPosition = position;
        note->update(0);
        EXPECT_FALSE(note->canBeHit) << position;
        EXPECT_EQ(note->wasGoodHit, position >= 1000) << position;
        EXPECT_FALSE(note->tooLate) << position;
    }
    // Once sung it stays sung.
    Conductor::songPosition = 0;
    note->update(0);
    EXPECT_TRUE(note->wasGoodHit);
}

TEST_F(NoteTest, FieldsAndStaticsByName) {
    auto note = make<Note>(500, 1);
    EXPECT_EQ(PixReflect::getField(*note, "strumTime").asFloat(), 500);
    EXPECT_TRUE(PixReflect::setField(*note, "mustPress", true));
    EXPECT_TRUE(note->mustPress);
    EXPECT_EQ(PixReflect::getField(*note, "noteData").asInt(), 1);
    EXPECT_EQ(PixReflect::getField(*note, "prevNote").as<Note>().get(), note.get());
    for (const std::string name :
         {"canBeHit", "tooLate", "wasGoodHit", "sustainLength", "isSustainNote", "noteScore"})
        EXPECT_TRUE(PixReflect::hasField(*note, name)) << name;

    EXPECT_EQ(Note::getStatic("swagWidth").asFloat(), 112.0);
    EXPECT_EQ(Note::getStatic("PURP_NOTE").asInt(), 0);
    EXPECT_EQ(Note::getStatic("BLUE_NOTE").asInt(), 1);
    EXPECT_EQ(Note::getStatic("GREEN_NOTE").asInt(), 2);
    EXPECT_EQ(Note::getStatic("RED_NOTE").asInt(), 3);
    EXPECT_TRUE(Note::getStatic("nothing").isNull());
    EXPECT_EQ(Note::staticNames().size(), 5u);
}

TEST_F(NoteTest, TheGeneratedAtlasesHoldEveryNoteFrame) {
    if (!AssetTree::loadGenerated()) GTEST_SKIP() << "this build has no generated assets";
    PixG::bitmap->reset();
    // The smooth atlas is a shared asset, found through any week's library.
    Paths::setCurrentLevel("week1");
    Conductor::changeBPM(120);
    PlayState::SONG = Dynamic::record({{"speed", 1.0}});
    for (int lane = 0; lane < 4; lane++) {
        auto head = make<Note>(0, lane);
        for (const auto* names : {&kHeads, &kHolds, &kEnds}) {
            auto anim = head->animation->getByName((*names)[lane]);
            ASSERT_NE(anim, nullptr) << (*names)[lane];
            EXPECT_GT(anim->get_numFrames(), 0) << (*names)[lane];
        }
        EXPECT_EQ(current(head), kHeads[lane]);
    }

    Paths::setCurrentLevel("week6");
    PlayState::curStage = "academy";
    for (int lane = 0; lane < 4; lane++) {
        auto head = make<Note>(0, lane);
        EXPECT_EQ(head->animation->frameIndex, 4 + lane);
        EXPECT_DOUBLE_EQ(head->width, 17 * 6);
        auto piece = make<Note>(100, lane, head, true);
        auto end = make<Note>(200, lane, piece, true);
        EXPECT_EQ(piece->animation->frameIndex, lane);
        EXPECT_EQ(end->animation->frameIndex, 4 + lane);
        EXPECT_DOUBLE_EQ(end->width, 7 * 6);
    }
}

// A damaged note atlas is left out as a damaged image is: the note is made
// without frames, and the file is traced once.
TEST_F(NoteTest, ADamagedAtlasIsReportedByItsFileAndLeavesTheNoteWithoutFrames) {
    tree.add("default", "assets/images/NOTE_assets.xml", "TEXT", "<TextureAtlas><SubTexture name=");
    tree.load();
    PixG::bitmap->reset();
    TraceCapture traces;
    for (int lane = 0; lane < 2; lane++) {
        std::shared_ptr<Note> note;
        ASSERT_NO_THROW(note = make<Note>(0, lane));
        EXPECT_EQ(note->frames, nullptr);
    }
    ASSERT_EQ(traces.messages.size(), 1u);
    EXPECT_NE(traces.messages[0].find("\"assets/images/NOTE_assets.xml\" is damaged"), std::string::npos)
        << traces.messages[0];
}

// Each note of a chart holds the one before it, so a chart is one long chain:
// 300,000 notes are freed from the last without a nested call per note. The
// last owner lets go on a thread with a stack of 2 MB, which such a nesting
// would overflow. No atlas is loaded, which keeps the notes small.
using NoteChainTest = stagetest::StageTest;

static void releaseOnSmallStack(std::shared_ptr<Note>& note) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 2 << 20);
    pthread_t thread;
    auto body = [](void* p) -> void* {
        static_cast<std::shared_ptr<Note>*>(p)->reset();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, body, &note), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

TEST_F(NoteChainTest, ALongChainIsFreedWithoutDeepRecursion) {
    PixG::renderBlit = false;
    PixG::renderTile = true;
    std::weak_ptr<Note> first, middle;
    std::shared_ptr<Note> last;
    for (int i = 0; i < 300000; i++) {
        last = make<Note>(i * 10.0, i % 4, last, i % 4 != 0);
        if (i == 0) first = last;
        if (i == 150000) middle = last;
    }
    // A note held elsewhere keeps the part of the chain before it.
    auto kept = middle.lock();
    releaseOnSmallStack(last);
    EXPECT_FALSE(first.expired());
    EXPECT_EQ(kept->prevNote->prevNote->strumTime, 1499980);
    releaseOnSmallStack(kept);
    EXPECT_TRUE(middle.expired());
    EXPECT_TRUE(first.expired());
}
