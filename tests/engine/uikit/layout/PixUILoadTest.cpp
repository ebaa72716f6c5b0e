// Loading documents: the passes over the root, injects and includes, the
// element pass and the post-load pass, and how elements are resolved.
#include "LayoutTestSupport.h"
#include "PixPoint.h"
#include "PixTrace.h"
#include "PixUILoadError.h"

using namespace layouttest;

namespace {

class PixUILoadTest : public LoadTest {};

// Keeps document order and repeated names, which the check on the merged children's order relies
// on.
std::vector<std::string> childNames(const PixUI::XmlNode& node) {
    std::vector<std::string> out;
    for (const auto& child : node.elements()) out.push_back(child.name());
    return out;
}

}  // namespace

TEST_F(PixUILoadTest, AnEmptyRootGivesOnlyTheScreenRegionAndOneFinish) {
    auto ui = load("<data/>");
    EXPECT_EQ(ui->getAssetKeys(), std::vector<std::string>{"screen"});
    EXPECT_EQ(ui->getAsset("screen")->get_width(), 1280);
    EXPECT_EQ(ui->getAsset("screen")->get_height(), 720);
    EXPECT_EQ(owner->count("finish_load"), 1);
    // The finish_load counted above is the only event of any kind that the owner received.
    EXPECT_EQ(owner->events.size(), 1u);
    // A nested layout has no screen of its own and finds its root's.
    auto nested = ui->createUI(doc("<data/>"));
    // The false keeps the lookup to the nested layout itself; screenWidth still gets an answer
    // because it goes to the root.
    EXPECT_FALSE(nested->hasAsset("screen", false));
    EXPECT_EQ(nested->screenWidth(), 1280);
}

TEST_F(PixUILoadTest, ARootVariableIsSetAndStillAsksTheOwner) {
    auto ui = load("<data><variable name='Lives' value='3'/></data>");
    // The name is written "Lives" and found as "lives", so its case does not matter here.
    EXPECT_EQ(ui->getVariable("lives"), "3");
    // One request has reached the owner although the document itself supplies the value.
    ASSERT_EQ(owner->requests.size(), 1u);
    EXPECT_EQ(owner->requests[0].name, "ui_get:variable");
}

TEST_F(PixUILoadTest, TheDocumentsDefaultReplacesAnIncludedOne) {
    addLayout("inc",
              "<data><default name='thing' width='10' height='3'/><definition name='d' height='7'/></data>");
    auto ui = load("<data><include name='inc'/><default name='thing' width='20'/><thing name='a'/></data>");
    EXPECT_EQ(ui->getAsset("a")->get_width(), 20);
    // Defaults of one name are replaced whole, not merged by attribute: a merge would have kept
    // the included height of 3.
    EXPECT_EQ(ui->getAsset("a")->get_height(), 10);  // the document's default has no height
    // The document defines no "d", so the included definition stays in force beside the replaced
    // default.
    ASSERT_TRUE(ui->getDefinition("d"));
    EXPECT_EQ(U::xml_str(ui->getDefinition("d"), "height"), "7");
}

TEST_F(PixUILoadTest, GroupsModesAndVisibilityOfBuiltWidgets) {
    auto ui = load(
        "<data><group name='g'/>"
        "<thing name='a' group='G'/><thing name='b' group='g'/><thing name='c' hide='true'/>"
        "<mode name='one' is_default='true'/><mode name='two' is_default='true'/></data>");
    // Both modes claim to be the default; the first in the document wins.
    EXPECT_EQ(ui->get_currMode(), "one");
    EXPECT_EQ(ui->getAssetGroup("a"), nullptr);  // the attribute is used as written
    EXPECT_EQ(ui->getAssetGroup("b"), ui->getGroup("g"));
    // The builder hid it; without a "visible" attribute it ends visible.
    EXPECT_TRUE(std::dynamic_pointer_cast<PixBasic>(ui->getAsset("c"))->visible);
}

TEST_F(PixUILoadTest, AnAnchorOnALaterWidgetResolvesInThePostLoadPass) {
    auto ui = load(
        "<data><thing name='a' width='10' height='10'><anchor x='b.right' y='b.bottom'/></thing>"
        "<thing name='b' x='30' y='40' width='20' height='5'/></data>");
    // When a is built, b does not exist yet, so the anchor has to wait for the later pass. Then
    // b.right is 30 + 20 = 50 and b.bottom is 40 + 5 = 45.
    EXPECT_EQ(at(ui, "a").x, 50);
    EXPECT_EQ(at(ui, "a").y, 45);
}

TEST_F(PixUILoadTest, InjectsEndForLoopsUnreadableFilesAndRefusedPaths) {
    // "self" injects itself, and "a" and "b" inject each other. Expanding them without noticing
    // files already being expanded would never end.
    addLayout("self", "<data><inject name='self'/><thing name='s1'/></data>");
    addLayout("a", "<data><inject name='b'/><thing name='froma'/></data>");
    addLayout("b", "<data><inject name='a'/><thing name='fromb'/></data>");
    std::vector<std::string> traced;
    PixTrace::Handler savedHandler = PixTrace::handler();
    // The handler is shared by the whole program, so the old one is kept, and silence is lifted so
    // that messages reach the lambda.
    PixTrace::setSilent(false);
    PixTrace::setHandler([&](const std::string& message, const PixTracePos&) { traced.push_back(message); });
    PixUI::Ptr ui;
    EXPECT_NO_THROW(ui =
                        load("<data><thing name='first'/><inject name='self'/><inject name='a'/>"
                             "<inject name='missing'/><inject name='raw:../x'/><thing name='last'/></data>"));
    // Put back before the first ASSERT, which may leave the test early: the handler refers to the
    // local traced and must not outlive it.
    PixTrace::setHandler(savedHandler);
    PixTrace::setSilent(true);
    ASSERT_TRUE(ui);
    // Injected elements stand where their inject stood. For "a" this opens "b" first, whose inject
    // of "a" is dropped, so fromb comes before froma. "self" adds s1 once, and the missing and
    // refused files add nothing while the load goes on to last.
    EXPECT_EQ(ui->getAssetKeys(),
              (std::vector<std::string>{"screen", "first", "s1", "fromb", "froma", "last"}));
    // No inject node stays behind, not even one that could not be carried out.
    EXPECT_TRUE(ui->_data.elements("inject").empty());
    // Both texts have to be in the same message: the refused path alone would not tell which
    // document asked for it.
    bool named = false;
    for (const auto& message : traced)
        named |= message.find("raw:../x") != std::string::npos &&
                 message.find("assets/xml/test.xml") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(PixUILoadTest, AnErrorInAnElementNamesTheFileAndTheElement) {
    try {
        load("<data><thing name='ok'/><align name='row' axis='vertical'/></data>");
        FAIL() << "no error";
    } catch (const PixUILoadError& e) {
        // The message is built from the outside in: the file, the opening tag with its name, then
        // the method that failed and why. The sound element before it is not mentioned.
        EXPECT_EQ(
            e.message(),
            "assets/xml/test.xml: <align name=\"row\">: PixUI._alignThing(): <objects> node not found!");
    }
}

TEST_F(PixUILoadTest, ResolutionTakesTheElementThenItsDefaultThenTheDefinition) {
    auto ui = load(
        "<data><definition name='d' a='def' b='def' c='def'/>"
        "<default name='thing' use_def='d' a='dflt' b='dflt'/></data>");
    auto element = doc("<thing a='el'/>");
    // The element names no definition itself; its default does, through use_def. So a is in all
    // three sources and comes from the element, b is in two and comes from the default, and c is
    // left to the definition.
    auto info = ui->_loadThingGetInfo(element);
    EXPECT_EQ(U::xml_str(info, "a"), "el");
    EXPECT_EQ(U::xml_str(info, "b"), "dflt");
    EXPECT_EQ(U::xml_str(info, "c"), "def");
    // The resolved node is a copy: changing it leaves the element alone.
    info.setAttribute("a", "changed");
    EXPECT_EQ(U::xml_str(element, "a"), "el");
    auto plain = doc("<thing/>");
    EXPECT_FALSE(ui->_loadThingGetInfo(plain) == plain);

    auto merged = PixUI::consolidateData(doc("<n><a/><b/><c/></n>"), doc("<def><d/><e/></def>"));
    // The first node's children come out in reverse and the second's follow in their own order;
    // the name is the first node's. Code that relies on the order of merged children depends on
    // this.
    EXPECT_EQ(childNames(merged), (std::vector<std::string>{"c", "b", "a", "d", "e"}));
    EXPECT_EQ(merged.name(), "n");
}

TEST_F(PixUILoadTest, LoadConditionsAndConditionalChildren) {
    auto ui = load("<data/>");
    // A whitespace-only "load_if" is a block, not a condition of its parent.
    EXPECT_TRUE(ui->_loadTest(doc("<thing><load_if variable='x==1'> </load_if></thing>")));
    // The variable x has no value yet, so the comparison fails; the same node passes once x is set
    // to 1.
    EXPECT_FALSE(ui->_loadTest(doc("<thing><load_if variable='x==1'/></thing>")));
    ui->setVariable("x", "1");
    EXPECT_TRUE(ui->_loadTest(doc("<thing><load_if variable='x==1'/></thing>")));
    EXPECT_TRUE(ui->_loadTest(doc("<thing><load_if is='false' variable=''/></thing>")));
    EXPECT_TRUE(ui->_loadTest(doc("<thing><load_if aspect_ratio='4'/></thing>")));
    // The screen is 1280 / 720, about 1.78, which is some 0.45 away from 1.33 and so outside the
    // tolerance of 0.1.
    EXPECT_FALSE(ui->_loadTest(doc("<thing><load_if aspect_ratio='1.33' tolerance='0.1'/></thing>")));
    EXPECT_TRUE(ui->_loadTest(doc("<thing><load_if resolution='1280,720'/></thing>")));

    struct Split {
        const char* text;
        const char *variable, *op, *value;
    };
    // The longest operator has to win: matched too short, "v!==3" would split at "!=" and leave
    // "=3" as the value.
    for (const Split& c :
         {Split{"v>=3", "v", ">=", "3"}, Split{"v<=3", "v", "<=", "3"}, Split{"v!=3", "v", "!=", "3"},
          Split{"v!==3", "v", "!==", "3"}, Split{"v=3", "v", "=", "3"}}) {
        auto split = PixUI::parseVarValue(c.text);
        ASSERT_TRUE(split) << c.text;
        EXPECT_EQ(split->variable, c.variable) << c.text;
        EXPECT_EQ(split->op, c.op) << c.text;
        EXPECT_EQ(split->value, c.value) << c.text;
    }
    // Text without an operator gives an empty result, which callers have to check before using the
    // parts.
    EXPECT_FALSE(PixUI::parseVarValue("v"));

    auto node = doc(
        "<thing w='1'><window name='1024,768'><change w='3'/></window>"
        "<window name='1280,720'><change w='2'/></window><locale name=''><change w='9'/></locale></thing>");
    auto applied = ui->applyNodeConditionals(node);
    // Only the block for 1280,720 fits the screen; the one for 1024,768 would have made w 3.
    EXPECT_EQ(U::xml_str(applied, "w"), "2");
    // The changes go into a returned copy, so the document's node can be evaluated again under
    // other conditions.
    EXPECT_EQ(U::xml_str(node, "w"), "1");
}

TEST_F(PixUILoadTest, ANestedLayoutIndexesItsOwnAndFindsItsMakersThings) {
    auto ui = load(
        "<data><definition name='outer' width='33'/><variable name='v' value='1'/>"
        "<layout name='panel' x='5'><definition name='inner' width='7'/><mode name='m'/>"
        "<thing name='t' use_def='outer'/></layout></data>");
    auto panel = std::dynamic_pointer_cast<PixUI>(ui->getAsset("panel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->x, 5);
    // The false stops the lookup at the panel, which proves that the definition is its own and not
    // found through its maker.
    EXPECT_TRUE(panel->getDefinition("inner", false));
    // Lookups go from a nested layout to its maker, never the other way.
    EXPECT_FALSE(ui->getDefinition("inner"));
    EXPECT_TRUE(panel->getMode("m", false));
    EXPECT_EQ(panel->getVariable("v"), "1");
    ASSERT_TRUE(panel->getAsset("t", false));
    // The definition "outer" belongs to the maker, so building t had to look it up there.
    EXPECT_EQ(panel->getAsset("t")->get_width(), 33);
    EXPECT_EQ(owner->count("finish_load"), 2);  // the nested one tells its maker, which passes it on
}

TEST_F(PixUILoadTest, DeeplyNestedLayoutsLoadAndOnlyPastTheDepthLimitAreRefusedNamingTheFile) {
    // Each level holds a group with a sprite in it, moved and scaled with its layout.
    auto nested = [](int levels) {
        std::string xml = "<data>";
        for (int i = 0; i < levels; i++) {
            const std::string n = std::to_string(i);
            xml += "<layout name='l" + n + "' x='1'><group name='g" + n + "'/><sprite name='s" + n + "' group='g" +
                   n + "' width='2' height='2'/>";
        }
        xml += "<thing name='deepest'/>";
        for (int i = 0; i < levels; i++) xml += "</layout>";
        return xml + "</data>";
    };
    // Follows l0, l1 and so on, searching each layout only for its own child; the result is null
    // as soon as a level is missing.
    const auto deepestLevel = [](const PixUI::Ptr& ui, int levels) {
        PixUI::Ptr level = ui;
        for (int i = 0; i < levels && level; i++)
            level = std::dynamic_pointer_cast<PixUI>(level->getAsset("l" + std::to_string(i), false));
        return level;
    };
    {
        // A point setting reaches the deepest member once, x and y, however
        // deep the layouts nest. Counted on a shallower document first: a
        // setting that doubles its work per level fails here, in a moment,
        // rather than taking ages over the deep documents below.
        auto ui = load(nested(12));
        PixUI::Ptr level = deepestLevel(ui, 12);
        ASSERT_TRUE(level && level->getAsset("deepest", false));
        // The counting point takes the place of the deepest sprite's own scrollFactor, so each
        // write that arrives there is counted.
        int writes = 0;
        at(level, "deepest").scrollFactor =
            make<PixCallbackPoint>(PixCallbackPoint::Callback([&writes](PixPoint&) { writes++; }));
        // set gives the x, the y and the pair: three passes, each writing x
        // and y once; set_x one more.
        ui->scrollFactor->set(0.5, 0.25);
        // ASSERT and not EXPECT: it ends the test here. If the work doubled per level, the
        // 30-level document below would need about 2 to the 30th writes.
        ASSERT_EQ(writes, 6);
        ui->scrollFactor->set_x(1);
        ASSERT_EQ(writes, 8);
    }
    auto ui = load(nested(30));
    PixUI::Ptr level = ui;
    for (int i = 0; i < 30 && level; i++)
        level = std::dynamic_pointer_cast<PixUI>(level->getAsset("l" + std::to_string(i), false));
    ASSERT_TRUE(level);
    ASSERT_TRUE(level->getAsset("deepest", false));
    // Each of the 30 layouts moves its contents by 1, and the sprite has no offset of its own.
    EXPECT_EQ(at(level, "deepest").x, 30);
    ui->scrollFactor->set(0.5, 0.25);
    EXPECT_EQ(at(level, "deepest").scrollFactor->x, 0.5);
    EXPECT_EQ(at(level, "deepest").scrollFactor->y, 0.25);

    EXPECT_NO_THROW(load(nested(40)));
    try {
        load(nested(41));
        FAIL() << "a layout nested 41 levels deep loaded";
    } catch (const PixUILoadError& e) {
        // Levels count from l0, so 40 levels end at l39 and l40 is the first one refused.
        EXPECT_EQ(e.message(), "assets/xml/test.xml: <layout name=\"l40\">: layouts nested deeper than 40 levels");
    }
}
