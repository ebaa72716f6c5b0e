// The key manager, the keyboard with its key-code correction and the key lists,
// driven by keyboard events dispatched on the stage.
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "PixKey.h"
#include "PixKeyboard.h"
#include "PixMake.h"

namespace {
using S = PixInputStatus;

// Every test has its own keyboard, driven by events sent to the stage. An event changes a key's
// record on arrival, and update then advances the records by one step, so many tests depend on how
// many updates follow an event.
class KeyboardTest : public ::testing::Test {
protected:
    std::shared_ptr<PixKeyboard> keys = make<PixKeyboard>();

    void TearDown() override { keys->destroy(); }
    // A key-down then the next step's input update.
    void tap(int charCode, int keyCode) {
        // Only the key-down is sent, so the key is still held when this returns.
        sendKey(true, charCode, keyCode);
        keys->update();
    }
};

// The name table has 94 entries, and the store leaves out ANY, which is no real key: 94 - 1 = 93.
// List and map share the same record objects, so a change seen through one is seen through the
// other.
TEST_F(KeyboardTest, StoreHolds93NamedKeysInTableOrder) {
    ASSERT_TRUE(keys->_keyListArray);
    ASSERT_EQ(keys->_keyListArray->size(), 93u);
    EXPECT_EQ(keys->_keyListMap->size(), 93u);
    for (const auto& key : *keys->_keyListArray) {
        EXPECT_NE(key->ID, PixKey::ANY);
        EXPECT_NE(key->ID, PixKey::NONE);
        EXPECT_EQ(keys->getKey(key->ID), key);
    }
    EXPECT_EQ(keys->_keyListArray->front()->ID, PixKey::A);
    EXPECT_EQ(keys->_nativeCorrection.size(), 45u);
}

// The correction depends on the pair of character code and native key code, not on the key code
// alone: native 64 means INSERT with character 0 but NUMPADZERO with character 48. A pair without
// a correction, such as 65 and 65, keeps its key code.
TEST_F(KeyboardTest, NativeCorrection) {
    struct Case {
        int charCode, keyCode, expected;
    };
    const Case cases[] = {
        {0, 64, PixKey::INSERT},      {0, 65, PixKey::END},
        {48, 224, PixKey::ZERO},      {48, 64, PixKey::NUMPADZERO},
        {57, 73, PixKey::NUMPADNINE}, {65, 65, PixKey::A},
        {0, 90, PixKey::F11},         {0, 123, PixKey::F12},
        {47, 79, PixKey::SLASH},      {126, 233, PixKey::GRAVEACCENT},
        {0, 266, PixKey::DELETE},
    };
    for (const auto& c : cases) {
        sendKey(true, c.charCode, c.keyCode);
        EXPECT_EQ(keys->firstJustPressed(), c.expected) << c.charCode << "_" << c.keyCode;
        // Exactly one key is down, so the uncorrected code was not pressed alongside the corrected
        // one.
        EXPECT_EQ(keys->getIsDown().size(), 1u);
        sendKey(false, c.charCode, c.keyCode);
        // Down and up both arrived before a step, so the first update shows the press and the
        // second the release. A just-released key already counts as released, which leaves nothing
        // down for the next case.
        keys->update();
        keys->update();
        EXPECT_TRUE(keys->released->get_ANY());
        EXPECT_FALSE(keys->pressed->get_ANY());
    }
}

TEST_F(KeyboardTest, IgnoredNativeKeyIsNotStopped) {
    // The list is compared with corrected codes. Native 69 is listed, but the pair 0 and 69
    // corrects to NONE, so the event passes on and the record with code 69 stays up.
    keys->preventDefaultKeys = {69, PixKey::A};
    auto e = sendKey(true, 0, 69);  // corrects to NONE, which has no record
    EXPECT_FALSE(e.immediatePropagationStopped());
    EXPECT_TRUE(keys->pressed->get_NONE());
    EXPECT_FALSE(keys->getKey(69)->get_pressed());

    auto a = sendKey(true, 65, 65);
    EXPECT_TRUE(a.immediatePropagationStopped());
    EXPECT_TRUE(keys->getKey(PixKey::A)->get_justPressed());
}

TEST_F(KeyboardTest, DisabledStillStopsListedKeysButChangesNothing) {
    keys->preventDefaultKeys = {PixKey::SPACE};
    // Stopping a listed key does not depend on enabled, but changing its record does. SPACE is
    // therefore stopped yet never pressed.
    keys->enabled = false;
    auto e = sendKey(true, 32, 32);
    EXPECT_TRUE(e.immediatePropagationStopped());
    EXPECT_TRUE(keys->pressed->get_NONE());
    auto other = sendKey(true, 66, 66);
    EXPECT_FALSE(other.immediatePropagationStopped());
    EXPECT_TRUE(keys->pressed->get_NONE());
}

TEST_F(KeyboardTest, RecordAndPlayback) {
    // With nothing to report, record gives an empty optional and not an empty list.
    EXPECT_FALSE(keys->record().has_value());
    sendKey(true, 65, 65);
    auto rec = keys->record();
    ASSERT_TRUE(rec.has_value());
    ASSERT_EQ(rec->size(), 1u);
    EXPECT_EQ((*rec)[0]->code, 65);
    EXPECT_EQ((*rec)[0]->value, 2);

    // A reset and two updates settle A, so only the playback can press a key below.
    keys->reset();
    keys->update();
    keys->update();
    // Playback writes the current state straight into the record, which is why last is still
    // RELEASED for B. The unknown code 1000 and the null entry are skipped.
    keys->playback({make<CodeValuePair>(PixKey::B, 1), make<CodeValuePair>(1000, 2), nullptr});
    EXPECT_TRUE(keys->pressed->get_B());
    EXPECT_EQ(keys->getKey(PixKey::B)->last, S::RELEASED);
    EXPECT_FALSE(keys->pressed->get_A());
}

TEST_F(KeyboardTest, CheckStatusAndArrays) {
    EXPECT_FALSE(keys->checkStatus(PixKey::ANY, S::PRESSED));
    // NONE asks whether no key has the state, so it is true on an idle keyboard. An empty array,
    // by contrast, matches nothing.
    EXPECT_TRUE(keys->checkStatus(PixKey::NONE, S::PRESSED));
    EXPECT_TRUE(keys->checkKeyArrayState({PixKey::NONE}, S::JUST_PRESSED));
    EXPECT_FALSE(keys->checkKeyArrayState({}, S::RELEASED));

    tap(65, 65);
    EXPECT_TRUE(keys->checkStatus(PixKey::ANY, S::PRESSED));
    EXPECT_FALSE(keys->checkStatus(PixKey::NONE, S::PRESSED));
    EXPECT_FALSE(keys->checkStatus(PixKey::ANY, static_cast<S>(7)));
    EXPECT_FALSE(keys->checkStatus(1000, S::RELEASED));
    EXPECT_FALSE(keys->checkKeyArrayState({PixKey::ANY}, static_cast<S>(7)));
    // One matching key is enough, and a code without a record is passed over instead of ending the
    // search.
    EXPECT_TRUE(keys->checkKeyArrayState({1000, 65}, S::JUST_PRESSED));
    EXPECT_FALSE(keys->checkKeyArrayState({1000, 66}, S::PRESSED));
    EXPECT_TRUE(keys->anyPressed({PixKey::B, PixKey::A}));
    EXPECT_TRUE(keys->anyJustPressed({PixKey::ANY}));
    EXPECT_FALSE(keys->anyJustReleased({PixKey::A}));
    EXPECT_FALSE(keys->checkKeyArrayState({PixKey::NONE}, S::JUST_PRESSED));

    displaykit::KeyboardEvent any(displaykit::KeyboardEvent::KEY_DOWN, true, false, 0, 10);
    EXPECT_TRUE(keys->inKeyArray({PixKey::ANY}, any));
    // The event's pair 0 and 64 is corrected before the comparison, so the array must hold INSERT.
    // The native code 64 does not match.
    displaykit::KeyboardEvent insert(displaykit::KeyboardEvent::KEY_DOWN, true, false, 0, 64);
    EXPECT_TRUE(keys->inKeyArray({PixKey::INSERT}, insert));
    EXPECT_FALSE(keys->inKeyArray({64}, insert));
}

TEST_F(KeyboardTest, KeyListsFollowTheSteps) {
    EXPECT_FALSE(keys->pressed->get_ANY());
    EXPECT_TRUE(keys->pressed->get_NONE());
    EXPECT_TRUE(keys->released->get_ANY());
    EXPECT_FALSE(keys->released->get_NONE());

    tap(65, 65);
    EXPECT_TRUE(keys->justPressed->get_A());
    EXPECT_TRUE(keys->pressed->get_A());
    EXPECT_TRUE(keys->justPressed->get_ANY());
    EXPECT_FALSE(keys->released->get_A());
    keys->update();
    EXPECT_FALSE(keys->justPressed->get_A());
    EXPECT_TRUE(keys->pressed->get_A());
    for (auto* list :
         {keys->pressed.get(), keys->released.get(), keys->justPressed.get(), keys->justReleased.get()}) {
        // A code without a record is in no state at all, so even the released list answers false.
        EXPECT_FALSE(list->check(1000));
    }
    EXPECT_EQ(keys->justPressed->status, S::JUST_PRESSED);

    sendKey(true, 0, 301);
    keys->update();
    EXPECT_TRUE(keys->justPressed->get_PRINTSCREEN());
}

TEST_F(KeyboardTest, FirstFoundFollowsStoreOrder) {
    EXPECT_EQ(keys->firstPressed(), -1);
    EXPECT_TRUE(keys->getIsDown().empty());
    // The searches walk the store and ignore the order of the presses: ENTER goes down first, yet
    // B is found first and leads the list.
    sendKey(true, 0, 13);   // ENTER, late in the store
    sendKey(true, 66, 66);  // B, early in the store
    keys->update();
    EXPECT_EQ(keys->firstJustPressed(), PixKey::B);
    EXPECT_EQ(keys->firstPressed(), PixKey::B);
    auto down = keys->getIsDown();
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0]->ID, PixKey::B);
    EXPECT_EQ(down[1]->ID, PixKey::ENTER);
    sendKey(false, 0, 13);
    keys->update();
    EXPECT_EQ(keys->firstJustReleased(), PixKey::ENTER);
}

TEST_F(KeyboardTest, FocusLossAndResetRelease) {
    tap(65, 65);
    keys->update();
    // Losing focus releases held keys as a normal release, so the next step still sees
    // justReleased. Regaining focus changes no key.
    keys->onFocusLost();
    keys->update();
    EXPECT_TRUE(keys->justReleased->get_A());
    keys->update();
    EXPECT_FALSE(keys->justReleased->get_A());
    EXPECT_TRUE(keys->released->get_A());
    keys->onFocus();
    EXPECT_TRUE(keys->released->get_A());

    // A reset while the key is still down: only a further key-down presses it again.
    tap(66, 66);
    // Unlike a reset of a single input record, the keyboard's reset lets the release be seen for
    // one step.
    keys->reset();
    keys->update();
    EXPECT_TRUE(keys->justReleased->get_B());
    keys->update();
    EXPECT_TRUE(keys->released->get_B());
    tap(66, 66);
    EXPECT_TRUE(keys->justPressed->get_B());

    // Let go just before the loss (the system's own up): the next step still sees the release.
    tap(67, 67);
    keys->update();
    sendKey(false, 67, 67);
    // C is already JUST_RELEASED here. Releasing it a second time would settle it to RELEASED and
    // the next step would miss the release, so focus loss must leave such a key alone.
    keys->onFocusLost();
    keys->update();
    EXPECT_TRUE(keys->justReleased->get_C());
}

TEST_F(KeyboardTest, KeyUpReleasesTheCodeItsKeyDownPressed) {
    // Shift released before the key: the down pair corrects to ZERO, the up pair does not.
    sendKey(true, 48, 224);
    keys->update();
    EXPECT_TRUE(keys->pressed->get_ZERO());
    sendKey(false, 0, 224);
    keys->update();
    EXPECT_TRUE(keys->justReleased->get_ZERO());
    keys->update();
    EXPECT_TRUE(keys->pressed->get_NONE());

    // Two keys sharing a native code keep their own records.
    sendKey(true, 97, 65);  // A
    sendKey(true, 49, 65);  // numpad one
    keys->update();
    sendKey(false, 97, 65);
    keys->update();
    EXPECT_TRUE(keys->justReleased->get_A());
    EXPECT_TRUE(keys->pressed->get_NUMPADONE());
    sendKey(false, 49, 65);
    keys->update();
    EXPECT_TRUE(keys->justReleased->get_NUMPADONE());
}

// A release that arrives before any step has seen its press is held back until the next update.
// For "down and up", step 0 sees JUST_PRESSED and step 1 JUST_RELEASED. Another key-down cancels
// the waiting release, so "down, up, down" goes on to PRESSED. A release after a seen press
// applies at once.
TEST_F(KeyboardTest, ATapBetweenTwoStepsIsPressedInOneAndReleasedInTheNext) {
    // The events before each step, and what each step then sees of A.
    struct Case {
        const char* name;
        std::vector<std::vector<bool>> events;  // per step: downs (true) and ups (false), in order
        std::vector<S> seen;
    };
    const Case cases[] = {
        {"down and up", {{true, false}, {}, {}}, {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
        {"down, up, down", {{true, false, true}, {}, {}}, {S::JUST_PRESSED, S::PRESSED, S::PRESSED}},
        {"down, up, down, up", {{true, false, true, false}, {}, {}},
         {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
        {"a second tap in the next frame", {{true, false}, {true, false}, {}, {}},
         {S::JUST_PRESSED, S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
        {"held over a step", {{true}, {false}, {}}, {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
    };
    for (const auto& c : cases) {
        // The last case may leave A held, so reset and settle it before counting steps again.
        keys->reset();
        keys->update();
        keys->update();
        for (size_t step = 0; step < c.seen.size(); ++step) {
            if (step < c.events.size())
                for (bool down : c.events[step]) sendKey(down, 65, 65);
            keys->update();
            EXPECT_EQ(keys->getKey(PixKey::A)->current, c.seen[step]) << c.name << ", step " << step;
        }
    }
    // A reset drops a release still waiting.
    sendKey(true, 65, 65);
    sendKey(false, 65, 65);
    keys->reset();
    keys->update();
    keys->update();
    EXPECT_TRUE(keys->released->get_A());
}

TEST_F(KeyboardTest, AKeyRemembersWhenItWentDownAndUp) {
    EXPECT_FALSE(keys->pressedAt(PixKey::A));
    // Builds the event by hand because sendKey sets no time.
    auto stamped = [](bool down, double time) {
        displaykit::KeyboardEvent e(down ? displaykit::KeyboardEvent::KEY_DOWN : displaykit::KeyboardEvent::KEY_UP,
                                    true, false, 65, 65);
        e.timeStamp = time;
        displaykit::Lib::stage()->dispatchEvent(e);
    };
    stamped(true, 100.25);
    stamped(true, 130);  // a repeat keeps the time the key went down
    stamped(false, 140.5);
    // Both times come from the events, not from the step: this single update follows all three
    // events.
    keys->update();
    EXPECT_EQ(keys->pressedAt(PixKey::A), 100.25);
    EXPECT_EQ(keys->releasedAt(PixKey::A), 140.5);
    // An unknown time clears the old one, so 100.25 is not reported for the new press.
    sendKey(true, 65, 65);  // an event of unknown time
    EXPECT_FALSE(keys->pressedAt(PixKey::A));
}

TEST_F(KeyboardTest, EventsAfterDestroyAreIgnored) {
    // Held past destroy to show that a list still answers once the records are gone: ANY is false
    // and NONE true.
    auto lists = keys->pressed;
    keys->destroy();
    EXPECT_FALSE(keys->_keyListArray.has_value());
    sendKey(true, 65, 65);
    sendKey(false, 65, 65);
    keys->update();
    keys->reset();
    EXPECT_FALSE(keys->checkStatus(PixKey::A, S::PRESSED));
    EXPECT_FALSE(lists->get_ANY());
    EXPECT_TRUE(lists->get_NONE());
    EXPECT_EQ(keys->firstPressed(), -1);
    EXPECT_FALSE(keys->record().has_value());

    // A keyboard that is gone leaves its key lists answering false.
    keys = make<PixKeyboard>();
    auto orphan = keys->justPressed;
    // Dropped without destroy. The list must not keep using the keyboard, nor may the key event
    // below reach it.
    keys.reset();
    EXPECT_FALSE(orphan->get_A());
    sendKey(true, 65, 65);
    // TearDown calls destroy through this pointer, so it must not be left null.
    keys = make<PixKeyboard>();
}
}  // namespace
