// After-image trails: the alphas fixed at creation, when recordings happen,
// which history entry each trail sprite shows (position, angle, scale, frame,
// flips and the shared animation), fixed graphics, resetting, lengthening,
// point recycling and destruction.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PixAnimation.h"
#include "PixTrail.h"
#include "SpriteEffectTestSupport.h"

using namespace spritefxtest;

namespace {

// Drives trails by moving a target sprite and calling update, then compares the trail's sprites
// and history lists with the values the target had. An update counts towards the delay; when it is
// reached, the target's state goes to the front of the lists, and trail sprite i is given entry i
// and made to exist. The group's members are updated after that. Many cases use a delay of 1 and
// an elapsed time of 0, so that each call records and nothing moves by itself.
class PixTrailTest : public SpriteEffectTest {
protected:
    static std::shared_ptr<PixSprite> member(const std::shared_ptr<PixTrail>& trail, size_t i) {
        // The cast is unchecked: it relies on the trail holding nothing but PixSprite members, and
        // the index must be below the trail's length.
        return std::static_pointer_cast<PixSprite>(trail->get_members()[i]);
    }
    static std::vector<bool> existing(const std::shared_ptr<PixTrail>& trail) {
        std::vector<bool> flags;
        // An empty member slot counts as not existing.
        for (auto& m : trail->get_members()) flags.push_back(m && m->exists);
        return flags;
    }
};

}  // namespace

TEST_F(PixTrailTest, TrailSpritesStartHiddenNonSolidWithFixedFadingAlphas) {
    auto target = plain(5, 5, 12, 8);
    target->origin->set(3, 2);
    auto trail = make<PixTrail>(target, nullptr, 4, 24, 0.3, 0.069);
    ASSERT_EQ(trail->get_length(), 4);
    EXPECT_EQ(trail->_trailLength, 4);
    // Each alpha is the one before it less 0.069: 0.3, 0.231, 0.162, 0.093.
    const double alphas[] = {0.3, 0.231, 0.162, 0.093};
    for (size_t i = 0; i < 4; i++) {
        auto m = member(trail, i);
        EXPECT_NEAR(m->alpha, alphas[i], 1e-12) << i;
        EXPECT_FALSE(m->exists) << i;
        EXPECT_TRUE(m->alive) << i;
        EXPECT_FALSE(m->get_solid()) << i;
        EXPECT_EQ(m->frames, target->frames) << "copies the target's look";
        EXPECT_EQ(m->frameWidth, 12);
    }
    EXPECT_FALSE(trail->get_solid());
    EXPECT_EQ(trail->_spriteOrigin->x, 3);
    EXPECT_EQ(trail->_spriteOrigin->y, 2);
    EXPECT_NE(trail->_spriteOrigin, target->origin) << "a copy";

    // The defaults: ten sprites; the ninth keeps the sliver of alpha left by
    // the repeated subtraction, only the tenth (clamped to 0) is killed.
    auto defaults = make<PixTrail>(target);
    ASSERT_EQ(defaults->get_length(), 10);
    EXPECT_EQ(defaults->delay, 3);
    EXPECT_DOUBLE_EQ(member(defaults, 0)->alpha, 0.4);
    // Seven steps of 0.05 down from 0.4 leave 0.05. The next would be exactly 0 on paper, but in
    // floating point a tiny positive rest remains.
    EXPECT_NEAR(member(defaults, 7)->alpha, 0.05, 1e-12);
    EXPECT_GT(member(defaults, 8)->alpha, 0);
    EXPECT_TRUE(member(defaults, 8)->alive);
    EXPECT_EQ(member(defaults, 9)->alpha, 0);
    EXPECT_FALSE(member(defaults, 9)->alive);
}

TEST_F(PixTrailTest, RecordingsHappenEveryDelayUpdates) {
    struct Case {
        int delay;
        std::vector<int> recordingUpdates;  // 1-based updates that record, among the first six
    };
    // The delay counts updates, not seconds. Zero and negative delays record on each update, just
    // as 1 does.
    const Case cases[] = {{3, {3, 6}},
                          {1, {1, 2, 3, 4, 5, 6}},
                          {0, {1, 2, 3, 4, 5, 6}},
                          {-2, {1, 2, 3, 4, 5, 6}},
                          {2, {2, 4, 6}}};
    for (const auto& c : cases) {
        auto target = plain(0, 0);
        // Ten entries are more than six updates can fill, so the history grows on each recording
        // and its size tells which updates recorded.
        auto trail = make<PixTrail>(target, nullptr, 10, c.delay);
        std::vector<int> recorded;
        for (int u = 1; u <= 6; u++) {
            target->set_x(u * 10);
            const size_t before = trail->_recentPositions.size();
            trail->update(1.0 / 120);
            if (trail->_recentPositions.size() != before) recorded.push_back(u);
        }
        EXPECT_EQ(recorded, c.recordingUpdates) << "delay " << c.delay;
    }
}

TEST_F(PixTrailTest, EachTrailSpriteShowsItsHistoryEntryNewestFirst) {
    auto target = plain(0, 0);
    // The offset is taken off the recorded position, so it shows up below as the - 2 and - 1.
    target->offset->set(2, 1);
    target->origin->set(4, 4);
    auto trail = make<PixTrail>(target, nullptr, 3, 1);
    // Trail sprites take the origin the target had when the trail was made.
    target->origin->set(9, 9);

    for (int u = 1; u <= 4; u++) {
        target->setPosition(u * 10, u * 100);
        target->set_angle(u * 15);
        target->scale->set(u, u + 0.5);
        trail->update(0);
        // One entry is added per update, so after the first only the newest after-image exists and
        // after the third all do.
        EXPECT_EQ(existing(trail), (std::vector<bool>{true, u >= 2, u >= 3})) << "after update " << u;
    }
    // Entries 0, 1, 2 are updates 4, 3, 2; positions are where the target's graphic is drawn.
    for (int i = 0; i < 3; i++) {
        // Sprite 0 shows update 4, at (38, 399) with angle 60 and scale (4, 4.5); sprite 2 shows
        // update 2, at (18, 199) with angle 30.
        const int u = 4 - i;
        auto m = member(trail, i);
        EXPECT_EQ(m->x, u * 10 - 2) << i;
        EXPECT_EQ(m->y, u * 100 - 1) << i;
        EXPECT_EQ(m->angle, u * 15) << i;
        EXPECT_EQ(m->scale->x, u) << i;
        EXPECT_EQ(m->scale->y, u + 0.5) << i;
        EXPECT_EQ(m->origin->x, 4) << i;
        EXPECT_EQ(m->origin->y, 4) << i;
    }
    // Four updates recorded, but the lists are capped at the trail's length, so the entry of
    // update 1 is gone.
    EXPECT_EQ(trail->_recentPositions.size(), 3u);
    EXPECT_EQ(trail->_recentAngles.size(), 3u);
    EXPECT_EQ(trail->_recentScales.size(), 3u);

    // A trail moved as a group still shows the recorded world positions.
    trail->setPosition(500, 500);
    trail->update(0);
    // The target still stands at x 40, so the new entry is 40 - 2 = 38, with nothing of the
    // trail's 500 added.
    EXPECT_EQ(member(trail, 0)->x, 38);
}

TEST_F(PixTrailTest, AFullHistoryReusesItsPointObjects) {
    auto target = plain(0, 0);
    auto trail = make<PixTrail>(target, nullptr, 3, 1);
    // Fills the history exactly, so the next recording has to drop an entry.
    for (int u = 0; u < 3; u++) trail->update(0);
    // Raw pointers serve for identity only. The same objects stay in use, so a point kept from the
    // history changes its values once it is recorded into again.
    std::vector<PixPoint*> positions, scales;
    for (auto& p : trail->_recentPositions) positions.push_back(p.get());
    for (auto& p : trail->_recentScales) scales.push_back(p.get());

    target->set_x(77);
    trail->update(0);
    EXPECT_EQ(trail->_recentPositions.front().get(), positions.back())
        << "the oldest point becomes the newest";
    EXPECT_EQ(trail->_recentPositions.front()->x, 77);
    // The former newest point moves back one place unchanged, so only the recycled one is written
    // to.
    EXPECT_EQ(trail->_recentPositions[1].get(), positions[0]);
    EXPECT_EQ(trail->_recentScales.front().get(), scales.back());
}

TEST_F(PixTrailTest, FramesFlipsAndTheTargetsOwnAnimationAreCopied) {
    auto target = animated(4);
    auto trail = make<PixTrail>(target, nullptr, 2, 1);

    target->animation->play("run");
    // Set after play, which would otherwise decide the frame that gets recorded.
    target->animation->set_frameIndex(2);
    target->set_flipX(true);
    // With no time passing, the shared animation cannot advance the frame index between the
    // recording and the checks.
    trail->update(0);
    auto first = member(trail, 0);
    EXPECT_EQ(first->animation->frameIndex, 2);
    EXPECT_TRUE(first->flipX);
    EXPECT_FALSE(first->flipY);
    // The after-image holds the target's animation object itself, not a copy, so whatever is done
    // to it through one sprite is seen by the other.
    EXPECT_EQ(first->animation->get_curAnim(), target->animation->get_curAnim()) << "the same object";

    // No current animation on the target: the trail sprite's is stopped and dropped.
    auto run = target->animation->get_curAnim();
    target->animation->_curAnim = nullptr;
    target->animation->set_frameIndex(3);
    target->set_flipX(false);
    target->set_flipY(true);
    trail->update(0);
    EXPECT_EQ(member(trail, 0)->animation->get_curAnim(), nullptr);
    EXPECT_EQ(member(trail, 0)->animation->frameIndex, 3);
    EXPECT_TRUE(member(trail, 0)->flipY);
    // The second sprite now takes over the earlier entry whole: animation, frame 2 and the
    // horizontal flip, although the target has since changed all of them.
    EXPECT_EQ(member(trail, 1)->animation->get_curAnim(), run);
    EXPECT_EQ(member(trail, 1)->animation->frameIndex, 2);
    EXPECT_TRUE(member(trail, 1)->flipX);
    // A missing animation is stored as a null entry and not skipped, which keeps this list in step
    // with the others by index.
    ASSERT_EQ(trail->_recentAnimations.size(), 2u);
    EXPECT_EQ(trail->_recentAnimations[0], nullptr);
}

TEST_F(PixTrailTest, AFixedGraphicStopsFrameCopyingButNotAnglesOrScales) {
    auto target = animated(4);
    // A size of its own, 6 x 6, makes it visible through frameWidth whether a trail sprite wears
    // this graphic or the target's frames.
    auto look = bitmap(6, 6, 0xFF00FF00);
    auto trail = make<PixTrail>(target, look, 2, 1);
    EXPECT_EQ(member(trail, 0)->frameWidth, 6);
    target->animation->set_frameIndex(3);
    target->set_flipX(true);
    target->set_angle(30);
    target->scale->set(2, 2);
    trail->update(0);
    auto m = member(trail, 0);
    // With a fixed graphic the frame and animation histories are not even filled, while angle and
    // scale still follow the target.
    EXPECT_TRUE(trail->_recentFrames.empty());
    EXPECT_TRUE(trail->_recentAnimations.empty());
    EXPECT_NE(m->animation->frameIndex, 3);
    EXPECT_FALSE(m->flipX);
    EXPECT_EQ(m->angle, 30);
    EXPECT_EQ(m->scale->x, 2);

    // Switching a copying trail to a graphic later.
    auto copying = make<PixTrail>(target, nullptr, 2, 1);
    // Gives the existing trail sprites the new look and also ends frame copying, as the empty
    // frame history after the next update shows.
    copying->changeGraphic(look);
    EXPECT_EQ(member(copying, 1)->frameWidth, 6);
    copying->update(0);
    EXPECT_TRUE(copying->_recentFrames.empty());
}

TEST_F(PixTrailTest, DisabledValuesAreNeitherRecordedNorApplied) {
    auto target = plain(0, 0);
    auto trail = make<PixTrail>(target, nullptr, 2, 1);
    // Set by hand because changeValuesEnabled does not cover frames.
    trail->framesEnabled = false;
    trail->changeValuesEnabled(false, false, false, false);
    EXPECT_FALSE(trail->xEnabled);
    target->set_angle(45);
    target->scale->set(3, 3);
    target->setPosition(20, 30);
    trail->update(0);
    auto m = member(trail, 0);
    EXPECT_EQ(m->angle, 0);
    EXPECT_EQ(m->scale->x, 1);
    // xEnabled and yEnabled are both false by now, so these flags do not hold an after-image in
    // place.
    EXPECT_EQ(m->x, 20) << "positions are always applied";
    EXPECT_EQ(m->y, 30);
    EXPECT_TRUE(trail->_recentAngles.empty());
    EXPECT_TRUE(trail->_recentScales.empty());
    EXPECT_TRUE(trail->_recentFrames.empty());

    // The arguments left out default to true, so this call switches the other three values back on
    // as well.
    trail->changeValuesEnabled(true);
    EXPECT_TRUE(trail->rotationsEnabled && trail->xEnabled && trail->yEnabled && trail->scalesEnabled);
    EXPECT_FALSE(trail->framesEnabled) << "not touched";
}

TEST_F(PixTrailTest, ResetHidesEveryAfterImageUntilTheNextRecording) {
    auto target = plain(0, 0);
    auto trail = make<PixTrail>(target, nullptr, 3, 2);
    // Six updates at a delay of 2 make three recordings, just enough for all three sprites to
    // exist.
    for (int u = 0; u < 6; u++) trail->update(0);
    EXPECT_EQ(existing(trail), (std::vector<bool>{true, true, true}));
    trail->update(0);  // counter 1 of 2
    trail->resetTrail();
    EXPECT_EQ(existing(trail), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(trail->_recentPositions.empty());
    EXPECT_TRUE(trail->_recentAngles.empty());
    EXPECT_EQ(trail->_counter, 1) << "the counter is kept";
    // The kept count of 1 reaches 2 here, so this very update records. Had the reset cleared it, a
    // second update would be needed.
    trail->update(0);
    // The history was emptied, so the single new entry brings back the first sprite only.
    EXPECT_EQ(existing(trail), (std::vector<bool>{true, false, false}));
    EXPECT_DOUBLE_EQ(member(trail, 0)->alpha, 0.4) << "looks and alphas stay";
}

TEST_F(PixTrailTest, LengtheningContinuesTheAlphaStepsAndALengthOfOneShowsTheLastRecording) {
    auto target = plain(0, 0);
    auto trail = make<PixTrail>(target, nullptr, 1, 1, 0.5, 0.1);
    target->set_x(10);
    trail->update(0);
    target->set_x(20);
    trail->update(0);
    // With room for one entry, each recording replaces the last: 10 is gone and 20 is shown.
    EXPECT_EQ(member(trail, 0)->x, 20);
    EXPECT_EQ(trail->_recentPositions.size(), 1u);

    // Zero and negative amounts add nothing and do not shorten the trail.
    trail->increaseLength(0);
    trail->increaseLength(-3);
    EXPECT_EQ(trail->get_length(), 1);
    trail->increaseLength(2);
    EXPECT_EQ(trail->_trailLength, 3);
    ASSERT_EQ(trail->get_length(), 3);
    // The steps go on from the last sprite instead of starting over: 0.5 - 0.1 = 0.4, then 0.3.
    EXPECT_NEAR(member(trail, 1)->alpha, 0.4, 1e-12);
    EXPECT_NEAR(member(trail, 2)->alpha, 0.3, 1e-12);
    EXPECT_FALSE(member(trail, 1)->exists);
    EXPECT_FALSE(member(trail, 2)->get_solid());
    target->set_x(30);
    trail->update(0);
    EXPECT_EQ(member(trail, 0)->x, 30);
    // The entry recorded before the lengthening is kept and moves on to the first added sprite.
    // The second has to wait for one more recording.
    EXPECT_EQ(member(trail, 1)->x, 20);
    EXPECT_FALSE(member(trail, 2)->exists);
}

TEST_F(PixTrailTest, AZeroAlphaSpriteIsRevivedByARecordingAndDrawsNothing) {
    auto target = plain(0, 0);
    // 0.1 - 0.2 is below zero, so the second sprite's alpha is clamped to 0 and it is killed at
    // creation.
    auto trail = make<PixTrail>(target, nullptr, 2, 1, 0.1, 0.2);
    EXPECT_FALSE(member(trail, 1)->alive);
    trail->update(0);
    // The second recording gives this sprite an entry, which makes it exist again but leaves its
    // alpha at 0.
    trail->update(0);
    EXPECT_TRUE(member(trail, 1)->exists);
    EXPECT_EQ(member(trail, 1)->alpha, 0);
}

TEST_F(PixTrailTest, TrailSpritesAreUpdatedAndDrawnAsGroupMembers) {
    auto target = plain(0, 0);
    auto trail = make<PixTrail>(target, nullptr, 2, 1);
    trail->set_cameras(cameras);
    trail->update(0);
    member(trail, 0)->velocity->set(120, 0);
    trail->update(0.5);
    // The recording puts the sprite back at the target; its own update then moves it.
    EXPECT_EQ(member(trail, 0)->x, 60);

    // Drops earlier items, so that a count above zero can only come from the trail's own draw.
    camera->clearDrawStack();
    trail->draw();
    int quads = 0;
    for (auto item = camera->_headOfDrawStack; item; item = item->next) quads++;
    EXPECT_GT(quads, 0) << "existing after-images reach the camera";
}

TEST_F(PixTrailTest, DestroyGivesPointsBackAndDestroysTheTrailSpritesNotTheTarget) {
    auto target = animated(4);
    target->animation->play("run");
    auto trail = make<PixTrail>(target, nullptr, 3, 1);
    for (int u = 0; u < 3; u++) trail->update(0);
    // These references outlive the trail's lists, which destroy empties, so the pool flags can
    // still be read afterwards.
    auto position = trail->_recentPositions[0];
    auto scale = trail->_recentScales[0];
    auto m = member(trail, 0);
    trail->destroy();
    EXPECT_TRUE(position->_inPool);
    EXPECT_TRUE(scale->_inPool);
    EXPECT_TRUE(trail->_recentPositions.empty());
    EXPECT_EQ(trail->target, nullptr);
    EXPECT_EQ(trail->_spriteOrigin, nullptr);
    EXPECT_EQ(m->frames, nullptr) << "trail sprites are destroyed";
    EXPECT_NE(target->frames, nullptr);
    // The after-images shared this animation object, so they have to let go of it before they are
    // destroyed, or the target would lose its animation with them.
    ASSERT_NE(target->animation->get_curAnim(), nullptr);
    // Forces a restart, since the same animation is already current, and the update below then has
    // to advance it as usual.
    target->animation->play("run", true);
    target->update(0.25);
    EXPECT_EQ(target->animation->frameIndex, 2) << "the target's animation still runs";
}
