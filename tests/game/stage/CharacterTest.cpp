// Characters: the two-part dances and their hair and sing rules, offsets on
// every play, the hold timer's return to dancing, the player's flip and
// exchanged sing frames, the player character's miss and death steps, and
// the roster's finishing steps, over small atlases and over the generated
// game assets when the build has them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Character.h"
#include "CharacterRoster.h"
#include "Conductor.h"
#include "Hero.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixPoint.h"
#include "StageTestSupport.h"

namespace {

using stagetest::FrameRun;

class CharacterTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        const std::vector<FrameRun> pal = {{"PAL Cheer", 2},
                                           {"PAL left note", 2},
                                           {"PAL Right Note", 2},
                                           {"PAL Up Note", 2},
                                           {"PAL Down Note", 2},
                                           {"pal sad", 13},
                                           {"PAL Dancing Beat", 31},
                                           {"PAL Dancing Beat Hair blowing", 4},
                                           {"PAL Dancing Beat Hair Landing", 12},
                                           {"PAL FEAR", 2}};
        atlas("PAL_assets", pal);
        atlas("frost/palFrost", pal);
        atlas("palCar", {{"PAL Dancing Beat Hair blowing CAR", 31}});
        atlas("ghoul_kids_assets", {{"ghoul UP NOTE", 2},
                                    {"ghoul DOWN note", 2},
                                    {"note sing left", 2},
                                    {"ghoul sing right", 2},
                                    {"ghoul dance idle", 15}});
        atlas("RIVAL_ASSETS", {{"Rival idle dance", 3},
                               {"Rival Sing Note UP", 2},
                               {"Rival Sing Note RIGHT", 2},
                               {"Rival Sing Note DOWN", 2},
                               {"Rival Sing Note LEFT", 3}});
        atlas("UmbraAssets",
              {{"Umbra Idle", 2}, {"Umbra Up", 2}, {"Umbra Right", 2}, {"Umbra Down", 2}, {"Umbra Left", 2}});
        atlas("HERO", {{"HERO idle dance", 14},
                       {"HERO NOTE UP", 2},
                       {"HERO NOTE LEFT", 3},
                       {"HERO NOTE RIGHT", 4},
                       {"HERO NOTE DOWN", 2},
                       {"HERO NOTE UP MISS", 3},
                       {"HERO NOTE LEFT MISS", 2},
                       {"HERO NOTE RIGHT MISS", 2},
                       {"HERO NOTE DOWN MISS", 2},
                       {"HERO HEY", 2},
                       {"HERO dies", 3},
                       {"HERO Dead Loop", 2},
                       {"HERO Dead confirm", 2},
                       {"HERO idle shaking", 2}});
        atlas("Jet_OTQ_assetss", {{"Jet Idle Dance", 2},
                                  {"jet Up note", 2},
                                  {"Jet Down Note", 2},
                                  {"Jet NOTE LEFT", 3},
                                  {"Jet Note Right", 2},
                                  {"Jet NOTE LEFT miss", 4},
                                  {"Jet Note Right Miss", 5},
                                  {"jet Up note miss", 2},
                                  {"Jet Down Note MISS", 2}});
        atlas("retro/heroPixel", {{"HERO IDLE", 2}, {"HERO UP NOTE", 2}, {"HERO UP MISS", 2}});
        atlas("retro/heroPixelsDEAD", {{"HERO Dies pixel", 3}, {"Retry Loop", 2}, {"RETRY CONFIRM", 2}});
        atlas("Sprout_assets", {{"Sprout Idle", 2}, {"Sprout Up", 2}});
        atlas("retro/palPixel", {{"PAL IDLE", 31}});
        atlas("retro/idol",
              {{"Idol Idle", 2}, {"IDOL UP NOTE", 2}, {"Angry Idol Idle", 3}, {"Angry Idol UP NOTE", 2}});
        atlas("retro/wraith",
              {{"idle wraith_", 2}, {"up_", 2}, {"right_", 2}, {"left_", 2}, {"wraith down_", 2}}, true);
        tree.load();
    }

    static std::string current(const std::shared_ptr<Character>& c) { return c->currentAnimName(); }
    static std::vector<int> framesOf(const std::shared_ptr<Character>& c, const std::string& name) {
        auto a = c->animation->getByName(name);
        return a && a->frames ? *a->frames : std::vector<int>{};
    }
    // Runs the current animation to its end.
    static void finishCurrent(const std::shared_ptr<Character>& c) { c->animation->get_curAnim()->finish(); }
};

}  // namespace

TEST_F(CharacterTest, TwoPartDancersAlternateAndPalSingsMoveTheAlternation) {
    for (const std::string key : {"pal", "pal-car", "pal-frost", "ghoul"}) {
        auto c = make<Character>(0, 0, key);
        EXPECT_EQ(current(c), "danceRight") << key;
        EXPECT_TRUE(c->danced) << key;
        c->dance();
        EXPECT_EQ(current(c), "danceLeft") << key;
        c->dance();
        EXPECT_EQ(current(c), "danceRight") << key;
    }

    // Only the exact key "pal" lets the sing animations move the alternation.
    struct Case {
        std::string key, sing, next;
    };
    const std::vector<Case> cases = {
        {"pal", "singLEFT", "danceLeft"},        {"pal", "singRIGHT", "danceRight"},
        {"pal", "singUP", "danceRight"},         {"pal-car", "singLEFT", "danceLeft"},
        {"pal-frost", "singRIGHT", "danceLeft"}, {"pal-frost", "singUP", "danceLeft"}};
    for (const auto& c : cases) {
        // After construction danced is true: the next plain dance is "danceLeft".
        auto ch = make<Character>(0, 0, c.key);
        ch->playAnim(c.sing);
        ch->dance();
        EXPECT_EQ(current(ch), c.next) << c.key << " " << c.sing;
    }
    // singDOWN inverts whatever the side was: after singLEFT (true) it becomes false.
    auto pal = make<Character>(0, 0, "pal");
    pal->playAnim("singLEFT");
    pal->playAnim("singDOWN");
    EXPECT_FALSE(pal->danced);
}

TEST_F(CharacterTest, HairAnimationsHoldOffTheBeatAndHairFallReturnsOnlyOnPal) {
    for (const std::string key : {"pal", "pal-frost"}) {
        auto c = make<Character>(0, 0, key);
        c->playAnim("hairBlow");
        const bool danced = c->danced;
        c->dance();
        EXPECT_EQ(current(c), "hairBlow") << key;
        EXPECT_EQ(c->danced, danced) << key;

        c->playAnim("hairFall");
        finishCurrent(c);
        c->update(1 / 60.0);
        EXPECT_EQ(current(c), key == "pal" ? "danceRight" : "hairFall") << key;
        EXPECT_EQ(c->offset->x, 0);
        EXPECT_EQ(c->offset->y, -9);
    }
}

TEST_F(CharacterTest, OtherKeysDanceIdleAndDebugModeStopsDancing) {
    auto rival = make<Character>(0, 0, "rival");
    rival->playAnim("singUP");
    rival->dance();
    EXPECT_EQ(current(rival), "idle");

    rival->playAnim("singUP");
    rival->debugMode = true;
    rival->dance();
    EXPECT_EQ(current(rival), "singUP");
    auto pal = make<Character>(0, 0, "pal");
    pal->debugMode = true;
    pal->dance();
    EXPECT_EQ(current(pal), "danceRight");
    EXPECT_TRUE(pal->danced);
}

TEST_F(CharacterTest, EveryPlaySetsTheOffsetOfItsName) {
    auto rival = make<Character>(0, 0, "rival");
    rival->playAnim("singUP");
    rival->update(0.05);
    const int frameShown = rival->animation->get_curAnim()->curFrame;
    EXPECT_EQ(frameShown, 1);
    rival->offset->set(5, 5);
    // Not restarted, but the offset is set again.
    rival->playAnim("singUP");
    EXPECT_EQ(rival->animation->get_curAnim()->curFrame, frameShown);
    EXPECT_EQ(rival->offset->x, -6);
    EXPECT_EQ(rival->offset->y, 50);
    // A name without an entry (and without an animation) gives (0, 0) and changes nothing else.
    rival->playAnim("hey");
    EXPECT_EQ(current(rival), "singUP");
    EXPECT_EQ(rival->offset->x, 0);
    EXPECT_EQ(rival->offset->y, 0);
    // addOffset replaces an entry.
    rival->addOffset("singUP", 1, 2);
    rival->playAnim("singUP");
    EXPECT_EQ(rival->offset->x, 1);
    EXPECT_EQ(rival->offset->y, 2);
}

TEST_F(CharacterTest, HeldSingPoseReturnsToDancingAfterFourStepsOrSixPointOneForRival) {
    ASSERT_EQ(Conductor::stepCrochet, 150);
    struct Case {
        std::string key;
        std::vector<double> steps;  // update lengths that stay below the threshold
        double last;                // the update that reaches it
    };
    const std::vector<Case> cases = {{"umbra", {0.5, 0.09}, 0.02}, {"rival", {0.9, 0.014}, 0.002}};
    for (const auto& c : cases) {
        auto ch = make<Character>(0, 0, c.key);
        ch->playAnim("singLEFT");
        for (double s : c.steps) {
            ch->update(s);
            EXPECT_EQ(current(ch), "singLEFT") << c.key << " " << ch->holdTimer;
        }
        ch->update(c.last);
        EXPECT_EQ(current(ch), "idle") << c.key;
        EXPECT_EQ(ch->holdTimer, 0) << c.key;
    }
    // The threshold itself is reached exactly: 0.6 s.
    auto umbra = make<Character>(0, 0, "umbra");
    umbra->playAnim("singUP");
    umbra->holdTimer = 0.6;
    umbra->update(0);
    EXPECT_EQ(current(umbra), "idle");

    // A non-sing animation does not count, but the test still runs.
    auto idle = make<Character>(0, 0, "umbra");
    idle->update(1.0);
    EXPECT_EQ(idle->holdTimer, 0);

    // A key starting with "hero" never counts, even as an opponent.
    auto hero = make<Character>(0, 0, "hero");
    hero->playAnim("singUP");
    hero->update(2.0);
    EXPECT_EQ(hero->holdTimer, 0);
    EXPECT_EQ(current(hero), "singUP");
}

TEST_F(CharacterTest, PlayersAreFlippedAndTradeSingFramesUnlessTheyAreHeroes) {
    auto heroPlayer = make<Character>(0, 0, "hero", true);
    auto heroOpponent = make<Character>(0, 0, "hero", false);
    EXPECT_TRUE(heroOpponent->flipX);
    EXPECT_FALSE(heroPlayer->flipX);
    EXPECT_EQ(framesOf(heroPlayer, "singLEFT"), framesOf(heroOpponent, "singLEFT"));
    EXPECT_EQ(framesOf(heroPlayer, "singLEFT").size(), 3u);

    // "jet" takes its player prefixes by name, then the player rule trades them
    // back: both end with the same lists.
    auto jetPlayer = make<Character>(0, 0, "jet", true);
    auto jetOpponent = make<Character>(0, 0, "jet", false);
    EXPECT_FALSE(jetPlayer->flipX);
    EXPECT_TRUE(jetOpponent->flipX);
    for (const std::string name : {"singLEFT", "singRIGHT", "singLEFTmiss", "singRIGHTmiss"})
        EXPECT_EQ(framesOf(jetPlayer, name), framesOf(jetOpponent, name)) << name;
    EXPECT_EQ(framesOf(jetOpponent, "singLEFT").size(), 2u);      // "Jet Note Right0"
    EXPECT_EQ(framesOf(jetOpponent, "singLEFTmiss").size(), 5u);  // "Jet Note Right Miss"

    auto rivalPlayer = make<Character>(0, 0, "rival", true);
    auto rivalOpponent = make<Character>(0, 0, "rival", false);
    EXPECT_TRUE(rivalPlayer->flipX);
    EXPECT_FALSE(rivalOpponent->flipX);
    EXPECT_EQ(framesOf(rivalPlayer, "singLEFT"), framesOf(rivalOpponent, "singRIGHT"));
    EXPECT_EQ(framesOf(rivalPlayer, "singRIGHT"), framesOf(rivalOpponent, "singLEFT"));
    // Offsets stay with the names.
    EXPECT_EQ(rivalPlayer->animOffsets, rivalOpponent->animOffsets);

    // Keys without one of the sing animations are left alone.
    auto car = make<Character>(0, 0, "pal-car", true);
    EXPECT_TRUE(car->flipX);
    EXPECT_EQ(framesOf(car, "singUP").size(), 1u);
}

TEST_F(CharacterTest, HeroReturnsFromMissesAndDeathByItself) {
    auto hero = make<Hero>(0, 0);
    EXPECT_TRUE(hero->isPlayer);
    EXPECT_FALSE(hero->stunned);
    EXPECT_FALSE(hero->flipX);

    hero->playAnim("singUPmiss", true);
    hero->update(1 / 60.0);
    EXPECT_EQ(current(hero), "singUPmiss");  // still running
    finishCurrent(hero);
    hero->update(0);
    EXPECT_EQ(current(hero), "idle");
    EXPECT_EQ(hero->animation->get_curAnim()->curFrame, 10);
    EXPECT_EQ(hero->offset->x, -5);

    hero->playAnim("firstDeath");
    finishCurrent(hero);
    hero->update(0);
    EXPECT_EQ(current(hero), "deathLoop");
    EXPECT_EQ(hero->offset->y, 5);

    // Sing poses count; anything else resets the timer every frame.
    hero->playAnim("singDOWN");
    hero->update(0.25);
    hero->update(0.25);
    EXPECT_EQ(hero->holdTimer, 0.5);
    hero->playAnim("idle");
    hero->update(0.25);
    EXPECT_EQ(hero->holdTimer, 0);

    // In debug mode the player's own steps are skipped.
    hero->debugMode = true;
    hero->playAnim("singLEFTmiss");
    finishCurrent(hero);
    hero->update(0);
    EXPECT_EQ(current(hero), "singLEFTmiss");
}

TEST_F(CharacterTest, UnknownKeysBuildAnEmptyCharacterThatStillDancesAndFlips) {
    EXPECT_TRUE(CharacterRoster::has("hero"));
    EXPECT_FALSE(CharacterRoster::has("HERO"));
    EXPECT_EQ(CharacterRoster::keys().size(), 27u);
    for (const std::string key : {"HERO", "nobody", ""}) {
        auto c = make<Hero>(0, 0, key);
        EXPECT_EQ(c->frames, nullptr) << key;
        EXPECT_EQ(c->animation->get_curAnim(), nullptr) << key;
        EXPECT_TRUE(c->animOffsets.empty()) << key;
        EXPECT_TRUE(c->flipX) << key;
        c->dance();
        c->playAnim("singUPmiss");
        c->update(1.0);
        EXPECT_EQ(c->currentAnimName(), "") << key;
    }
}

TEST_F(CharacterTest, RosterFinishingSteps) {
    // "hero-pixel": scaled by 6 with its hitbox, then 100 smaller each way; sharp.
    auto pixel = make<Character>(0, 0, "hero-pixel");
    EXPECT_EQ(pixel->scale->x, 6);
    EXPECT_EQ(pixel->width, 10 * 6 - 100);
    EXPECT_EQ(pixel->height, 8 * 6 - 100);
    EXPECT_FALSE(pixel->antialiasing);
    EXPECT_TRUE(pixel->flipX);

    // "hero-pixel-dead": no "idle"; the constructor's dance asks for it and
    // resets the offset, leaving "firstDeath" current.
    auto dead = make<Character>(0, 0, "hero-pixel-dead");
    EXPECT_EQ(current(dead), "firstDeath");
    EXPECT_EQ(dead->animation->getByName("idle"), nullptr);
    EXPECT_EQ(framesOf(dead, "singUP"), framesOf(dead, "firstDeath"));
    EXPECT_EQ(dead->offset->x, 0);
    EXPECT_EQ(dead->animOffsets.at("deathLoop")[0], -37);

    // "sprout": drawn at twice the size, hitbox of the unscaled frame.
    auto sprout = make<Character>(0, 0, "sprout");
    EXPECT_EQ(sprout->scale->x, 2);
    EXPECT_EQ(sprout->scale->y, 2);
    EXPECT_EQ(sprout->width, 10);
    EXPECT_TRUE(sprout->antialiasing);

    // "pal-pixel": scaled by the play state's pixel zoom.
    PlayState::daPixelZoom = 3;
    auto palPixel = make<Character>(0, 0, "pal-pixel");
    EXPECT_EQ(palPixel->scale->x, 3);
    EXPECT_EQ(palPixel->width, 30);
    EXPECT_EQ(framesOf(palPixel, "singUP").size(), 1u);
    EXPECT_EQ(framesOf(palPixel, "danceLeft").size(), 16u);

    // "idol" and "idol-angry" share the atlas and differ in their prefixes.
    auto idol = make<Character>(0, 0, "idol");
    auto angry = make<Character>(0, 0, "idol-angry");
    EXPECT_EQ(idol->graphic, angry->graphic);
    EXPECT_EQ(framesOf(idol, "idle").size(), 2u);
    EXPECT_EQ(framesOf(angry, "idle").size(), 3u);

    // "wraith" reads the packer description.
    auto wraith = make<Character>(0, 0, "wraith");
    ASSERT_NE(wraith->frames, nullptr);
    EXPECT_EQ(current(wraith), "idle");
    EXPECT_EQ(wraith->offset->x, -220);
    EXPECT_EQ(wraith->scale->x, 6);
}

TEST_F(CharacterTest, EveryRosterKeyBuildsFromTheGeneratedAssets) {
    if (!AssetTree::loadGenerated()) GTEST_SKIP() << "this build has no generated assets";
    Paths::initStatics();
    Paths::setCurrentLevel("week1");
    for (const auto& key : CharacterRoster::keys()) {
        for (bool player : {false, true}) {
            auto c = make<Character>(100, 100, key, player);
            ASSERT_NE(c->frames, nullptr) << key;
            EXPECT_NE(c->animation->get_curAnim(), nullptr) << key;
            // Every animation given an offset was found in the atlas.
            for (const auto& [name, offset] : c->animOffsets)
                EXPECT_NE(c->animation->getByName(name), nullptr) << key << " " << name;
        }
    }
    Paths::initStatics();
    PixG::bitmap->reset();
}
