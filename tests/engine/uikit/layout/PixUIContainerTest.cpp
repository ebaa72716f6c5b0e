// The layout container: its indexes and the superior chain, replacing,
// removing, showing and re-stacking widgets, the safe-input delay, image
// clean-up, the empty load and destruction.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "PixUIText.h"
#include "windowkit/XmlDocument.h"

namespace {
using namespace layouttest;

// Tells whether a group holds exactly this sprite, by pointer identity. A group without a member
// list holds nothing, and an empty slot is a null member that equals no real sprite.
bool inList(PixSpriteGroup& group, const std::shared_ptr<PixSprite>& sprite) {
    if (!group._sprites) return false;
    for (const auto& member : *group._sprites)
        if (member.get() == sprite.get()) return true;
    return false;
}

using PixUIContainerTest = LayoutTest;

TEST_F(PixUIContainerTest, ASecondAddUnderTheSameKeyIsRefusedAndAddsNothing) {
    PixUIGroup::Ptr group;
    auto ui = rootWithGroup(&group);
    auto first = widget(0, 0, 10, 10);
    auto second = widget(0, 0, 10, 10);
    EXPECT_TRUE(ui->addAsset(first, "a", "g"));
    EXPECT_TRUE(inList(*group, first));
    EXPECT_FALSE(ui->addAsset(second, "a", "g"));
    // The key is taken whichever destination is asked for, so leaving out the group must not let
    // the widget slip into the layout either.
    EXPECT_FALSE(ui->addAsset(second, "a"));
    EXPECT_FALSE(inList(*group, second));
    EXPECT_FALSE(inList(*ui, second));
    EXPECT_EQ(ui->getAsset("a"), first);
    // No group of that name: the widget joins the layout itself.
    auto third = widget(0, 0, 10, 10);
    EXPECT_TRUE(ui->addAsset(third, "b", "nope"));
    EXPECT_TRUE(inList(*ui, third));
}

TEST_F(PixUIContainerTest, NestedLookupsClimbToTheRootOnlyWhenRecursive) {
    PixUIGroup::Ptr group;
    auto root = rootWithGroup(&group);
    auto screen = widget(0, 0, 1280, 720);
    root->addAsset(screen, "screen");
    root->setVariable("mode", "story");
    auto doc = windowkit::XmlDocument::parse("<d><definition name='btn' w='1'/></d>").firstElement();
    // Stored with the "include:" prefix, yet looked up below by the plain name "btn".
    root->_definition_index->set("include:btn", doc.firstElement());

    auto nested = root->createUI();
    root->add(nested);
    // The load creates the nested layout's own indexes, which stay empty here; the definition
    // index is written to directly further down.
    nested->load(PixUI::XmlNode());
    // The nested layout has no "screen" of its own, so the hit comes from the root. Passing false
    // keeps the search in the nested layout and gives null.
    EXPECT_EQ(nested->getAsset("screen"), screen);
    EXPECT_TRUE(nested->hasAsset("screen"));
    EXPECT_EQ(nested->getAsset("screen", false), nullptr);
    EXPECT_FALSE(nested->hasAsset("screen", false));
    EXPECT_EQ(nested->getGroup("g"), group);
    EXPECT_EQ(nested->getGroup("g", false), nullptr);
    EXPECT_EQ(nested->getVariable("mode"), "story");
    EXPECT_EQ(nested->getVariable("mode", false), std::nullopt);
    // A plain name finds an included definition after the layouts' own ones.
    EXPECT_EQ(nested->getDefinition("btn").attribute("w"), "1");
    auto own = windowkit::XmlDocument::parse("<definition name='btn' w='2'/>").firstElement();
    nested->_definition_index->set("btn", own);
    // The nested layout's own definition now hides the included one, so w changes from 1 to 2.
    EXPECT_EQ(nested->getDefinition("btn").attribute("w"), "2");
    EXPECT_TRUE(nested->getDefinition("none").isNull());
    // The nested layout's owner is the layout that made it, so it is no root.
    EXPECT_FALSE(nested->get_isRoot());
    // Only this layout's own keys are listed.
    EXPECT_TRUE(nested->getAllAssets().empty());
    // The group sits in the group index, and the nested layout was added as a plain member without
    // a key, so neither is listed.
    EXPECT_EQ(root->getAssetKeys(), std::vector<std::string>{"screen"});
}

TEST_F(PixUIContainerTest, TaggedLookupsGiveEmptyOnceRemovedAndNullWhenNeverRecorded) {
    auto ui = rootWithGroup();
    auto a = widget(0, 0, 1, 1), b = widget(0, 0, 1, 1);
    ui->addAsset(a, "a");
    ui->addAsset(b, "b");
    ui->_addTags({"t", "u"}, "a");
    // A tag repeated within one call, and the repeated "t" for "a" in the next call, must each
    // leave a single entry. The index keeps the order of first tagging: a, b.
    ui->_addTags({"t", "t"}, "b");
    ui->_addTags({"t"}, "a");
    EXPECT_EQ(*ui->_tag_index->find("t"), (std::vector<std::string>{"a", "b"}));
    auto tagged = ui->getAssetsWithTag("t");
    ASSERT_TRUE(tagged);
    EXPECT_EQ(*tagged, (PixUI::WidgetList{a, b}));
    ui->removeAsset("a");
    ui->removeAsset("b");
    tagged = ui->getAssetsWithTag("t");
    // The tag is still recorded although its widgets are gone, so the result is an empty list. A
    // tag never recorded gives no list at all, and callers can tell the two apart.
    ASSERT_TRUE(tagged);
    EXPECT_TRUE(tagged->empty());
    EXPECT_FALSE(ui->getAssetsWithTag("never"));
    // The tag index keeps the names.
    EXPECT_EQ(ui->_tag_index->find("t")->size(), 2u);
}

TEST_F(PixUIContainerTest, ReplaceAssetCentresTheReplacementInTheOldSlot) {
    PixUIGroup::Ptr group;
    auto ui = rootWithGroup(&group);
    auto before = widget(0, 0, 1, 1);
    auto old = widget(10, 20, 100, 50);
    group->add(before);
    group->add(old);
    // Adding to the group directly registers no key, so the index entry is made by hand.
    ui->_asset_index->set("k", old);
    auto replacement = widget(0, 0, 60, 30);
    // The last argument keeps the old widget alive, so it is returned. Centring a 60 x 30 box on a
    // 100 x 50 box at (10, 20) gives x = 10 + (100 - 60) / 2 = 30 and y = 20 + (50 - 30) / 2 = 30.
    EXPECT_EQ(ui->replaceAsset("k", replacement, true, true, false), old);
    EXPECT_DOUBLE_EQ(replacement->x, 30);
    EXPECT_DOUBLE_EQ(replacement->y, 30);
    ASSERT_EQ(group->_sprites->size(), 2u);
    // The replacement takes over slot 1, so the stacking order against "before" is unchanged.
    EXPECT_EQ((*group->_sprites)[1].get(), replacement.get());
    EXPECT_EQ(ui->getAsset("k"), replacement);
    EXPECT_FALSE(inList(*group, old));

    // Without centring the old position is taken as it is; destroying the old one gives null.
    auto third = widget(0, 0, 10, 10);
    EXPECT_EQ(ui->replaceAsset("k", third, false, false), nullptr);
    EXPECT_DOUBLE_EQ(third->x, 30);
    EXPECT_DOUBLE_EQ(third->y, 30);
    EXPECT_EQ(ui->replaceAsset("missing", widget(5, 5, 1, 1)), nullptr);
}

TEST_F(PixUIContainerTest, GroupsAreSearchedInOrderAndEmptySlotsNeverMatch) {
    PixUIGroup::Ptr group;
    auto ui = rootWithGroup(&group);
    auto gap = widget(0, 0, 1, 1), target = widget(0, 0, 1, 1);
    group->add(gap);
    group->add(target);
    group->remove(gap);  // leaves an empty slot before the target
    ASSERT_FALSE((*group->_sprites)[0]);
    ui->_asset_index->set("t", target);
    EXPECT_EQ(ui->getAssetGroup("t"), group);
    EXPECT_EQ(ui->getAssetGroup(std::nullopt, target), group);
    // No widget is resolved here, and that null must not be matched with the null left in slot 0.
    EXPECT_EQ(ui->getAssetGroup(""), nullptr);
    auto loose = widget(0, 0, 1, 1);
    ui->add(loose);
    // Held by the layout itself and by no indexed group, so there is no group to report.
    EXPECT_EQ(ui->getAssetGroup(std::nullopt, loose), nullptr);

    auto replacement = widget(0, 0, 1, 1);
    ui->replaceInGroup(target, replacement);
    // The empty slot is neither filled nor removed; the replacement goes exactly where the target
    // was.
    EXPECT_FALSE((*group->_sprites)[0]);
    EXPECT_EQ((*group->_sprites)[1].get(), replacement.get());
    ui->replaceInGroup(widget(0, 0, 1, 1), replacement);  // held by no list: nothing changes
    EXPECT_EQ(group->_sprites->size(), 2u);
}

TEST_F(PixUIContainerTest, RemoveAssetWithoutDestroyHandsTheWidgetBackOutOfEveryList) {
    PixUIGroup::Ptr group;
    auto ui = rootWithGroup(&group);
    auto inGroup = widget(0, 0, 5, 5), inLayout = widget(0, 0, 5, 5);
    ui->addAsset(inGroup, "a", "g");
    ui->addAsset(inLayout, "b");
    EXPECT_EQ(ui->removeAsset("a", false), inGroup);
    EXPECT_FALSE(inList(*group, inGroup));
    EXPECT_FALSE(inList(*ui, inGroup));
    // The slot itself is gone, unlike after a plain group remove, which leaves a null behind.
    EXPECT_TRUE(group->_sprites->empty());
    EXPECT_EQ(ui->getAsset("a"), nullptr);
    EXPECT_TRUE(inGroup->exists);

    // Counted beforehand because the layout also holds the group, so only the difference of one
    // matters.
    const size_t members = ui->_sprites->size();
    // Without the second argument the widget is destroyed, so null comes back and its exists flag
    // is cleared. The last call finds the key gone and also gives null.
    EXPECT_EQ(ui->removeAsset("b"), nullptr);
    EXPECT_EQ(ui->_sprites->size(), members - 1);
    EXPECT_FALSE(inLayout->exists);
    EXPECT_EQ(ui->removeAsset("b"), nullptr);
}

TEST_F(PixUIContainerTest, SendToBackAndFrontRestackTheWidgetsOwnList) {
    PixUIGroup::Ptr group;
    auto ui = rootWithGroup(&group);
    auto a = widget(0, 0, 1, 1), b = widget(0, 0, 1, 1), c = widget(0, 0, 1, 1);
    ui->addAsset(a, "a", "g");
    ui->addAsset(b, "b", "g");
    ui->addAsset(c, "c", "g");
    // The list goes from a, b, c to c, a, b: the back is index 0. The size check shows that the
    // widget was moved and not inserted a second time.
    ui->sendToBack("c");
    EXPECT_EQ((*group->_sprites)[0].get(), c.get());
    EXPECT_EQ(group->_sprites->size(), 3u);
    ui->sendToFront("c");
    EXPECT_EQ(group->_sprites->back().get(), c.get());
    // Moves by widget and index instead of by key. The order is a, b, c again at this point, so a
    // must stay first.
    ui->_sendTo(a, 0);
    EXPECT_EQ((*group->_sprites)[0].get(), a.get());
    // A widget only a superior layout holds does not move.
    auto nested = ui->createUI();
    nested->load(PixUI::XmlNode());
    // Lookups climb to the superior layout, but stacking does not. Had it climbed, c would have
    // moved to index 0 and would no longer be last.
    nested->sendToBack("c");
    EXPECT_EQ(group->_sprites->back().get(), c.get());
}

TEST_F(PixUIContainerTest, ShowThingHidesSeveralAndToggleShowOfAMissingKeyIsFalse) {
    PixUIGroup::Ptr group;
    auto ui = rootWithGroup(&group);
    auto a = widget(0, 0, 1, 1), b = widget(0, 0, 1, 1);
    ui->addAsset(a, "a");
    ui->addAsset(b, "b");
    ui->showThing("a,b", false);
    EXPECT_FALSE(a->visible);
    EXPECT_FALSE(b->visible);
    EXPECT_TRUE(a->active);  // no active argument: activity stays
    // The star stands for all keyed widgets, and the third argument sets activity separately from
    // visibility.
    ui->showThing("*", true, false);
    EXPECT_TRUE(a->visible && b->visible);
    EXPECT_FALSE(a->active || b->active);
    ui->showThing("g", false);  // a group by name
    EXPECT_FALSE(group->visible);

    // The result is the visibility after the toggle, so false means either now hidden or not
    // found. Widget a was visible, so the first toggle gives false and the second true.
    EXPECT_FALSE(ui->toggleShow("missing"));
    EXPECT_FALSE(ui->toggleShow("a"));
    EXPECT_FALSE(a->visible);
    EXPECT_TRUE(ui->toggleShow("a"));
    // The group was hidden above, so toggling it by name shows it again.
    EXPECT_TRUE(ui->toggleShow("g"));

    ui->showAsset("a", false);
    EXPECT_FALSE(a->visible || a->active);
    ui->showAsset("a", true, false);
    EXPECT_TRUE(a->visible);
    EXPECT_FALSE(a->active);
}

TEST_F(PixUIContainerTest, MembersFirstUpdateWhenTheSafeInputDelayIsExceeded) {
    auto ui = make<PixUI>();
    auto counter = make<CountingWidget>();
    ui->add(counter);
    // The global clock and the argument carry the same step, so both agree on the time passed. The
    // fixture restores the clock afterwards.
    PixG::elapsed = 0.005;
    ui->update(0.005);
    ui->update(0.005);
    EXPECT_EQ(counter->updates, 0);  // 0.01 is not more than the delay
    EXPECT_TRUE(ui->do_safe_input_delay);
    // The total reaches 0.015 and passes the delay. Members are updated within this same call, not
    // from the next one on.
    ui->update(0.005);
    EXPECT_EQ(counter->updates, 1);
    EXPECT_FALSE(ui->do_safe_input_delay);
    ui->update(0.005);
    EXPECT_EQ(counter->updates, 2);
}

TEST_F(PixUIContainerTest, EmptyLoadKeepsVariablesAddsNothingAndTellsTheOwnerOnce) {
    auto ui =
        make<PixUI>(PixUI::XmlNode(), owner, nullptr, nullptr, std::nullopt, PixUI::Variables{{"a", "1"}});
    // The asset index does not exist before the first load. A lookup must still give null then,
    // while variables can already be set and must survive the load.
    EXPECT_FALSE(ui->_asset_index);
    EXPECT_EQ(ui->getAsset("x"), nullptr);
    ui->setVariable("b", "2");
    ui->load(PixUI::XmlNode());
    ASSERT_TRUE(ui->_asset_index && ui->_group_index && ui->_tag_index && ui->_definition_index &&
                ui->_mode_index);
    EXPECT_TRUE(ui->_asset_index->empty());
    EXPECT_EQ(ui->getVariable("a"), "1");
    EXPECT_EQ(ui->getVariable("b"), "2");
    EXPECT_EQ(ui->get_length(), 0);
    ASSERT_EQ(owner->events.size(), 1u);
    EXPECT_EQ(owner->events[0].name, "finish_load");
    // The layout passes itself as the sender, with no data or params, so an owner can tell which
    // layout has finished.
    EXPECT_EQ(owner->events[0].sender.as<PixUI>(), ui);
    EXPECT_TRUE(owner->events[0].data.isNull());
    EXPECT_TRUE(owner->events[0].params.isNull());
    // Each load gives fresh indexes.
    ui->addAsset(widget(0, 0, 1, 1), "w");
    ui->load(PixUI::XmlNode());
    EXPECT_TRUE(ui->_asset_index->empty());
    EXPECT_EQ(owner->count("finish_load"), 2);
}

TEST_F(PixUIContainerTest, CleanupReleasesOnlyImagesNothingShowsThatDoNotPersist) {
    auto ui = make<PixUI>();
    auto shown = make<PixUISprite>();
    // The sprite keeps using this cached image, which is what protects it from the clean-up. The
    // fixture turns default persistence off, so only "kept" has the flag.
    shown->makeGraphic(4, 4, 0xFF00FF00, false, "shown");
    PixG::bitmap->create(4, 4, 0xFF0000FF, false, "unused");
    PixG::bitmap->create(4, 4, 0xFF0000FF, false, "kept")->persist = true;
    for (const char* key : {"shown", "unused", "kept", "never-made"}) ui->addToCleanup(key);
    // Adding a key twice keeps one entry, so the count stays at four. The key "never-made" is in
    // no cache, and clean-up has to pass over it.
    ui->addToCleanup("unused");
    EXPECT_EQ(ui->_assetsToCleanUp->size(), 4u);
    ui->addToScaledAssets("scaled");
    ui->cleanup();
    EXPECT_TRUE(PixG::bitmap->checkCache("shown"));
    EXPECT_FALSE(PixG::bitmap->checkCache("unused"));
    EXPECT_TRUE(PixG::bitmap->checkCache("kept"));
    // Clean-up drops both lists for good: a later add is ignored, and a second clean-up must cope
    // with there being no lists.
    EXPECT_FALSE(ui->_assetsToCleanUp);
    EXPECT_FALSE(ui->_scaledAssets);
    ui->addToCleanup("x");  // gone after cleanup
    EXPECT_FALSE(ui->_assetsToCleanUp);
    ui->cleanup();
}

TEST_F(PixUIContainerTest, DestroyEmptiesTheIndexesAndDestroysNestedLayouts) {
    auto ui = rootWithGroup();
    auto nested = ui->createUI();
    nested->load(PixUI::XmlNode());
    nested->addAsset(widget(0, 0, 1, 1), "n");
    // Registered as an asset, the nested layout belongs to the outer one and is destroyed with it.
    ui->addAsset(nested, "nested");
    auto w = widget(0, 0, 1, 1);
    ui->addAsset(w, "w");
    ui->destroy();
    EXPECT_FALSE(ui->_asset_index || ui->_group_index || ui->_variable_index);
    EXPECT_FALSE(ui->_assetsToCleanUp);
    EXPECT_FALSE(nested->_asset_index);
    // The local pointer still keeps the outer layout alive, so a null here means the link was
    // cleared and did not merely expire.
    EXPECT_EQ(nested->_superIndexUI.lock(), nullptr);
    EXPECT_FALSE(w->exists);
    // Lookups on a destroyed layout give null even though the index is gone.
    EXPECT_EQ(ui->getAsset("w"), nullptr);
}

}  // namespace
