/*
 * Checks the readers that cut a graphic into named frames from a text description: Sparrow XML,
 * packer lines, Texture Packer JSON and XML, and LibGDX. A reader gets a graphic and a
 * description, and expectFrame compares a frame's region in the sheet, its untrimmed size, its
 * offset and its angle. A graphic keeps the first atlas read for it, so reading another
 * description takes a new graphic. A failed read must leave the graphic without an atlas. Regions
 * are clamped to the bitmap, which makes the bitmap sizes part of the expected numbers.
 */
#include <fstream>

#include "GraphicsTestSupport.h"
#include "PixAtlasFrames.h"
#include "PixError.h"
#include "PixFrame.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "displaykit/KitError.h"

namespace {

class PixAtlasFramesTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphic = PixGraphic::fromBitmapData(bitmap(256, 128));
    }
    // Writes a text asset and registers the folder as the default library.
    void addTextAsset(const std::string& id, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the folder is registered.
        std::ofstream(assetPath(id)) << text;
        registerAssets();
    }
    static void expectFrame(const PixAtlasFrames::Ptr& atlas, const std::string& name,
                            std::array<double, 4> region, std::array<double, 2> size,
                            std::array<double, 2> offset, int angle) {
        // A failed ASSERT returns from this helper alone and the calling test goes on; it is
        // needed because the lines after it dereference the pointer.
        ASSERT_NE(atlas, nullptr);
        auto frame = atlas->getByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->frame->x, region[0]) << name;
        EXPECT_EQ(frame->frame->y, region[1]) << name;
        EXPECT_EQ(frame->frame->width, region[2]) << name;
        EXPECT_EQ(frame->frame->height, region[3]) << name;
        EXPECT_EQ(frame->sourceSize->x, size[0]) << name;
        EXPECT_EQ(frame->sourceSize->y, size[1]) << name;
        EXPECT_EQ(frame->offset->x, offset[0]) << name;
        EXPECT_EQ(frame->offset->y, offset[1]) << name;
        EXPECT_EQ(frame->angle, angle) << name;
    }
    static std::string sparrow(const std::string& textures) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"sheet.png\">\n" +
               textures + "</TextureAtlas>\n";
    }
    // Returns the text of the exception, or an empty string when nothing is thrown. A caller
    // searching for a non-empty message then fails in both cases: no error and the wrong error.
    std::string errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    PixGraphic::Ptr graphic;
};

TEST_F(PixAtlasFramesTest, SparrowReadsTrimmedTurnedAndMirroredPictures) {
    // The picture named edge reaches from 250.5 to 270.5 across and from -4 to 6 down; cut to the
    // 256 x 128 bitmap that leaves 5.5 x 6 starting at y 0, while its size stays 20 x 10.
    auto atlas = PixAtlasFrames::fromSparrow(
        graphic,
        sparrow(
            "  <SubTexture name=\"trim\" x=\"10\" y=\"20\" width=\"30\" height=\"40\" frameX=\"-2\" "
            "frameY=\"-3\" "
            "frameWidth=\"34\" frameHeight=\"45\"/>\n"
            "  <SubTexture name=\"turned\" x=\"10\" y=\"20\" width=\"30\" height=\"40\" rotated=\"true\"/>\n"
            "  <SubTexture name=\"turnedTrim\" x=\"10\" y=\"20\" width=\"30\" height=\"40\" rotated=\"true\" "
            "frameX=\"0\" frameY=\"0\" frameWidth=\"44\" frameHeight=\"33\"/>\n"
            "  <SubTexture name=\"caps\" x=\"0\" y=\"0\" width=\"8\" height=\"4\" rotated=\"TRUE\"/>\n"
            "  <SubTexture name=\"one\" x=\"0\" y=\"0\" width=\"8\" height=\"4\" rotated=\"1\" "
            "flipX=\"true\"/>\n"
            "  <SubTexture name=\"trim\" x=\"99\" y=\"99\" width=\"1\" height=\"1\"/>\n"
            "  <group><SubTexture name=\"deep\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></group>\n"
            "  <SubTexture name=\"edge\" x=\"250.5\" y=\"-4\" width=\"20\" height=\"10\"/>\n"));
    // The text gives frameX and frameY as negative distances, so -2 and -3 become an offset of 2
    // and 3.
    expectFrame(atlas, "trim", {10, 20, 30, 40}, {34, 45}, {2, 3}, 0);
    // A turned picture keeps its region as it lies in the sheet, 30 x 40; without a frame size its
    // own size is the swapped 40 x 30. With one given, as in the next line, 44 x 33 is taken
    // unswapped.
    expectFrame(atlas, "turned", {10, 20, 30, 40}, {40, 30}, {0, 0}, -90);
    expectFrame(atlas, "turnedTrim", {10, 20, 30, 40}, {44, 33}, {0, 0}, -90);
    // The test for rotated is exact: TRUE and 1 both leave the angle at 0 and the size unswapped.
    expectFrame(atlas, "caps", {0, 0, 8, 4}, {8, 4}, {0, 0}, 0);
    expectFrame(atlas, "one", {0, 0, 8, 4}, {8, 4}, {0, 0}, 0);
    // Clamped to the bitmap.
    expectFrame(atlas, "edge", {250.5, 0, 5.5, 6}, {20, 10}, {0, 0}, 0);
    EXPECT_TRUE(atlas->getByName("one")->flipX);
    EXPECT_FALSE(atlas->getByName("one")->flipY);
    // The repeated name keeps its first picture; deeper elements are not read.
    EXPECT_EQ(atlas->get_numFrames(), 6);
    EXPECT_EQ(atlas->getByName("deep"), nullptr);
    EXPECT_EQ(*atlas->frames[1]->name, "turned");
    EXPECT_EQ(graphic->get_atlasFrames(), atlas);
}

TEST_F(PixAtlasFramesTest, EachGraphicIsReadOnce) {
    auto first =
        PixAtlasFrames::fromSparrow(graphic, sparrow("<SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\" "
                                                     "height=\"4\"/>"));
    auto second =
        PixAtlasFrames::fromSparrow(graphic, sparrow("<SubTexture name=\"b\" x=\"0\" y=\"0\" width=\"4\" "
                                                     "height=\"4\"/>"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->getByName("b"), nullptr);
    // Any reader returns the cached collection; none for a new graphic without a description.
    EXPECT_EQ(PixAtlasFrames::fromSpriteSheetPacker(graphic, std::string("x = 1 1 1 1")), first);
    EXPECT_EQ(PixAtlasFrames::fromSparrow(PixGraphic::fromBitmapData(bitmap(8, 8)), std::nullopt), nullptr);
    EXPECT_EQ(PixAtlasFrames::fromSparrow(std::string("no/such/image.png"), sparrow("")), nullptr);
}

TEST_F(PixAtlasFramesTest, BadSparrowDescriptionsFailAndLeaveNothingCached) {
    struct Case {
        std::string description;
        std::string message;
    };
    // In the first case a good picture precedes the bad one, so the collection is already partly
    // filled when the error comes. In the third, a picture with some frame attributes but no
    // frameHeight is refused, not read as untrimmed.
    for (const auto& c : std::vector<Case>{
             {sparrow("<SubTexture name=\"ok\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
                      "<SubTexture name=\"bad\" x=\"0\" y=\"0\" height=\"4\"/>"),
              "SubTexture is missing attribute width"},
             {sparrow("<SubTexture x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"),
              "SubTexture is missing attribute name"},
             {sparrow(
                  "<SubTexture name=\"t\" x=\"0\" y=\"0\" width=\"4\" height=\"4\" frameX=\"1\" frameY=\"1\" "
                  "frameWidth=\"4\"/>"),
              "SubTexture is missing attribute frameHeight"},
             {"<!-- nothing here -->", "holds no XML element"},
             {"<TextureAtlas><SubTexture name=\"a\"></TextureAtlas>", "XML parse error"},
         }) {
        auto g = PixGraphic::fromBitmapData(bitmap(16, 16));
        std::string message = errorOf([&] { PixAtlasFrames::fromSparrow(g, c.description); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The half-read collection is gone: the graphic has no atlas, and a
        // good description read afterwards is not ignored.
        EXPECT_EQ(PixAtlasFrames::findFrame(g), nullptr);
        auto good =
            PixAtlasFrames::fromSparrow(g, sparrow("<SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\" "
                                                   "height=\"4\"/>"));
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(good->get_numFrames(), 1);
        EXPECT_EQ(g->getFramesCollections(PixFrameCollectionType::ATLAS).size(), 1u);
    }
}

TEST_F(PixAtlasFramesTest, DescriptionsMayNameTextAssets) {
    addTextAsset("images/sheet.xml",
                 sparrow("<SubTexture name=\"fromFile\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"));
    addTextAsset("images/broken.xml", "<TextureAtlas>");
    expectFrame(PixAtlasFrames::fromSparrow(graphic, std::string("images/sheet.xml")), "fromFile",
                {1, 2, 3, 4}, {3, 4}, {0, 0}, 0);
    // A damaged file is named in the error.
    std::string message = errorOf([&] {
        // A new graphic, because the fixture's already holds the atlas read above and the broken
        // text would not be read.
        PixAtlasFrames::fromSparrow(PixGraphic::fromBitmapData(bitmap(8, 8)),
                                    std::string("images/broken.xml"));
    });
    EXPECT_NE(message.find("images/broken.xml"), std::string::npos) << message;
}

TEST_F(PixAtlasFramesTest, PackerLines) {
    // White space around the whole text is dropped, so the blank lines at its start and end make
    // no frames while the one in the middle does. In the line for wide the fields are 1, empty, 2,
    // 3 and 4, giving x 1, y 0, width 2 and height 3; the 4 is left over, as is everything after
    // the second "=" in the last line.
    auto atlas = PixAtlasFrames::fromSpriteSheetPacker(
        graphic, std::string("\n  arrowUP = 10 20 30 40\r\nwide = 1  2 3 4\r\n\nafter = 5 6 7 8 = 9\n\n"));
    expectFrame(atlas, "arrowUP", {10, 20, 30, 40}, {30, 40}, {0, 0}, 0);
    // Two spaces make an empty field, which counts as 0 and shifts the rest.
    expectFrame(atlas, "wide", {1, 0, 2, 3}, {2, 3}, {0, 0}, 0);
    // A blank line gives an unnamed-looking frame with an all-zero region.
    expectFrame(atlas, "", {0, 0, 0, 0}, {0, 0}, {0, 0}, 0);
    expectFrame(atlas, "after", {5, 6, 7, 8}, {7, 8}, {0, 0}, 0);
    EXPECT_EQ(atlas->get_numFrames(), 4);
}

// What the reader makes of each text when it takes only texts it reads
// whole: the same pictures as when it takes any, or the line it stopped at.
TEST_F(PixAtlasFramesTest, PackerLinesReadWholeOrTheFirstLineNotReadIsNamed) {
    struct Picture {
        std::string name;
        std::array<double, 4> region;  // as clamped to the bitmap
        std::array<double, 2> size;
    };
    struct Case {
        std::string text;
        std::vector<Picture> pictures;  // none: not read whole
        std::string message;
    };
    // Numbers are read leniently even in whole mode: 4.9 is cut to 4, 0x4 is 4, 1x is 1 and
    // further fields are ignored. A y of -1 with height 4 is clamped to y 0 and height 3, but the
    // size stays 4 x 4. Some literals are split because a hex escape takes in every hex digit
    // after it, and the f of first or of ft would be one.
    const Case cases[] = {
        {"a = +0 -1 4 4", {{"a", {0, 0, 4, 3}, {4, 4}}}, ""},
        {"a = 1 2 4.0 4.9", {{"a", {1, 2, 4, 4}, {4, 4}}}, ""},
        {"a = 0 0 4 4 0\r\nb = 4 0 4 4 extra", {{"a", {0, 0, 4, 4}, {4, 4}}, {"b", {4, 0, 4, 4}, {4, 4}}}, ""},
        {"\xEF\xBB\xBF" "first = 0 0 2 2\nsecond = 2 0 2 2",
         {{"first", {0, 0, 2, 2}, {2, 2}}, {"second", {2, 0, 2, 2}, {2, 2}}}, ""},
        {"after = 5 6 7 8 = 9", {{"after", {5, 6, 7, 8}, {7, 8}}}, ""},
        {"\n  hex = 0x4 0 1x 4 \n", {{"hex", {4, 0, 1, 4}, {1, 4}}}, ""},
        {"", {}, "it holds no picture"},
        {" \r\n\t", {}, "it holds no picture"},
        {"\xEF\xBB\xBF", {}, "it holds no picture"},
        {"left = 0 0 4 4\nright = 4 0", {}, "line 2 is not \"name = x y width height\""},
        {"left = 0 0 4 4\n\nright = 4 0 4 4", {}, "line 2 is not"},
        {"wide = 1  2 3 4", {}, "line 1 is not"},
        {"left = 0 0 4 four", {}, "line 1 is not"},
        {"= 0 0 4 4", {}, "line 1 is not"},
        {"le\x01" "ft = 0 0 4 4", {}, "line 1 is not"},
        {"left 0 0 4 4", {}, "line 1 is not"},
    };
    for (const Case& c : cases) {
        auto g = PixGraphic::fromBitmapData(bitmap(16, 16));
        if (c.pictures.empty()) {
            // In whole mode a blank line between two pictures is an error as well, reported by its
            // number counted from 1, whereas the default mode turns it into an empty frame.
            const std::string message = errorOf(
                [&] { PixAtlasFrames::fromSpriteSheetPacker(g, c.text, PixAtlasFrames::PackerLines::WHOLE); });
            EXPECT_NE(message.find(c.message), std::string::npos) << c.text << ": " << message;
            EXPECT_EQ(PixAtlasFrames::findFrame(g), nullptr) << c.text;
            continue;
        }
        auto whole = PixAtlasFrames::fromSpriteSheetPacker(g, c.text, PixAtlasFrames::PackerLines::WHOLE);
        // The second read needs its own graphic; on g it would return the atlas just stored and
        // compare whole with itself.
        auto any = PixAtlasFrames::fromSpriteSheetPacker(PixGraphic::fromBitmapData(bitmap(16, 16)), c.text);
        for (const auto& atlas : {whole, any}) {
            ASSERT_NE(atlas, nullptr) << c.text;
            EXPECT_EQ(atlas->get_numFrames(), int(c.pictures.size())) << c.text;
            for (const Picture& p : c.pictures) expectFrame(atlas, p.name, p.region, p.size, {0, 0}, 0);
        }
    }
}

TEST_F(PixAtlasFramesTest, TexturePackerJsonAsArrayOrRecord) {
    const std::string record = R"({"frames": {
        "b": {"frame": {"x": 10, "y": 20, "w": 30, "h": 40}, "rotated": true,
              "spriteSourceSize": {"x": 1, "y": 2}, "sourceSize": {"w": 50, "h": 60}},
        "a": {"frame": {"x": 0, "y": 0, "w": 5.5, "h": 6}, "spriteSourceSize": {"x": 0, "y": 0},
              "sourceSize": {"w": 5.5, "h": 6}}}})";
    auto atlas = PixAtlasFrames::fromTexturePackerJson(graphic, record);
    // For a rotated picture w and h are swapped to get the region, so 30 x 40 becomes 40 wide and
    // 30 high; the Sparrow reader swaps nothing there.
    expectFrame(atlas, "b", {10, 20, 40, 30}, {50, 60}, {1, 2}, -90);
    expectFrame(atlas, "a", {0, 0, 5.5, 6}, {5.5, 6}, {0, 0}, 0);
    // Members in the order the text lists them.
    EXPECT_EQ(*atlas->frames[0]->name, "b");

    // An already parsed value is accepted as well as text. In an array the name comes from
    // filename, in a record from the member's key.
    auto parsed =
        Dynamic::parseJson(R"({"frames": [{"filename": "c", "frame": {"x": 1, "y": 1, "w": 2, "h": 2},
        "rotated": false, "spriteSourceSize": {"x": 0, "y": 0}, "sourceSize": {"w": 2, "h": 2}}]})");
    auto other = PixAtlasFrames::fromTexturePackerJson(PixGraphic::fromBitmapData(bitmap(8, 8)), parsed);
    expectFrame(other, "c", {1, 1, 2, 2}, {2, 2}, {0, 0}, 0);

    auto g = PixGraphic::fromBitmapData(bitmap(8, 8));
    EXPECT_THROW(PixAtlasFrames::fromTexturePackerJson(g, std::string("{\"frames\": [")), std::exception);
    EXPECT_EQ(PixAtlasFrames::findFrame(g), nullptr);
}

TEST_F(PixAtlasFramesTest, TexturePackerXml) {
    auto atlas = PixAtlasFrames::fromTexturePackerXml(
        graphic,
        std::string("<TextureAtlas><sprite n=\"plain\" x=\"1\" y=\"2\" w=\"3\" h=\"4\"/>"
                    "<sprite n=\"trim\" x=\"10\" y=\"10\" w=\"20\" h=\"30\" oX=\"2\" oY=\"3\" oW=\"25\" "
                    "oH=\"35\" r=\"y\"/>"
                    "<other n=\"any\" x=\"5\" w=\"1\" h=\"1\" r=\"Y\"/></TextureAtlas>"));
    expectFrame(atlas, "plain", {1, 2, 3, 4}, {3, 4}, {0, 0}, 0);
    expectFrame(atlas, "trim", {10, 10, 20, 30}, {25, 35}, {2, 3}, -90);
    // The element's own name does not matter. The missing y counts as 0, and an upper-case Y in r
    // does not turn the picture.
    expectFrame(atlas, "any", {5, 0, 1, 1}, {1, 1}, {0, 0}, 0);
}

TEST_F(PixAtlasFramesTest, LibGdxHeadersAndPictures) {
    const std::string pictures =
        "flat\n  rotate: false\n  xy: 2, 4\n  size: 10, 20\n  orig: 12, 30\n  offset: 1, 3\n  index: -1\n"
        "turned\n  rotate: true\n  xy: 40, 0\n  size: 10, 20\n  orig: 10, 20\n  offset: 0, 0\n  index: -1\n";
    // "repeat:" as the fourth line: four header lines; with a size line before the format, five.
    for (const std::string& header :
         {std::string("\nsheet.png\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"),
          std::string(
              "sheet.png\nsize: 256, 128\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n")}) {
        PixG::bitmap->reset();
        auto g = PixGraphic::fromBitmapData(bitmap(256, 128));
        auto atlas = PixAtlasFrames::fromLibGdx(g, header + pictures);
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->get_numFrames(), 2);
        // The vertical offset counts from the bottom: 30 - 3 - 20.
        expectFrame(atlas, "flat", {2, 4, 10, 20}, {12, 30}, {1, 7}, 0);
        // The size 10 x 20 is swapped for the region in the sheet, and the angle is 90, where the
        // other readers give -90.
        expectFrame(atlas, "turned", {40, 0, 20, 10}, {10, 20}, {0, 0}, 90);
    }

    // Starts as 9, 9 so that a 0 proves it was written. The list is filled and returned by
    // reference: two numbers after the colon are taken, a single one gives 0, 0 and text that is
    // no number gives 0.
    std::vector<int> list{9, 9};
    EXPECT_EQ(PixAtlasFrames::getDimensions("  xy:2, 7", list), (std::vector<int>{2, 7}));
    EXPECT_EQ(PixAtlasFrames::getDimensions("  size: 2", list), (std::vector<int>{0, 0}));
    EXPECT_EQ(PixAtlasFrames::getDimensions("orig: a, b", list), (std::vector<int>{0, 0}));
    EXPECT_EQ(&PixAtlasFrames::getDimensions("xy: -3, 0x10", list), &list);
    EXPECT_EQ(list, (std::vector<int>{-3, 16}));
}

TEST_F(PixAtlasFramesTest, AddBorderCutsEveryFrameOnceAndFindsItAgain) {
    auto atlas = PixAtlasFrames::fromSpriteSheetPacker(graphic, std::string("a = 0 0 10 10\nb = 10 0 20 10"));
    auto bordered = std::static_pointer_cast<PixAtlasFrames>(atlas->addBorder(PixPoint::get(1, 2)));
    ASSERT_NE(bordered, atlas);
    // The border comes off both sides: x is 10 + 1, y is 0 + 2, the width 20 - 2 and the height 10
    // - 4.
    expectFrame(bordered, "b", {11, 2, 18, 6}, {18, 6}, {0, 0}, 0);
    EXPECT_EQ(bordered->border->x, 1);
    // Asking again with equal values returns the collection already made; without a border
    // findFrame still gives the uncut one.
    EXPECT_EQ(atlas->addBorder(PixPoint::get(1, 2)), bordered);
    EXPECT_EQ(PixAtlasFrames::findFrame(graphic, PixPoint::weak(1, 2)), bordered);
    EXPECT_EQ(PixAtlasFrames::findFrame(graphic), atlas);
}

}  // namespace
