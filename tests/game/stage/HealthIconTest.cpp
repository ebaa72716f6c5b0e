// Health icons: the cell of every key in both states, the player's mirrored
// frames, unknown and omitted keys, following a tracked sprite and staying
// fixed on the screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HealthIcon.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixFramesCollection.h"
#include "PixPoint.h"
#include "StageTestSupport.h"

namespace {

class HealthIconTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // 10 x 4 cells of 150 x 150, as many as the grid needs and two more.
        image("iconGrid", 1500, 600);
        tree.load();
    }
    // Gives the index into the whole sheet, not the position within the animation: for "rival",
    // position 1 is cell 13.
    static int cell(const std::shared_ptr<HealthIcon>& icon) { return icon->animation->frameIndex; }
};

}  // namespace

TEST_F(HealthIconTest, EveryKeyShowsItsNormalAndLosingCell) {
    struct Case {
        std::string key;
        int normal, losing;
    };
    // Equal numbers mean that the key has one face for both states, as with "pal". Keys may also
    // share cells, as "sprout" and "jester" do. The highest index is 37, so a sheet needs at least
    // 38 cells.
    const std::vector<Case> cases = {
        {"hero", 0, 1},         {"hero-car", 0, 1},   {"hero-frost", 0, 1},    {"hero-pixel", 21, 21},
        {"ghoul", 2, 3},        {"jet", 4, 5},        {"diva", 6, 7},          {"diva-car", 6, 7},
        {"soldier", 8, 9},      {"face", 10, 11},     {"rival", 12, 13},       {"idol", 22, 22},
        {"idol-angry", 22, 22}, {"wraith", 23, 23},   {"hero-old", 14, 15},    {"pal", 16, 16},
        {"duo-frost", 17, 17},  {"beast", 19, 20},    {"beast-frost", 19, 20}, {"brontel", 24, 25},
        {"brontel2", 26, 27},   {"brontel3", 28, 29}, {"pie", 30, 31},         {"umbra", 32, 33},
        {"sprout", 34, 35},     {"jester", 34, 35},   {"shade", 36, 37}};
    for (const auto& c : cases) {
        auto icon = make<HealthIcon>(c.key);
        auto anim = icon->animation->get_curAnim();
        // Stops the whole test here, because the next lines dereference the animation.
        ASSERT_NE(anim, nullptr) << c.key;
        EXPECT_EQ(*anim->name, c.key);
        EXPECT_EQ(anim->frameRate, 0) << c.key;
        EXPECT_FALSE(anim->looped) << c.key;
        EXPECT_EQ(cell(icon), c.normal) << c.key;
        anim->set_curFrame(1);
        EXPECT_EQ(cell(icon), c.losing) << c.key;
        anim->set_curFrame(0);
        EXPECT_EQ(cell(icon), c.normal) << c.key;
        // Frame rate 0: the face never changes by itself.
        icon->update(1.0);
        EXPECT_EQ(cell(icon), c.normal) << c.key;
        EXPECT_TRUE(icon->antialiasing) << c.key;
    }
}

TEST_F(HealthIconTest, PlayerIconsAreMirroredThroughTheirAnimations) {
    auto plain = make<HealthIcon>();
    EXPECT_EQ(*plain->animation->get_curAnim()->name, "hero");
    EXPECT_EQ(cell(plain), 0);
    EXPECT_FALSE(plain->checkFlipX());

    auto player = make<HealthIcon>("hero", true);
    EXPECT_EQ(cell(player), 0);
    // The sprite's own flag stays false; the mirroring comes from the current animation and
    // checkFlipX() reports the combined result.
    EXPECT_FALSE(player->flipX);
    EXPECT_TRUE(player->animation->get_curAnim()->flipX);
    EXPECT_TRUE(player->checkFlipX());
    // Every animation of the player's icon is flipped, so another key played later is too.
    player->animation->play("rival");
    EXPECT_TRUE(player->checkFlipX());
    EXPECT_EQ(cell(player), 12);

    // A null key counts as omitted.
    auto none = make<HealthIcon>(std::nullopt, false);
    EXPECT_EQ(*none->animation->get_curAnim()->name, "hero");
}

TEST_F(HealthIconTest, UnknownKeysShowTheFirstCellWithoutAnimation) {
    // Keys match exactly: case counts, and a known beginning such as "pal" in "pal-car" gives no
    // fallback.
    for (const std::string key : {"HERO", "pal-car", "hero-pixel-dead", ""}) {
        auto icon = make<HealthIcon>(key);
        EXPECT_EQ(icon->animation->get_curAnim(), nullptr) << key;
        EXPECT_EQ(icon->frame, icon->frames->frames[0]) << key;
        // Updating must also work while no animation is current.
        icon->update(0.1);
    }
}

TEST_F(HealthIconTest, FollowsItsTrackerAndIgnoresTheCameraScroll) {
    auto icon = make<HealthIcon>("rival");
    EXPECT_EQ(icon->scrollFactor->x, 0);
    EXPECT_EQ(icon->scrollFactor->y, 0);
    // One cell's width, not the 1500 of the sheet.
    EXPECT_EQ(icon->width, 150);

    icon->setPosition(5, 6);
    icon->update(0.1);
    EXPECT_EQ(icon->x, 5);
    EXPECT_EQ(icon->y, 6);

    auto row = make<PixSprite>(100, 200);
    row->makeGraphic(300, 40);
    icon->sprTracker = row;
    icon->update(0.1);
    // The icon sits 10 right of the tracker's right edge and 30 above its top: 100 + 300 + 10 =
    // 410 and 200 - 30 = 170.
    EXPECT_EQ(icon->x, 410);
    EXPECT_EQ(icon->y, 170);
    row->setPosition(0, 0);
    icon->update(0.1);
    EXPECT_EQ(icon->x, 310);
    EXPECT_EQ(icon->y, -30);

    // Without a tracker the icon keeps its last position; following the row to (500, 500) would
    // have given (810, 470).
    icon->sprTracker = nullptr;
    row->setPosition(500, 500);
    icon->update(0.1);
    EXPECT_EQ(icon->x, 310);
    EXPECT_EQ(icon->y, -30);
}

TEST_F(HealthIconTest, TheGeneratedGridHoldsEveryCell) {
    if (!AssetTree::loadGenerated()) GTEST_SKIP() << "this build has no generated assets";
    PixG::bitmap->reset();
    auto icon = make<HealthIcon>("shade");
    ASSERT_NE(icon->frames, nullptr);
    // A lower bound only, since spare cells after index 37 do no harm.
    EXPECT_GE(icon->frames->frames.size(), 38u);
    EXPECT_EQ(cell(icon), 36);
}
