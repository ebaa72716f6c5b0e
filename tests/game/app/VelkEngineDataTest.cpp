/*
 * Checks how VelkEngineData::initSave fills the options of a save slot. The tests work on the
 * slot's live record through data() and compare it with stored(), which shows what has reached
 * storage. Defaults go into the live record where a key is absent or null, and a flush has to
 * follow before they are stored. An unbound slot stays as it is, and the same function can also be
 * fetched by name and called.
 */
#include <gtest/gtest.h>

#include "PixCallback.h"
#include "SaveTestSupport.h"
#include "VelkEngineData.h"

namespace {
class VelkEngineDataTest : public SaveSlotTest {};
}  // namespace

TEST_F(VelkEngineDataTest, FreshSlotGetsEveryOptionDefaultInOrderWithoutAFlush) {
    VelkEngineData::initSave();
    EXPECT_EQ(data().keys(), (std::vector<std::string>{"newInput", "downscroll", "dfjk", "accuracyDisplay",
                                                       "offset", "songPosition", "etternaMode"}));
    EXPECT_EQ(data().toJson(),
              R"({"newInput":true,"downscroll":false,"dfjk":false,"accuracyDisplay":true,"offset":0,)"
              R"("songPosition":false,"etternaMode":false})");
    // The type is checked apart from the JSON text, since offset has to be an integer and not
    // merely print as 0.
    EXPECT_TRUE(data().get("offset").isInt());
    EXPECT_TRUE(stored().isNull()) << "the defaults reach storage with the next flush";
    ASSERT_TRUE(PixG::save->flush());
    EXPECT_EQ(stored().get("accuracyDisplay"), Dynamic(true));
}

TEST_F(VelkEngineDataTest, WrittenValuesStayAndOnlyNullKeysAreFilled) {
    data().set("downscroll", true);
    data().set("offset", -35);
    data().set("accuracyDisplay", false);  // false is a value, not absence
    // An integer under a key whose default is a bool shows that a written value is neither
    // replaced nor converted; isInt below confirms it.
    data().set("newInput", 0);
    data().set("songPosition", nullptr);  // a key holding null reads as never written
    // A key that is no option at all must come through untouched, or filling in the defaults would
    // cost the player scores.
    data().set("songScores", Dynamic::record({{"Skiddle", 10}}));
    VelkEngineData::initSave();
    EXPECT_EQ(data().get("downscroll"), Dynamic(true));
    EXPECT_EQ(data().get("offset"), Dynamic(-35));
    EXPECT_EQ(data().get("accuracyDisplay"), Dynamic(false));
    EXPECT_TRUE(data().get("newInput").isInt());
    EXPECT_EQ(data().get("songPosition"), Dynamic(false));
    EXPECT_EQ(data().get("dfjk"), Dynamic(false));
    EXPECT_EQ(data().get("etternaMode"), Dynamic(false));
    EXPECT_EQ(data().get("songScores").get("Skiddle"), Dynamic(10));
}

TEST_F(VelkEngineDataTest, UnboundSlotIsLeftAloneAndInitSaveIsReachableByName) {
    // Destroying the save leaves its data null, so initSave has no record to fill and must return
    // without throwing or creating one.
    PixG::save->destroy();
    EXPECT_NO_THROW(VelkEngineData::initSave());
    EXPECT_TRUE(PixG::save->data.isNull());

    ASSERT_TRUE(PixG::save->bind(slotName, std::string("savetests")));
    auto fn = VelkEngineData::getStatic("initSave").opaqueAs<PixCallback<void()>>();
    ASSERT_TRUE(fn);
    (*fn)();
    // Calling through the fetched callback has the same effect as the direct call: the newly bound
    // slot gets its defaults.
    EXPECT_EQ(data().get("newInput"), Dynamic(true));
    EXPECT_TRUE(VelkEngineData::getStatic("nothing").isNull());
}
