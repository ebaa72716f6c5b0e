// Picture elements: sprites and their derived sizes, 9-slice panels and
// their tiling words, tile tests, regions, cursor lists, image paths a layout
// may not reach, and what a layout's cleanup leaves in the graphic cache.
#include "BitmapFrontEnd.h"
#include "LayoutTestSupport.h"
#include "PixTrace.h"
#include "PixUI9SliceSprite.h"
#include "PixUIRegion.h"
#include "PixUITileTest.h"
#include "TraceCapture.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace layouttest;

namespace {

// Layouts reach the image as src='pic'; the loader turns that word into assets/gfx/pic.png, the
// path the tests below look for.
class BuildPictureTest : public BuildTest {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        // 40 x 20, so a scaled copy differs from the source.
        addImage("assets/gfx/pic.png", 40, 20, 0xFF3366CCu);
    }
};

using pixtest::TraceCapture;

}  // namespace

TEST_F(BuildPictureTest, SpriteSizesComeFromTheImageTheRatioOrTheRectangle) {
    struct Case {
        const char* attributes;
        int width, height, axis;
    };
    // The last column is resize_ratio_axis: 1 when the height is derived, 0 when the width is, and
    // -1 when no ratio is used. Width 100 with resize_ratio 2 gives the height 100 / 2 = 50;
    // height 40 with resize_ratio_x 2 gives the width 40 / 2 = 20.
    const Case cases[] = {
        {"src='pic'", 40, 20, -1},
        {"src='pic' width='100' resize_ratio='2'", 100, 50, 1},
        {"src='pic' height='40' resize_ratio_x='2'", 20, 40, 0},
        {"src='pic' width='30' height='12'", 30, 12, -1},
        {"width='5' height='3' color='0xff00ff00'", 5, 3, -1},
        // Neither image nor size: one transparent pixel, never less.
        {"", 1, 1, -1},
        {"width='0' height='-4'", 1, 1, -1},
        // A bound alone raises the missing size; still at least one pixel.
        {"src='pic'><max_size width='50' height='50'/></sprite", 1, 1, -1},
        {"src='pic'><min_size width='60'/></sprite", 60, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::string body = c.attributes;
        // A row with a child element already ends in "</sprite" and needs only the ">"; every
        // other row is still inside its opening tag and is closed with "/>".
        std::string xml = "<data><sprite name='s' " + body + (body.find("</sprite") == std::string::npos ? "/>" : ">") +
                          "</data>";
        auto ui = load(xml);
        auto s = get<PixUISprite>(ui, "s");
        ASSERT_TRUE(s);
        EXPECT_EQ(s->get_width(), c.width);
        EXPECT_EQ(s->get_height(), c.height);
        EXPECT_EQ(s->resize_ratio_axis, c.axis);
    }
    auto ui = load("<data><sprite name='a'/><sprite name='b' width='5' height='3' color='0xff00ff00'/></data>");
    EXPECT_EQ(get<PixUISprite>(ui, "a")->graphic->bitmap->getPixel32(0, 0), 0u);
    // (4, 2) is the last pixel of a 5 x 3 bitmap, so the colour is shown to reach the far corner.
    EXPECT_EQ(get<PixUISprite>(ui, "b")->graphic->bitmap->getPixel32(4, 2), 0xFF00FF00u);
    // The scaled copy is filed under the source path and its size.
    auto scaled = load("<data><sprite name='s' src='pic' width='100' resize_ratio='2'/></data>");
    EXPECT_EQ(get<PixUISprite>(scaled, "s")->graphic->key, "assets/gfx/pic.png_100x50");
}

TEST_F(BuildPictureTest, NineSlicePanelsTheirDefaultsAndTiling) {
    auto ui = load(
        "<data><chrome name='c'/><nine_slice name='n' src='pic' width='30' height='15' color='0x80ff0000' "
        "slice9='2,2,38,18' tile='HV' resize_point='se'/><chrome name='z' width='0'/>"
        "<nineslicesprite name='m' height='12'><min_size width='25'/></nineslicesprite></data>");
    auto c = get<PixUI9SliceSprite>(ui, "c");
    ASSERT_TRUE(c);
    // With no attributes the panel is 10 x 10, uses the default asset, is tinted white and does
    // not tile.
    EXPECT_EQ(c->get_width(), 10);
    EXPECT_EQ(c->get_height(), 10);
    EXPECT_EQ(c->_asset_id, PixUI9SliceSprite::DEFAULT_ASSET);
    EXPECT_EQ(static_cast<uint32_t>(c->color), 0xFFFFFFFFu);
    EXPECT_EQ(c->_tile, PixUI9SliceSprite::TILE_NONE);
    auto n = get<PixUI9SliceSprite>(ui, "n");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->get_width(), 30);
    // The asset id stays the plain source path although the panel is 30 x 15; no size is added to
    // it, unlike the graphic key of a scaled sprite.
    EXPECT_EQ(n->_asset_id, "assets/gfx/pic.png");
    // The four numbers are kept in the order written. On the 40 x 20 source, 38 and 18 lie 2
    // pixels in from the right and bottom edges, matching the 2, 2 at the start.
    EXPECT_EQ(n->_slice9, (std::vector<int>{2, 2, 38, 18}));
    EXPECT_EQ(n->_tile, PixUI9SliceSprite::TILE_BOTH);
    EXPECT_EQ(n->resize_point->x, 1);
    EXPECT_EQ(n->resize_point->y, 1);
    // A side of 0 gives no widget.
    EXPECT_FALSE(ui->hasAsset("z"));
    // The element gives a height but no width, so the lower bound of 25 decides the width.
    EXPECT_EQ(get<PixUI9SliceSprite>(ui, "m")->get_width(), 25);
    // The tab menu's back panel falls back to the flat chrome.
    EXPECT_EQ(ui->_load9SliceSprite(doc("<chrome/>"), "tab_menu")->_asset_id, "pix/pix-ui/img/chrome_flat.png");

    struct Tile {
        const char* word;
        int flags;
    };
    // 0x10 is the horizontal flag, 0x01 the vertical one and 0x11 both together. Upper and lower
    // case read alike, and so do the two letters in either order, but an abbreviation such as
    // "horz" is unknown and means no tiling.
    const Tile words[] = {{"HV", 0x11}, {"vh", 0x11}, {"both", 0x11}, {"all", 0x11}, {"true", 0x11},
                          {"h", 0x10},  {"Horizontal", 0x10}, {"v", 0x01}, {"vertical", 0x01},
                          {"horz", 0x00}, {"", 0x00}};
    for (const Tile& t : words)
        EXPECT_EQ(PixUI::_loadTileRule(doc(std::string("<chrome tile='") + t.word + "'/>")), t.flags) << t.word;
}

TEST_F(BuildPictureTest, TileTestsRegionsAndCursorLists) {
    struct Case {
        const char* xml;
        int tile;
    };
    // Tiles are square and take the smaller of the two fits: 100 / 4 = 25 and 60 / 3 = 20 give 20.
    // With the width held to 60, 60 / 4 = 15 is smaller and wins. 3 / 3 = 1 is raised to 2, and
    // with no sizes at all a tile is 5.
    const Case cases[] = {
        {"<tile_test name='t' width='100' height='60' tiles_w='4' tiles_h='3'/>", 20},
        {"<tile_test name='t' width='100' height='60' tiles_w='4' tiles_h='3'><max_size width='60'/></tile_test>", 15},
        {"<tile_test name='t' width='3' height='3' tiles_w='3' tiles_h='3'/>", 2},
        {"<tile_test name='t'/>", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto t = get<PixUITileTest>(load(std::string("<data>") + c.xml + "</data>"), "t");
        ASSERT_TRUE(t);
        EXPECT_EQ(t->tileWidth, c.tile);
        EXPECT_EQ(t->tileHeight, c.tile);
    }
    auto base = get<PixUITileTest>(load("<data><tile_test name='t' base_tile_size='4' color1='junk'/></data>"), "t");
    EXPECT_EQ(base->baseTileSize, 4);
    // A colour word that can't be read becomes 0 here and the layout still loads, whereas the same
    // kind of mistake on a line element ends the load.
    EXPECT_EQ(static_cast<uint32_t>(base->_color1), 0u);

    auto ui = load(
        "<data><region name='hidden' visible='false'/><region name='wide' width='5'><min_size width='20'/></region>"
        "<sprite name='a'/><sprite name='c'/>"
        "<cursor><list ids='a,b'/><list ids='c'/></cursor></data>");
    EXPECT_FALSE(get<PixUIRegion>(ui, "hidden")->visible);
    // The bound raises the given width of 5 to 20; the height, which is given nowhere, is 10.
    EXPECT_EQ(get<PixUIRegion>(ui, "wide")->get_width(), 20);
    EXPECT_EQ(get<PixUIRegion>(ui, "wide")->get_height(), 10);
    ASSERT_TRUE(ui->cursorLists);
    ASSERT_EQ(ui->cursorLists->size(), 2u);
    // The list 'a,b' names b, which this layout does not define. The unknown id is left out and
    // the list is still made, with a alone.
    EXPECT_EQ((*ui->cursorLists)[0], PixUI::WidgetList{ui->getAsset("a")});
    EXPECT_EQ((*ui->cursorLists)[1], PixUI::WidgetList{ui->getAsset("c")});
}

TEST_F(BuildPictureTest, AnImageOutsideTheAssetsIsRefusedNamingTheLayout) {
    // Has to exist before the load, because the messages checked at the end are sent while the
    // layout is being built.
    TraceCapture trace;
    PixUI::Ptr ui;
    ASSERT_NO_THROW(ui = load(
                        "<data><sprite name='s' src='raw:../x'/><chrome name='c' src='raw:../x'/>"
                        "<sprite name='w' src='raw:../x' width='20' height='8'/>"
                        "<bar name='b' src='raw:../x'/><text name='t' text='A' font='raw:../x'/>"
                        "<sprite name='ok'/></data>"));
    // This element comes after all the refused ones, so finding it shows that the load went on to
    // the end.
    EXPECT_TRUE(ui->hasAsset("ok"));
    // A refused image costs the picture but not the widget: each key is still in the layout, and a
    // message names both the layout file and the element. The sprite w has its own size and s has
    // none, so both ways of making a sprite are covered.
    for (const char* key : {"s", "c", "w", "b", "t"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(ui->hasAsset(key));
        EXPECT_TRUE(trace.any("test.xml", std::string("name=\"") + key + "\"")) << ::testing::PrintToString(trace.messages);
    }
    EXPECT_TRUE(trace.any("test.xml", "../x"));
}

TEST_F(BuildPictureTest, CleanupKeepsTheSourceOfAScaledPanelWhileSomethingShowsIt) {
    const std::string scaledPanels =
        "<chrome name='c' src='pic' width='40' height='20'><scale_src scale='2'/></chrome>";
    auto ui = make<PixUI>(PixUI::XmlNode(), owner);
    ui->load(doc("<data><sprite name='shown' src='pic'/>" + scaledPanels + "</data>"));
    ASSERT_TRUE(ui->_assetsToCleanUp);
    // The panel is drawn from a copy scaled by 2, so its source is no longer needed for the panel
    // itself and is listed for cleanup.
    EXPECT_EQ(*ui->_assetsToCleanUp, std::vector<std::string>{"assets/gfx/pic.png"});
    // The sprite named shown displays the source image unscaled, so the listed graphic is still in
    // use and cleanup() has to leave it.
    ui->cleanup();
    EXPECT_TRUE(PixG::bitmap->get("assets/gfx/pic.png"));

    // Nothing shows it any more: it goes.
    PixG::bitmap->reset();
    auto lone = make<PixUI>(PixUI::XmlNode(), owner);
    lone->load(doc("<data>" + scaledPanels + "</data>"));
    // Puts the source in the cache after the load, without a sprite that shows it. The assertion
    // below then makes sure that it is cleanup() that removes it, not that it was absent from the
    // start.
    PixG::bitmap->add(std::string("assets/gfx/pic.png"));
    ASSERT_TRUE(PixG::bitmap->get("assets/gfx/pic.png"));
    lone->cleanup();
    EXPECT_FALSE(PixG::bitmap->get("assets/gfx/pic.png"));
}
