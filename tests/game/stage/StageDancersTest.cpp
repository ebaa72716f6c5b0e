// Stage dancers: the left-right toggle, forced restarts, the crowd's skipped
// frame and its frightened look, and smoothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BackgroundDancer.h"
#include "CrowdDancers.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixFrame.h"
#include "PixFramesCollection.h"
#include "StageTestSupport.h"
#include "TextUtil.h"

namespace {

// Drives the two dancing sprites through their moves and compares the frames they show with frame
// names built from a prefix and a number. The fixture writes both atlases before loading the tree,
// because the sprites take their frames from it. Frames are compared by name rather than by sheet
// index, so a test can tell the crowd's normal look from its frightened one even though both use
// the same two animation names. The last test repeats the frame counts on the generated atlases.
class StageDancersTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        atlas("cruiser/cruiserDancer", {{"bg dancer sketch PINK", 30}});
        // Both looks share one atlas of 60 frames, and each numbers its own frames from 0 to 29.
        atlas("retro/bgCrowd", {{"BG girls group", 30}, {"BG fangirls dissuaded", 30}});
        tree.load();
    }

    static std::string current(const std::shared_ptr<PixSprite>& s) {
        auto a = s->animation->get_curAnim();
        // With no current animation this yields an empty name, so a comparison fails instead of
        // dereferencing null.
        return a ? *a->name : "";
    }
    // The frame names an animation shows, in order.
    static std::vector<std::string> names(const std::shared_ptr<PixSprite>& s, const std::string& anim) {
        std::vector<std::string> out;
        // An animation stores indices into the sprite's frame collection, so each is looked up
        // there to get its name. The animation has to exist, as the result of getByName is used
        // unchecked.
        for (int i : *s->animation->getByName(anim)->frames) out.push_back(*s->frames->frames[i]->name);
        return out;
    }
    static std::vector<std::string> expected(const std::string& prefix, const std::vector<int>& numbers) {
        std::vector<std::string> out;
        for (int n : numbers) out.push_back(frameName(prefix, n));
        return out;
    }
};

}  // namespace

// The first argument is an exclusive end and the second an inclusive start, 0 if omitted: (18, 15)
// gives 15, 16, 17. A start at or past the end gives an empty list. The frame expectations in the
// other tests are built on this.
TEST_F(StageDancersTest, NumberArrayRuns) {
    EXPECT_EQ(TextUtil::numberArray(14), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(TextUtil::numberArray(3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(TextUtil::numberArray(18, 15), (std::vector<int>{15, 16, 17}));
    EXPECT_TRUE(TextUtil::numberArray(5, 5).empty());
    EXPECT_TRUE(TextUtil::numberArray(2, 7).empty());
}

TEST_F(StageDancersTest, BothDancersToggleLeftAndRight) {
    std::vector<std::shared_ptr<PixSprite>> dancers = {make<BackgroundDancer>(130, 50),
                                                       make<CrowdDancers>(-100, 190)};
    for (auto& d : dancers) {
        EXPECT_EQ(current(d), "danceLeft");
        // The list holds plain sprites, so the casts find the class whose dance() is to be called.
        auto dance = [&] {
            if (auto b = std::dynamic_pointer_cast<BackgroundDancer>(d)) b->dance();
            if (auto c = std::dynamic_pointer_cast<CrowdDancers>(d)) c->dance();
        };
        dance();
        // A new dancer already stands in "danceLeft", so the first call goes to the right.
        EXPECT_EQ(current(d), "danceRight");
        dance();
        EXPECT_EQ(current(d), "danceLeft");

        // Each call restarts its move from the first frame.
        d->update(0.2);
        // At 24 frames per second, 0.2 seconds is 4.8 frames, enough to leave frame 0 without
        // finishing the move.
        EXPECT_GT(d->animation->get_curAnim()->curFrame, 0);
        // Two calls return to the same side, so frame 0 afterwards shows that "danceLeft" was
        // restarted and not resumed where it had got to.
        dance();
        dance();
        EXPECT_EQ(current(d), "danceLeft");
        EXPECT_EQ(d->animation->get_curAnim()->curFrame, 0);
        EXPECT_FALSE(d->animation->get_curAnim()->looped);
        EXPECT_EQ(d->animation->get_curAnim()->frameRate, 24);
    }
    // The cast needs no check, because the first element was created as this class.
    auto dancer = std::static_pointer_cast<BackgroundDancer>(dancers[0]);
    EXPECT_EQ(dancer->x, 130);
    EXPECT_TRUE(dancer->antialiasing);
    EXPECT_FALSE(dancers[1]->antialiasing);
    // The dancer's 30 frames split evenly, 0 to 14 for the left and 15 to 29 for the right.
    EXPECT_EQ(names(dancer, "danceLeft"), expected("bg dancer sketch PINK", TextUtil::numberArray(15)));
    EXPECT_EQ(names(dancer, "danceRight"), expected("bg dancer sketch PINK", TextUtil::numberArray(30, 15)));
}

TEST_F(StageDancersTest, TheCrowdSkipsFrameFourteenAndStaysScared) {
    auto crowd = make<CrowdDancers>(-100, 190);
    // The left move ends at frame 13 and the right one starts at 15, so the crowd uses 29 of its
    // 30 frames.
    EXPECT_EQ(names(crowd, "danceLeft"), expected("BG girls group", TextUtil::numberArray(14)));
    EXPECT_EQ(names(crowd, "danceRight"), expected("BG girls group", TextUtil::numberArray(30, 15)));

    crowd->getScared();
    // getScared() also advances the dance by one step: the crowd goes from left to right and shows
    // frame 15 of the new look at once.
    EXPECT_TRUE(crowd->danceDir);
    EXPECT_EQ(current(crowd), "danceRight");
    EXPECT_EQ(*crowd->frames->frames[crowd->animation->frameIndex]->name,
              frameName("BG fangirls dissuaded", 15));
    // Both moves are redefined under their old names, so dance() needs no separate case for the
    // frightened look.
    EXPECT_EQ(names(crowd, "danceLeft"), expected("BG fangirls dissuaded", TextUtil::numberArray(14)));
    EXPECT_EQ(names(crowd, "danceRight"), expected("BG fangirls dissuaded", TextUtil::numberArray(30, 15)));
    crowd->dance();
    EXPECT_EQ(current(crowd), "danceLeft");
    EXPECT_EQ(*crowd->frames->frames[crowd->animation->frameIndex]->name,
              frameName("BG fangirls dissuaded", 0));
}

TEST_F(StageDancersTest, GeneratedAtlasesHoldBothMoves) {
    if (!AssetTree::loadGenerated()) GTEST_SKIP() << "this build has no generated assets";
    PixG::bitmap->reset();
    // The level is switched before each sprite is created, "week4" for the dancer and "week6" for
    // the crowd.
    Paths::setCurrentLevel("week4");
    auto dancer = make<BackgroundDancer>(0, 0);
    EXPECT_EQ(dancer->animation->getByName("danceLeft")->frames->size(), 15u);
    EXPECT_EQ(dancer->animation->getByName("danceRight")->frames->size(), 15u);
    Paths::setCurrentLevel("week6");
    auto crowd = make<CrowdDancers>(0, 0);
    EXPECT_EQ(crowd->animation->getByName("danceLeft")->frames->size(), 14u);
    crowd->getScared();
    // Counted after getScared(), so these 15 frames come from the frightened set.
    EXPECT_EQ(crowd->animation->getByName("danceRight")->frames->size(), 15u);
}
