// The play state's shape before create: initial values, by-name access with
// its conversions, creation by name and the statics' start-up values.
#include <gtest/gtest.h>

#include <algorithm>

#include "Character.h"
#include "Hero.h"
#include "PixClass.h"
#include "PixReflect.h"
#include "PlayState.h"
#include "TransitionData.h"
#include "WiggleEffect.h"

namespace {

// Only the constructor has run here, with no game started and no create, so these are the values
// create can count on finding.
TEST(PlayStateModelTest, ANewStateHoldsItsInitialValues) {
    auto s = make<PlayState>();
    EXPECT_EQ(s->health, 1);
    EXPECT_EQ(s->palSpeed, 1);
    EXPECT_EQ(s->defaultCamZoom, 1.05);
    EXPECT_EQ(s->trainCars, 8);
    EXPECT_EQ(s->lightningOffset, 8);
    for (bool flag : {s->canPause, s->fc, s->talking, s->fastCarCanDrive}) EXPECT_TRUE(flag);
    for (bool flag : {s->halloweenLevel, s->camZooming, s->generatedMusic, s->startingSong, s->paused,
                      s->startedCountdown, s->inCutscene, s->trainMoving, s->ss})
        EXPECT_FALSE(flag);
    for (int counter : {s->combo, s->songScore, s->totalPlayed, s->curSection, s->mashing, s->mashViolations,
                        s->trainCooldown, s->curLight, s->lightningStrikeBeat, s->previousFrameTime,
                        s->curStep, s->curBeat})
        EXPECT_EQ(counter, 0);
    EXPECT_EQ(s->accuracy, 0);
    EXPECT_EQ(s->totalNotesHit, 0);
    EXPECT_EQ(s->dialogue, (std::vector<std::string>{"blah blah blah", "coolswag"}));
    EXPECT_NE(s->wiggleShit, nullptr);
    EXPECT_TRUE(s->unspawnNotes.empty());
    EXPECT_EQ(s->hero, nullptr);
    EXPECT_EQ(s->curSong, "");
}

TEST(PlayStateModelTest, FieldsByNameConvertAndFallBackToTheBase) {
    auto s = make<PlayState>();
    // An integer written by name into a floating-point field is converted, so the field reads back
    // as a float and not as the integer given.
    PixReflect::setField(*s, "health", 2);
    EXPECT_TRUE(PixReflect::getField(*s, "health").isFloat());
    EXPECT_EQ(s->health, 2.0);

    // An object field keeps only an instance of its declared class.
    s->hero = make<Hero>(0, 0, "hero");
    PixReflect::setField(*s, "hero", Dynamic(make<Character>(0, 0, "hero")));
    EXPECT_EQ(s->hero, nullptr);
    auto hero = make<Hero>(0, 0, "hero");
    PixReflect::setField(*s, "hero", Dynamic(hero));
    EXPECT_EQ(s->hero, hero);
    // The rival field is declared with a wider class, so a Hero is accepted there as it is.
    PixReflect::setField(*s, "rival", Dynamic(hero));
    EXPECT_EQ(s->rival, hero);

    s->curBeat = 7;
    EXPECT_EQ(PixReflect::getField(*s, "curBeat"), Dynamic(7));
    // The list of names starts with the base's and keeps the declared order.
    auto names = PlayState::staticClass().fieldNames();
    // Gives a name's position in the list, so that the order of two names can be compared.
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("curBeat"), at("halloweenLevel"));
    EXPECT_LT(at("halloweenLevel"), at("storyDifficultyText"));
    EXPECT_LT(at("lightningOffset"), at("curLight"));
}

TEST(PlayStateModelTest, CreatedByNameWithOrWithoutTransitions) {
    const PixClass* cls = PixClass::byName("PlayState");
    ASSERT_NE(cls, nullptr);
    auto made = std::dynamic_pointer_cast<PlayState>(cls->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->health, 1);

    auto in = make<TransitionData>();
    // The second argument is a number and not transition data, so it is dropped and the default
    // outgoing transition stays.
    auto withIn = PlayState::createWithArguments({Dynamic(in), Dynamic(5)});
    EXPECT_EQ(withIn->transIn, in);
    EXPECT_EQ(withIn->transOut, PixTransitionableState::defaultTransOut);

    // By name with an argument list, as the engine makes states: the arguments reach the state.
    auto out = make<TransitionData>();
    auto byName = std::dynamic_pointer_cast<PlayState>(cls->create({Dynamic(in), Dynamic(out)}));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->transIn, in);
    EXPECT_EQ(byName->transOut, out);
    // A null argument also leaves the default in place, while the argument after it still lands in
    // its own position.
    auto viaReflect = PixReflect::createInstance(*cls, {Dynamic(), Dynamic(out)}).as<PlayState>();
    ASSERT_NE(viaReflect, nullptr);
    EXPECT_EQ(viaReflect->transIn, PixTransitionableState::defaultTransIn);
    EXPECT_EQ(viaReflect->transOut, out);
}

TEST(PlayStateModelTest, StaticsStartAtTheirStartUpValues) {
    // Moved away from their start-up values first, so that the reset has something to undo.
    PlayState::storyDifficulty = 0;
    PlayState::daPixelZoom = 2;
    PlayState::initStatics();
    EXPECT_EQ(PlayState::storyDifficulty, 1);
    EXPECT_EQ(PlayState::daPixelZoom, 6.0);
    EXPECT_TRUE(PlayState::SONG.isNull());
    EXPECT_EQ(PlayState::getStatic("storyDifficulty"), Dynamic(1));
    // Setting by name converts to the field's type: 3.7 becomes 3 in an integer field. An unknown
    // name is reported by false when setting and by null when reading.
    EXPECT_TRUE(PlayState::setStatic("misses", 3.7));
    EXPECT_EQ(PlayState::misses, 3);
    EXPECT_FALSE(PlayState::setStatic("nope", 1));
    EXPECT_TRUE(PlayState::getStatic("nope").isNull());
    PlayState::initStatics();
}

// The prefix comes from the static counts and the letter from the accuracy. With no misses and no
// goods it is MFC, two goods make it GFC, and three misses give CB although the goods are still
// there. The C limit includes 60 itself; 59.999 falls to D.
TEST(PlayStateModelTest, RankingAndRounding) {
    auto s = make<PlayState>();
    PlayState::initStatics();
    // An accuracy of 0, as in a new state, gives no rank at all.
    EXPECT_EQ(s->generateRanking(), "N/A");
    s->accuracy = 60;
    EXPECT_EQ(s->generateRanking(), "(MFC) C");
    s->accuracy = 59.999;
    EXPECT_EQ(s->generateRanking(), "(MFC) D");
    PlayState::goods = 2;
    s->accuracy = 98.2;
    EXPECT_EQ(s->generateRanking(), "(GFC) AA.");
    PlayState::misses = 3;
    s->accuracy = 85;
    EXPECT_EQ(s->generateRanking(), "(CB) A.");
    // Despite its name this rounds to the nearest: 96.125 becomes 9612.5 hundredths and then
    // 96.13, and 99.995 becomes 100. For -1.005 the hundredths are about -100.5, which goes up to
    // -100.
    EXPECT_EQ(s->truncateFloat(96.125, 2), 96.13);
    EXPECT_EQ(s->truncateFloat(99.995, 2), 100);
    EXPECT_EQ(s->truncateFloat(-1.005, 2), -1.0);
    // Misses and goods are statics, so they are put back for the tests that follow.
    PlayState::initStatics();
}

}  // namespace
