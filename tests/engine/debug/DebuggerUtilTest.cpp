// The debugger's text fields and its icons drawn in code.
#include <gtest/gtest.h>

#include <memory>

#include "DebugIconPainter.h"
#include "DebuggerUtil.h"
#include "GraphicArrowLeft.h"
#include "GraphicArrowRight.h"
#include "GraphicBitmapLog.h"
#include "GraphicCloseButton.h"
#include "GraphicConsole.h"
#include "GraphicCursorCross.h"
#include "GraphicDrawDebug.h"
#include "GraphicEraserTool.h"
#include "GraphicInteractive.h"
#include "GraphicLog.h"
#include "GraphicMaximizeButton.h"
#include "GraphicMinimizeButton.h"
#include "GraphicMoverTool.h"
#include "GraphicPix.h"
#include "GraphicStats.h"
#include "GraphicTransformCursorDefault.h"
#include "GraphicTransformCursorRotate.h"
#include "GraphicTransformCursorScaleX.h"
#include "GraphicTransformCursorScaleXY.h"
#include "GraphicTransformCursorScaleY.h"
#include "GraphicTransformTool.h"
#include "GraphicWatch.h"
#include "GraphicWindowHandle.h"
#include "PixAssets.h"
#include "PixBitmapClass.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/text/TextField.h"

// With no arguments, every default of createTextField shows at once. The opacity of 1 and the
// white text come from one colour argument, split as the next test spells out.
TEST(DebuggerUtilTest, DefaultFieldIsWhiteOpaqueSingleLineInTheDebuggerFont) {
    auto f = DebuggerUtil::createTextField();
    EXPECT_EQ(f->get_x(), 0);
    EXPECT_EQ(f->get_y(), 0);
    EXPECT_FALSE(f->get_multiline());
    EXPECT_FALSE(f->get_wordWrap());
    EXPECT_TRUE(f->get_embedFonts());
    EXPECT_FALSE(f->selectable);
    EXPECT_EQ(f->get_autoSize(), "left");
    EXPECT_EQ(f->get_alpha(), 1);
    auto format = f->get_defaultTextFormat();
    EXPECT_EQ(format.font, PixAssets::FONT_DEBUGGER);
    EXPECT_EQ(format.size, 12);
    // Only the low 24 bits reach the text format; the opacity is a property of the field itself.
    EXPECT_EQ(format.color, 0xFFFFFFu);
}

TEST(DebuggerUtilTest, ColourTopByteBecomesTheFieldsOpacity) {
    struct Case {
        uint32_t color;
        double alpha;
        uint32_t rgb;
    };
    // 0x80123456 splits into 0x80 = 128, giving an opacity of 128 / 255, about 0.502, and the
    // colour 0x123456. A top byte of 0 makes the field fully transparent, yet its colour is still
    // kept.
    for (auto c :
         {Case{0x00FF8040, 0, 0xFF8040}, Case{0x80123456, 128 / 255.0, 0x123456}, Case{0xFF000000, 1, 0}}) {
        auto f = DebuggerUtil::createTextField(3, -1, c.color, 9);
        EXPECT_EQ(f->get_x(), 3);
        EXPECT_EQ(f->get_y(), -1);
        EXPECT_NEAR(f->get_alpha(), c.alpha, 1e-6) << std::hex << c.color;
        EXPECT_EQ(f->get_defaultTextFormat().color, c.rgb);
        EXPECT_EQ(f->get_defaultTextFormat().size, 9);
    }
    // initTextField hands back the very field it prepared.
    auto mine = std::make_shared<displaykit::TextField>();
    // Shared pointers compare by address, so a field that was merely equal would fail here.
    EXPECT_EQ(DebuggerUtil::initTextField(mine, 1, 2), mine);
    EXPECT_FALSE(mine->selectable);
}

// The same object must come back, not a copy with equal pixels, because the comparison is between
// pointers.
TEST(DebuggerUtilTest, FixSizeReturnsItsArgumentItself) {
    auto b = std::make_shared<displaykit::BitmapData>(3, 4);
    EXPECT_EQ(DebuggerUtil::fixSize(b), b);
}

namespace {
// One table row per icon class. Plain function pointers hide the differing types, so a single loop
// can build and check them all.
struct IconCase {
    std::shared_ptr<displaykit::BitmapData> (*make)(int, int);
    const char* resourceName;
    const PixBitmapClass& (*cls)();
    int w, h;
};
// A constructor has no address to store in a table, so this wrapper gives each icon class a
// function of one common signature and returns the result as its base type.
template <class T>
std::shared_ptr<displaykit::BitmapData> makeIcon(int w, int h) {
    return std::make_shared<T>(w, h);
}
// Takes the factory, the resource name and the class getter from the same type, so a row cannot
// mix two icons. The type must have static members resourceName and bitmapClass.
#define ICON(T, W, H) \
    IconCase { &makeIcon<T>, T::resourceName, &T::bitmapClass, W, H }
}  // namespace

TEST(DebuggerIconsTest, EveryIconHasItsOwnSizeAndPictureWhateverIsAsked) {
    const IconCase icons[] = {
        ICON(GraphicArrowLeft, 11, 11),
        ICON(GraphicArrowRight, 11, 11),
        ICON(GraphicBitmapLog, 11, 11),
        ICON(GraphicCloseButton, 8, 8),
        ICON(GraphicConsole, 11, 11),
        ICON(GraphicCursorCross, 11, 11),
        ICON(GraphicDrawDebug, 11, 11),
        ICON(GraphicEraserTool, 11, 11),
        ICON(GraphicPix, 12, 12),
        ICON(GraphicInteractive, 11, 11),
        ICON(GraphicLog, 11, 11),
        ICON(GraphicMaximizeButton, 10, 10),
        ICON(GraphicMinimizeButton, 10, 10),
        ICON(GraphicMoverTool, 11, 11),
        ICON(GraphicStats, 11, 11),
        ICON(GraphicTransformCursorDefault, 11, 11),
        ICON(GraphicTransformCursorRotate, 10, 10),
        ICON(GraphicTransformCursorScaleX, 10, 10),
        ICON(GraphicTransformCursorScaleXY, 10, 10),
        ICON(GraphicTransformCursorScaleY, 10, 10),
        ICON(GraphicTransformTool, 11, 11),
        ICON(GraphicWatch, 11, 11),
        ICON(GraphicWindowHandle, 10, 10),
    };
    // Ties the table to the painter: a picture added there without a row here, or the reverse,
    // fails the test.
    EXPECT_EQ(DebugIconPainter::resourceNames().size(), std::size(icons));
    for (auto& icon : icons) {
        SCOPED_TRACE(icon.resourceName);
        // Neither an empty nor an oversized request may change the result; GraphicCloseButton
        // stays 8 x 8 for both.
        for (auto [w, h] : {std::pair{0, 0}, std::pair{100, 3}}) {
            auto b = icon.make(w, h);
            EXPECT_EQ(b->get_width(), icon.w);
            EXPECT_EQ(b->get_height(), icon.h);
        }
        auto b = icon.make(0, 0);
        int ink = 0, clear = 0, other = 0;
        for (int y = 0; y < b->get_height(); y++)
            for (int x = 0; x < b->get_width(); x++) {
                uint32_t p = b->getPixel32(x, y);
                // Sorts each pixel into one of three kinds. Zero alpha is enough to count as
                // clear, whatever the colour bits, while a half-transparent pixel or a foreign
                // colour lands in other and fails.
                if (p == DebugIconPainter::INK || p == DebugIconPainter::SHADE)
                    ink++;
                else if ((p >> 24) == 0)
                    clear++;
                else
                    other++;
            }
        EXPECT_GT(ink, 4) << "a picture, not a blank";
        EXPECT_GT(clear, 0) << "with a transparent background";
        EXPECT_EQ(other, 0);
        // Found again under its image name, through its class.
        auto again = DebugIconPainter::fromResource(icon.resourceName);
        // Must stop the test on null, since the next line dereferences the result.
        ASSERT_NE(again, nullptr);
        // The two bitmaps are separate objects, so their pixels are compared instead of their
        // addresses.
        EXPECT_EQ(again->getVector(again->get_rect()), b->getVector(b->get_rect()));
        EXPECT_EQ(icon.cls().create(0, 0)->get_width(), icon.w);
        // rfind with a start position of 0 can only match at the beginning, which makes this a
        // prefix test.
        EXPECT_EQ(std::string(icon.resourceName).rfind("__ASSET__:bitmap_pix_system_debug", 0), 0u);
    }
    EXPECT_STREQ(GraphicConsole::resourceName, "__ASSET__:bitmap_pix_system_debug_GraphicConsole");
    EXPECT_STREQ(GraphicWindowHandle::resourceName,
                 "__ASSET__:bitmap_pix_system_debug__Window_GraphicWindowHandle");
    EXPECT_STREQ(
        GraphicTransformCursorScaleXY::resourceName,
        "__ASSET__:bitmap_pix_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleXY");
    EXPECT_EQ(GraphicCursorCross::bitmapClass().name(),
              "pix.system.debug.interaction.tools.GraphicCursorCross");
    // An unknown name gives null, not a blank bitmap, so callers have to check.
    EXPECT_EQ(DebugIconPainter::fromResource("__ASSET__:bitmap_nothing"), nullptr);
}

TEST(DebuggerIconsTest, IconsAreDrawnAnewOnEveryConstruction) {
    auto a = std::make_shared<GraphicCloseButton>(0, 0);
    auto b = std::make_shared<GraphicCloseButton>(0, 0);
    // If both buttons shared one bitmap, this green pixel would show up in b, whose corner must
    // still be INK.
    a->setPixel32(0, 0, 0xFF00FF00);
    EXPECT_EQ(b->getPixel32(0, 0), DebugIconPainter::INK);
    // Distinct icons show distinct pictures.
    auto left = std::make_shared<GraphicArrowLeft>(0, 0);
    // The checks on ink and size would also pass if both arrows had the same picture, so the
    // pixels are compared here.
    auto right = std::make_shared<GraphicArrowRight>(0, 0);
    EXPECT_NE(left->getVector(left->get_rect()), right->getVector(right->get_rect()));
}
