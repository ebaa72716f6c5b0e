// The tween manager: its list, the update pass and completion phase,
// completeAll, and emptying at state switches.
#include <gtest/gtest.h>

#include "NumTween.h"
#include "PixG.h"
#include "SignalFrontEnd.h"
#include "TweenTestSupport.h"

// Null is accepted by both add and remove and simply handed back, and the list stays empty.
TEST_F(TweenTest, ManagerIsAnInvisiblePlugin) {
    EXPECT_FALSE(manager->visible);
    EXPECT_TRUE(manager->active);
    EXPECT_TRUE(manager->exists);
    manager->update(1);  // empty: nothing happens
    EXPECT_EQ(manager->addTween(nullptr), nullptr);
    EXPECT_EQ(manager->remove(nullptr), nullptr);
    EXPECT_TRUE(manager->_tweens.empty());
}

// Removal does not shift the later entries, so it changes the order: a, b, c becomes c, b. Code
// that relies on list order must expect this after a removal.
TEST_F(TweenTest, RemoveMovesTheLastEntryIntoTheFreedSlot) {
    auto a = PixTween::num(0, 1, 1);
    auto b = PixTween::num(0, 1, 1);
    auto c = PixTween::num(0, 1, 1);
    manager->remove(a);
    ASSERT_EQ(manager->_tweens.size(), 2u);
    EXPECT_EQ(manager->_tweens[0], c);
    EXPECT_EQ(manager->_tweens[1], b);
    EXPECT_FALSE(a->active);
    EXPECT_FALSE(a->manager.lock()) << "destroyed by default";

    manager->remove(b, false);
    EXPECT_TRUE(b->manager.lock()) << "kept without the destroy flag";
    EXPECT_FALSE(b->active);

    // Not listed: still deactivated and destroyed.
    auto loose = make<NumTween>(nullptr, manager);
    loose->tween(0, 1, 1);
    manager->remove(loose);
    EXPECT_FALSE(loose->active);
    // The one entry left is c. Removing an unlisted tween takes nothing out of the list.
    EXPECT_EQ(manager->_tweens.size(), 1u);
}

// Adding does not look for duplicates. The factory lists the tween once and add lists it again, so
// a 1 s step advances it by 2 s. The duration of 4 keeps it from ending meanwhile.
TEST_F(TweenTest, TweenAddedTwiceIsUpdatedTwice) {
    auto unstarted = make<NumTween>(nullptr, manager);
    manager->add(unstarted);
    auto t = PixTween::num(0, 1, 4);
    manager->add(t);
    manager->update(1);
    EXPECT_EQ(t->_secondsSinceStart, 2);
    EXPECT_EQ(unstarted->_secondsSinceStart, 0) << "never started, never updated";
    manager->remove(t, false);
    EXPECT_EQ(countIn(t), 1) << "one remove takes out the first entry only";
}

TEST_F(TweenTest, FinishedTweensCompleteInListOrderAfterThePass) {
    std::shared_ptr<NumTween> b;
    // The lambda captures b by reference because b is assigned afterwards. A copy taken here would
    // be null when the callback runs.
    auto a = PixTween::num(0, 1, 1, TweenOptions().onComplete([&](std::shared_ptr<PixTween>) {
        log.push_back("a-");
        EXPECT_TRUE(b->finished) << "b was updated before any completion";
    }));
    b = PixTween::num(0, 1, 1, TweenOptions().onComplete(logs("b-")));
    manager->update(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a-", "b-"}));
}

TEST_F(TweenTest, CallbacksChangingTheListTakeEffectAtOnce) {
    std::shared_ptr<NumTween> added;
    // The new tween goes to the end of the list while the walk is at the first entry, so the same
    // 0.5 s step reaches it: 10 * 0.5 = 5.
    auto first = PixTween::num(
        0, 1, 2, TweenOptions().onStart([&](std::shared_ptr<PixTween>) { added = PixTween::num(0, 10, 1); }));
    manager->update(0.5);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->value, 5) << "an entry appended during the pass is updated in it";

    // A tween removing the one before it: the last entry moves into the freed
    // slot, which the walk has passed, so it waits for the next step.
    auto x = PixTween::num(0, 1, 10);
    auto y = PixTween::num(0, 1, 10, TweenOptions().onUpdate([&](std::shared_ptr<PixTween>) {
        if (countIn(x)) manager->remove(x);
    }));
    auto z = PixTween::num(0, 1, 10);
    // The list is first, added, x, y, z. While y is updated, z moves into the slot of x, behind
    // the walk, and the walk then ends. In the next step z sits ahead of it again and gets its 1
    // s.
    manager->update(1);
    EXPECT_EQ(z->_secondsSinceStart, 0);
    manager->update(1);
    EXPECT_EQ(z->_secondsSinceStart, 1);
}

TEST_F(TweenTest, CompleteAllEndsOnlyNonRepeatingTweens) {
    auto once = PixTween::num(0, 1, 1, TweenOptions().onStart(logs("start")).onComplete(logs("complete")));
    auto loop = PixTween::num(0, 1, 1, TweenOptions().type(PixTween::LOOPING));
    manager->update(0.25);
    // completeAll moves the one-shot tween to its end but leaves onComplete to the next update,
    // which also takes it off the list. The looping tween has no last run, so it is left as it
    // was.
    manager->completeAll();
    EXPECT_EQ(once->scale, 1);
    EXPECT_TRUE(once->finished);
    EXPECT_EQ(loop->scale, 0.25);
    EXPECT_FALSE(loop->finished);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    manager->update(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(countIn(once), 0);
    EXPECT_EQ(countIn(loop), 1);
}

TEST_F(TweenTest, StateSwitchEmptiesTheManagerAndDestroysItsTweens) {
    // An assert, because the dispatch below goes through this pointer and a null one would crash
    // the test.
    ASSERT_TRUE(PixG::signals);
    auto a = PixTween::num(0, 1, 1, TweenOptions().onComplete(logs("a-")));
    // Persisting protects a tween from removal at its own end, not from a state switch.
    auto b = PixTween::num(0, 1, 1, TweenOptions().type(PixTween::PERSIST));
    PixG::signals->preStateSwitch.dispatch();
    EXPECT_TRUE(manager->_tweens.empty());
    EXPECT_FALSE(a->active);
    EXPECT_FALSE(a->onComplete);
    EXPECT_FALSE(a->manager.lock());
    EXPECT_FALSE(b->manager.lock());

    // A destroyed manager is no longer emptied, and keeps its tweens.
    auto other = make<PixTweenManager>();
    auto kept = other->num(0, 1, 1);
    other->destroy();
    EXPECT_FALSE(other->exists);
    // Destroying the manager ends its listening to the signal, so this dispatch leaves its list
    // and the tween's link to it alone.
    PixG::signals->preStateSwitch.dispatch();
    EXPECT_EQ(other->_tweens.size(), 1u);
    EXPECT_TRUE(kept->manager.lock());
}

TEST_F(TweenTest, ForEachVisitsInListOrder) {
    auto a = PixTween::num(0, 1, 1);
    auto b = PixTween::num(0, 1, 2);
    std::vector<std::shared_ptr<PixTween>> seen;
    // The handles are gathered first and compared as a whole, which checks order and count
    // together.
    manager->forEach([&](const std::shared_ptr<PixTween>& t) { seen.push_back(t); });
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<PixTween>>{a, b}));
}
