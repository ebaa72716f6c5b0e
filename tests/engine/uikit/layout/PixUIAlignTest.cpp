// Placing widgets by offsets, anchors and centring, compass points, and
// lining widgets up with "align".
#include "LayoutTestSupport.h"
#include "PixError.h"

using namespace layouttest;

namespace {

// Fixture whose documents all begin with one reference box. It spans x 100 to 300 and y 100 to
// 200, which is where the expected numbers below come from.
class PixUIAlignTest : public LoadTest {
protected:
    // "back" at (100, 100), 200 x 100.
    PixUI::Ptr layout(const std::string& more = "") {
        // The extra markup comes after "back" in the document, so its nodes can refer to that box.
        // The owner builds each thing at (0, 0); the x and y attributes are applied by the layout.
        return load("<data><thing name='back' x='100' y='100' width='200' height='100'/>" + more + "</data>");
    }
};

}  // namespace

TEST_F(PixUIAlignTest, PositionsFromOffsetsAnchorsAndCentring) {
    auto ui = layout();
    struct Case {
        const char* xml;
        double x, y;
    };
    // The widget is 20 x 10 and the game 1280 x 720. Flush picks the widget edge that meets the
    // anchor, then the offset is added: bottom flush gives 200 - 10 - 5 = 185, centre flush 200 -
    // 20 / 2 = 190, right flush 1280 - 20 = 1260. Centring also keeps the offset: (1280 - 20) / 2
    // + 10 = 640. An unknown centre target leaves that axis at 0.
    const Case cases[] = {
        {"<n x='0' y='5'><anchor x='back.left' x-flush='left' y='back.top' y-flush='top'/></n>", 100, 105},
        {"<n y='-5'><anchor y='back.bottom' y-flush='bottom'/></n>", 0, 185},
        {"<n><anchor x='back.center' x-flush='center'/></n>", 190, 0},
        {"<n x='3'><anchor y='50%'/></n>", 3, 360},
        {"<n><anchor x='right' x-flush='right' y='5'/></n>", 1260, 0},
        {"<n x='10' center_x='true'/>", 640, 0},
        {"<n center_on='back'/>", 190, 145},
        {"<n center_on_y='back' center_on_x='nothing'/>", 0, 145},
    };
    for (const Case& c : cases) {
        // A fresh widget at the origin for each case keeps one case's position from leaking into
        // the next.
        auto thing = sized(0, 0, 20, 10);
        ui->_loadPosition(doc(c.xml), thing);
        EXPECT_EQ(thing->x, c.x) << c.xml;
        EXPECT_EQ(thing->y, c.y) << c.xml;
    }
}

TEST_F(PixUIAlignTest, CompassPoints) {
    struct Case {
        const char* word;
        double x, y;
    };
    // Points are fractions of the widget's size, with (0, 0) the top left and (1, 1) the bottom
    // right. The unknown word "zz" falls back to (0, 0).
    for (const Case& c : {Case{"w", 0, 0.5}, Case{"n", 0.5, 0}, Case{"e", 1, 0.5}, Case{"se", 1, 1},
                          Case{"ll", 0, 1}, Case{"mid", 0.5, 0.5}, Case{"zz", 0, 0}}) {
        auto point = PixUI::_loadCompass(doc(std::string("<n resize_point='") + c.word + "'/>"));
        EXPECT_EQ(point->x, c.x) << c.word;
        EXPECT_EQ(point->y, c.y) << c.word;
    }
    EXPECT_EQ(PixUI::_loadCompass(doc("<n/>"))->x, 0);
}

TEST_F(PixUIAlignTest, TwoResizedButtonsShareTheRoomBetweenTheirBounds) {
    auto ui = layout(
        "<thing name='btn0' width='50' height='20'/><thing name='btn1' width='50' height='20'/>"
        "<align axis='horizontal' spacing='10' resize='true'>"
        "<bounds left='back.left' right='back.right-10'/><objects value='btn0,btn1'/></align>");
    // The align node runs as part of the load. The room is 100 to 300 - 10 = 290, so 190; less one
    // spacing of 10 it leaves 180, or 90 for each button. The second then starts at 100 + 90 + 10
    // = 200.
    EXPECT_EQ(ui->getAsset("btn0")->get_width(), 90);
    EXPECT_EQ(ui->getAsset("btn1")->get_width(), 90);
    EXPECT_EQ(ui->getAsset("btn0")->get_height(), 20);
    EXPECT_EQ(at(ui, "btn0").x, 100);
    EXPECT_EQ(at(ui, "btn1").x, 200);
}

TEST_F(PixUIAlignTest, MissingIdsSingleWidgetsAndVerticalResizes) {
    auto ui = layout(
        "<thing name='a' width='20'/><thing name='b' width='30'/><thing name='c' width='50'/>"
        "<thing name='solo' width='30' height='10'/>");
    // Each objects node is lined up on its own within the same bounds, so "solo" does not affect
    // the gaps of the other list.
    ui->_alignThing(
        doc("<align axis='horizontal'><bounds left='0' right='200'/><objects value='a,b,missing,c'/>"
            "<objects value='solo'/></align>"));
    // Four ids, one naming nothing: gaps of trunc((200 - 100) / 3); the missing one takes no room.
    EXPECT_EQ(at(ui, "a").x, 0);
    // The gap is 33, so b starts at 20 + 33 = 53. The missing id counts in the division but
    // advances nothing, so c starts at 53 + 30 + 33 = 116 and ends at 166, short of the right
    // bound.
    EXPECT_EQ(at(ui, "b").x, 53);
    EXPECT_EQ(at(ui, "c").x, 116);
    // A single widget has no gap to spread: it sits at the start bound.
    EXPECT_EQ(at(ui, "solo").x, 0);
    // A vertical align grows heights, compared with the height itself.
    auto tall = layout("<thing name='p' width='40' height='10'/><thing name='q' width='40' height='10'/>");
    tall->_alignThing(
        doc("<align axis='vertical' spacing='0' resize='true' shrink='false'><bounds top='0' bottom='30'/>"
            "<objects value='p,q'/></align>"));
    // Two widgets share 30 with no spacing, 15 each. That is more than their height of 10, so
    // shrink='false' does not stop the resize, and the width across the axis stays at 40.
    EXPECT_EQ(tall->getAsset("p")->get_height(), 15);
    EXPECT_EQ(tall->getAsset("p")->get_width(), 40);
    EXPECT_EQ(at(tall, "q").y, 15);
}

TEST_F(PixUIAlignTest, ThreeWidgetsWithoutResizeSitAtTheirShares) {
    auto ui = layout("<thing name='a' width='20'/><thing name='b' width='30'/><thing name='c' width='50'/>");
    ui->_alignThing(
        doc("<align axis='horizontal'><bounds left='0' right='200'/><objects value='a,b,c'/></align>"));
    // The widths add up to 100, leaving 100 for two gaps of 50. So b starts at 20 + 50 = 70 and c
    // at 70 + 30 + 50 = 150, ending exactly on the right bound of 200.
    EXPECT_EQ(at(ui, "a").x, 0);
    EXPECT_EQ(at(ui, "b").x, 70);
    EXPECT_EQ(at(ui, "c").x, 150);
}

TEST_F(PixUIAlignTest, AlignErrors) {
    auto ui = layout();
    struct Case {
        const char* xml;
        const char* message;
    };
    for (const Case& c :
         {Case{"<align axis='horizontal'/>", "PixUI._alignThing(): <objects> node not found!"},
          Case{"<align axis='diagonal'><objects value='back'/></align>",
               "PixUI._alignThing(): axis must be \"horizontal\" or \"vertical\"!"}}) {
        try {
            ui->_alignThing(doc(c.xml));
            // Reached only when no error was thrown, which must fail the case too.
            ADD_FAILURE() << c.xml;
        } catch (const PixError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Missing or inverted bounds skip the alignment without an error.
    EXPECT_NO_THROW(ui->_alignThing(doc("<align axis='vertical'><objects value='back'/></align>")));
    EXPECT_NO_THROW(ui->_alignThing(
        doc("<align axis='vertical'><bounds top='50' bottom='10'/><objects value='back'/></align>")));
    // Still at its loaded position, so neither skipped alignment moved it.
    EXPECT_EQ(at(ui, "back").y, 100);
}
