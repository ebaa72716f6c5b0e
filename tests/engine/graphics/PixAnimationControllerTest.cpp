/*
 * Checks the controller through which a sprite plays its named animations: building frame lists
 * from indices, prefixes or names, playing and switching, setting a frame directly, copying,
 * removing and destroying. A test builds a sprite with known frames, drives sprite->animation and
 * compares list contents, play state or the recorded events. Time moves only when a test calls
 * update, so the seconds passed there decide how many steps an animation takes. Two numbers are
 * kept apart: curFrame is a position in the animation's list, while frameIndex is a position in
 * the sprite's frame collection.
 */
#include "AnimationTestSupport.h"
#include "PixFramesCollection.h"
#include "PixG.h"
#include "PixRandom.h"

namespace {

class PixAnimationControllerTest : public AnimationTest {};

TEST_F(PixAnimationControllerTest, AddDropsIndicesPastTheEndFromACopy) {
    // Only the upper bound is checked by add: with 4 frames 5 is dropped, while -1 passes and
    // stays in the list. The caller's list keeps its 5 entries because the dropping is done on a
    // copy.
    auto sprite = spriteWithCount(4);
    auto& anims = *sprite->animation;
    auto list = std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 5, -1, 2});
    anims.add("walk", list);
    EXPECT_EQ(framesOf(anims.getByName("walk")), (std::vector<int>{0, 1, -1, 2}));
    EXPECT_EQ(list->size(), 5u);
    EXPECT_NE(anims.getByName("walk")->frames, list);
    EXPECT_EQ(anims.getByName("walk")->frameRate, 30);

    // Nothing to drop: the list itself becomes the animation's, shared by both.
    auto shared = std::make_shared<std::vector<int>>(std::vector<int>{3, 2});
    anims.add("one", shared);
    anims.add("two", shared);
    EXPECT_EQ(anims.getByName("one")->frames, shared);
    EXPECT_EQ(anims.getByName("two")->frames, shared);

    // An empty result makes nothing and keeps an older animation of the name.
    auto old = anims.getByName("walk");
    anims.add("walk", {7, 8});
    EXPECT_EQ(anims.getByName("walk"), old);
    anims.add("none", {4});
    EXPECT_EQ(anims.getByName("none"), nullptr);

    // Without a frame collection every index of 0 or more goes.
    auto bare = make<PixSprite>();
    bare->animation->add("x", {0, -2});
    EXPECT_EQ(framesOf(bare->animation->getByName("x")), (std::vector<int>{-2}));
    bare->animation->addByPrefix("y", "f");
    bare->animation->addByIndices("y", "f", {0}, "");
    bare->animation->addByNames("y", {"f0"});
    EXPECT_EQ(bare->animation->getByName("y"), nullptr);
}

TEST_F(PixAnimationControllerTest, AddByPrefixSortsByTheNumberInTheName) {
    struct Case {
        std::vector<std::string> names;
        std::string prefix;
        std::vector<int> frames;
    };
    // Expected values are positions in the collection, listed in playing order. In the first case
    // idle0000 sits at 1, idle0001 at 2 and idle0002 at 0, which gives 1, 2, 0. Where two numbers
    // are equal, as in the fourth case, the frame that stands earlier in the collection comes
    // first; the last case shows that the prefix is case-sensitive.
    for (const auto& c : std::vector<Case>{
             {{"idle0002", "idle0000", "idle0001"}, "idle", {1, 2, 0}},
             // ".png" after the prefix is the postfix: run1, run2, run10.
             {{"run1.png", "run10.png", "run2.png"}, "run", {0, 2, 1}},
             // No postfix in the first name: the number still stops at the ".".
             {{"run1", "run10", "run2.png"}, "run", {0, 2, 1}},
             // A prefix that begins other names takes them too (their number is 0).
             {{"idle dance0000", "sing0", "idle0001", "idle0000"}, "idle", {0, 3, 2}},
             {{"Idle0", "idle0"}, "idle", {1}},
         }) {
        PixG::bitmap->reset();
        auto sprite = spriteWithFrames(c.names);
        sprite->animation->addByPrefix("anim", c.prefix, 24, false, true);
        auto anim = sprite->animation->getByName("anim");
        ASSERT_NE(anim, nullptr) << c.names[0];
        EXPECT_EQ(framesOf(anim), c.frames) << c.names[0];
        EXPECT_EQ(anim->frameRate, 24);
        EXPECT_FALSE(anim->looped);
        EXPECT_TRUE(anim->flipX);
    }
    auto sprite = spriteWithFrames({"a0"});
    sprite->animation->addByPrefix("none", "b");
    EXPECT_EQ(sprite->animation->getByName("none"), nullptr);
}

TEST_F(PixAnimationControllerTest, IndicesStringIndicesAndNames) {
    auto sprite = spriteWithFrames({"sing0003", "sing7", "sing0x1A", "singx", "singLEFT0001", "sing0003end"});
    auto& anims = *sprite->animation;
    // The result follows the order of the indices asked for, repeats included, and an index
    // without a frame is skipped: 3 and 3 give 0 and 0, 9 gives nothing, 7 gives 1, and 26 finds
    // sing0x1A at 2 because the number in a name may be hexadecimal.
    anims.addByIndices("s", "sing", {3, 3, 9, 7, 26}, "");
    EXPECT_EQ(framesOf(anims.getByName("s")), (std::vector<int>{0, 0, 1, 2}));
    anims.addByIndices("end", "sing", {3}, "end");
    EXPECT_EQ(framesOf(anims.getByName("end")), (std::vector<int>{5}));
    // No frame counts as number 0 here: singx has no number and does not match, whereas
    // addByPrefix sorts a name without a number as 0.
    anims.addByIndices("none", "sing", {0}, "");
    EXPECT_EQ(anims.getByName("none"), nullptr);

    // String indices are joined to the prefix as text, so 0001 finds singLEFT0001 at 4 both times
    // and 1 finds nothing.
    anims.addByStringIndices("left", "singLEFT", {"0001", "1", "0001"}, "");
    EXPECT_EQ(framesOf(anims.getByName("left")), (std::vector<int>{4, 4}));
    anims.addByNames("named", {"singx", "nothing", "sing7"}, 12);
    EXPECT_EQ(framesOf(anims.getByName("named")), (std::vector<int>{3, 1}));
    EXPECT_EQ(anims.getByName("named")->frameRate, 12);

    EXPECT_EQ(anims.findSpriteFrame("sing", 7, ""), 1);
    EXPECT_EQ(anims.findSpriteFrame("sing", 4, ""), -1);
    EXPECT_EQ(anims.getFrameIndex(sprite->frames->frames[2]), 2);
    EXPECT_EQ(anims.getFrameIndex(make<PixFrame>(nullptr)), -1);
}

TEST_F(PixAnimationControllerTest, AppendFormsExtendTheExistingList) {
    auto sprite = spriteWithFrames({"a2", "a0", "b1", "b0", "c"});
    auto& anims = *sprite->animation;
    anims.add("x", {4}, 10);
    anims.play("x");
    auto x = anims.getByName("x");
    // The variable x was taken before these calls, so the entries must land in the same animation.
    // In turn they add 1 and -1 (9 is past the end), 3 and 2 (b0 before b1), 0 (a2; there is no
    // a5), 1 (a0) and 4 (c).
    anims.append("x", {1, 9, -1});
    anims.appendByPrefix("x", "b");
    anims.appendByIndices("x", "a", {2, 5}, "");
    anims.appendByStringIndices("x", "a", {"0"}, "");
    anims.appendByNames("x", {"c", "zz"});
    EXPECT_EQ(framesOf(x), (std::vector<int>{4, 1, -1, 3, 2, 0, 1, 4}));
    // Neither the shown frame nor the timing moved.
    EXPECT_EQ(x->curFrame, 0);
    EXPECT_EQ(anims.frameIndex, 4);

    anims.append("unknown", {0});
    anims.appendByPrefix("x", "zzz");
    EXPECT_EQ(x->frames->size(), 8u);
    EXPECT_EQ(anims.getByName("unknown"), nullptr);
}

TEST_F(PixAnimationControllerTest, PlaySwitchesStopsAndRestarts) {
    auto sprite = spriteWithCount(6);
    auto& anims = *sprite->animation;
    anims.add("walk", {0, 1, 2}, 10, false);
    anims.add("mirrored", {3, 4}, 10, true, true);
    anims.play("walk");
    // At 10 frames a second a step takes 0.1, so 0.15 makes one step and leaves 0.05 on the timer.
    anims.update(0.15);
    auto walk = anims.getByName("walk");
    ASSERT_EQ(walk->curFrame, 1);

    anims.play("nothing");
    EXPECT_EQ(anims.get_curAnim(), walk);
    EXPECT_FALSE(walk->finished);

    // The same name without force goes on from where it is.
    anims.play("walk");
    anims.play("walk");
    EXPECT_EQ(walk->curFrame, 1);
    // With the 0.05 left over the timer stands at 0.35: one step reaches the last entry and the
    // next one finishes the animation. Being finished is what lets the plain play below start it
    // from 0 again.
    anims.update(0.3);
    ASSERT_TRUE(walk->finished);
    anims.play("walk");
    EXPECT_EQ(walk->curFrame, 0);
    EXPECT_FALSE(walk->finished);

    // A flip that differs from the one before marks the sprite.
    sprite->dirty = false;
    anims.play("mirrored");
    EXPECT_TRUE(sprite->dirty);
    EXPECT_TRUE(walk->finished);
    EXPECT_TRUE(walk->paused);
    sprite->dirty = false;
    // Playing the mirrored animation again marks the sprite as well, although its flip is the same
    // as before.
    anims.play("mirrored");
    EXPECT_TRUE(sprite->dirty);

    anims.play(std::nullopt);
    EXPECT_FALSE(anims.get_name().has_value());
    EXPECT_TRUE(anims.get_finished());
    EXPECT_FALSE(anims.get_paused());
    EXPECT_EQ(anims.get_curAnim(), nullptr);

    // The name property plays; paused and finished reach the current animation.
    anims.set_name(std::string("walk"));
    EXPECT_EQ(anims.get_curAnim(), walk);
    anims.set_paused(true);
    EXPECT_TRUE(walk->paused);
    anims.set_paused(false);
    EXPECT_FALSE(walk->paused);
    anims.set_finished(true);
    EXPECT_EQ(walk->curFrame, 2);
    EXPECT_TRUE(walk->finished);
}

TEST_F(PixAnimationControllerTest, FrameIndexWrapsAndReportsEveryChange) {
    auto sprite = spriteWithCount(5);
    record(sprite);
    auto& anims = *sprite->animation;
    // A new collection shows frame 0; a controller of its own shows none yet.
    EXPECT_EQ(anims.frameIndex, 0);
    EXPECT_EQ(make<PixAnimationController>(nullptr)->frameIndex, -1);
    events.clear();
    // An index past the end wraps: 7 % 5 is 2. With no animation playing the event carries null as
    // the name and the frame index in both number places.
    EXPECT_EQ(anims.set_frameIndex(7), 2);
    EXPECT_EQ(sprite->frame, sprite->frames->frames[2]);
    EXPECT_EQ(events, (std::vector<std::string>{"frame null 2 2"}));

    // A negative index stays negative; the sprite falls back to its first frame.
    EXPECT_EQ(anims.set_frameIndex(-1), -1);
    EXPECT_EQ(sprite->frame, sprite->frames->frames[0]);
    // The remainder keeps the sign, as % does in C++: -6 % 5 is -1.
    EXPECT_EQ(anims.set_frameIndex(-6), -1);

    anims.add("run", {3, 4}, 10);
    anims.play("run");
    events.clear();
    anims.update(0.15);
    EXPECT_EQ(events, (std::vector<std::string>{"frame run 1 4"}));
    EXPECT_EQ(anims.get_frameName(), std::optional<std::string>("f4"));

    // A known frame name stops the animation and shows that frame; an unknown one changes nothing.
    anims.set_frameName(std::string("nope"));
    EXPECT_EQ(anims.get_curAnim(), anims.getByName("run"));
    anims.set_frameName(std::string("f1"));
    EXPECT_EQ(anims.get_curAnim(), nullptr);
    EXPECT_EQ(anims.frameIndex, 1);
    EXPECT_TRUE(anims.getByName("run")->finished);

    // Without a collection nothing changes.
    auto bare = make<PixSprite>();
    EXPECT_EQ(bare->animation->set_frameIndex(3), -1);
    EXPECT_EQ(anims.get_frames(), 5);
}

TEST_F(PixAnimationControllerTest, RandomFrameAndTheCurAnimSetter) {
    auto sprite = spriteWithCount(4);
    auto& anims = *sprite->animation;
    anims.add("a", {0, 1}, 10);
    anims.add("b", {2, 3}, 10);
    anims.play("a");
    PixG::random->set_initialSeed(3);
    anims.randomFrame();
    EXPECT_EQ(anims.get_curAnim(), nullptr);
    EXPECT_TRUE(anims.getByName("a")->finished);
    EXPECT_GE(anims.frameIndex, 0);
    EXPECT_LE(anims.frameIndex, 3);

    auto b = anims.getByName("b");
    // Setting the animation directly also starts it; curIndex is the frame behind position 0 of
    // the list, which is 2.
    anims.set_curAnim(b);
    EXPECT_EQ(anims.get_curAnim(), b);
    EXPECT_FALSE(b->finished);
    EXPECT_EQ(b->curIndex, 2);
    anims.set_curAnim(nullptr);
    EXPECT_TRUE(b->finished);
}

TEST_F(PixAnimationControllerTest, RemovingTheCurrentAnimationStopsShowingIt) {
    auto sprite = spriteWithCount(4);
    auto& anims = *sprite->animation;
    anims.add("a", {0, 1, 2}, 10);
    anims.play("a");
    // Held so that it can be inspected after the removal; its null list shows that remove
    // destroyed it.
    auto a = anims.getByName("a");
    anims.remove("a");
    EXPECT_EQ(anims.getByName("a"), nullptr);
    EXPECT_EQ(anims.get_curAnim(), nullptr);
    EXPECT_EQ(a->frames, nullptr);
    // The next step finds no destroyed animation to run.
    EXPECT_NO_THROW(sprite->update(0.5));
    EXPECT_EQ(anims.frameIndex, 0);
    anims.remove("a");
}

TEST_F(PixAnimationControllerTest, CopyFromTakesAnimationsAndTheShownFrame) {
    auto source = spriteWithCount(6);
    source->animation->add("long", {1, 5}, 8, false, true, true);
    source->animation->add("short", {2, 3}, 4);
    source->animation->play("long");
    // One step at 8 frames a second takes 0.125, so 0.2 moves the source to its second entry,
    // frame 5.
    source->animation->update(0.2);
    ASSERT_EQ(source->animation->frameIndex, 5);

    auto copy = spriteWithCount(4);
    copy->animation->add("gone", {0});
    copy->animation->copyFrom(source->animation);
    EXPECT_EQ(copy->animation->getByName("gone"), nullptr);
    auto copied = copy->animation->getByName("long");
    ASSERT_NE(copied, nullptr);
    // Indices past this sprite's frames are dropped from a copy of the list.
    EXPECT_EQ(framesOf(copied), (std::vector<int>{1}));
    EXPECT_EQ(copied->frameRate, 8);
    EXPECT_FALSE(copied->looped);
    EXPECT_TRUE(copied->flipY);
    // Nothing dropped: the list is shared.
    EXPECT_EQ(copy->animation->getByName("short")->frames, source->animation->getByName("short")->frames);
    EXPECT_EQ(copy->animation->get_name(), std::optional<std::string>("long"));
    EXPECT_EQ(copied->curFrame, 0);
    // The shown frame comes from the source and wraps to this sprite's size: 5 % 4 is 1.
    EXPECT_EQ(copy->animation->frameIndex, 5 % 4);
}

TEST_F(PixAnimationControllerTest, DestroyKeepsOnlyTheFinishCallback) {
    auto sprite = spriteWithCount(2);
    record(sprite);
    sprite->animation->add("a", {0, 1});
    sprite->animation->play("a");
    // Held here because destroy empties the map, and the animation's own parent pointer has to be
    // checked after that.
    auto a = sprite->animation->getByName("a");
    sprite->animation->destroy();
    EXPECT_TRUE(sprite->animation->_animations.empty());
    EXPECT_EQ(sprite->animation->get_curAnim(), nullptr);
    EXPECT_FALSE(static_cast<bool>(sprite->animation->callback));
    EXPECT_TRUE(static_cast<bool>(sprite->animation->finishCallback));
    EXPECT_EQ(sprite->animation->_sprite, nullptr);
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_EQ(sprite->animation->get_frames(), 0);
}

}  // namespace
