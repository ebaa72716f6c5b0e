// Debugger windows: layout and limits, bounds, dragging and resizing by the
// pointer, the close button, the saved visibility, and the watch windows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Dynamic.h"
#include "GraphicCloseButton.h"
#include "GraphicWindowHandle.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSave.h"
#include "PixSystemButton.h"
#include "Tracker.h"
#include "Watch.h"
#include "Window.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Stage.h"
#include "displaykit/text/TextField.h"

using displaykit::MouseEvent;

namespace {
// Windows are built under a host sprite on a private stage, and pointer events are sent by hand. A
// move sets the hover flags, a press on a part of the window turns them into a drag or a resize,
// and a release on the stage ends it, so tests must call the helpers in that order. Window ids
// come from a static counter and visibility is kept in the global save, so both are reset around
// each test to keep one from affecting the next.
class DebugWindowTest : public ::testing::Test {
protected:
    std::shared_ptr<displaykit::Stage> stage = std::make_shared<displaykit::Stage>(1280, 720);
    std::shared_ptr<displaykit::Sprite> host = std::make_shared<displaykit::Sprite>();
    int savedAmount = 0;

    void SetUp() override {
        savedAmount = Window::WINDOW_AMOUNT;
        Window::WINDOW_AMOUNT = 0;
        // A slot of the test's own, under the build tree.
        setenv("XDG_DATA_HOME", PIX_BINARY_DIR "/tests/debug-save", 1);
        // Binding comes after the variable is set, so that the slot opens there. If it fails, the
        // test stops before anything is erased.
        ASSERT_TRUE(PixG::save->bind("windows", "debug-test"));
        // Removes what an interrupted earlier run may have left, since saved visibility would
        // change how new windows start.
        PixG::save->erase();
        stage->addChild(host);
    }
    void TearDown() override {
        // The slot must be erased while it is still bound; destroy lets go of it.
        PixG::save->erase();
        PixG::save->destroy();
        Window::WINDOW_AMOUNT = savedAmount;
    }

    // Adds the window to the host and lets it find the stage.
    template <class W>
    std::shared_ptr<W> hosted(std::shared_ptr<W> w) {
        host->addChild(w);
        // The window looks for its stage on a frame event, so it must already be in the host by
        // then. Without this step it would not hear the pointer.
        displaykit::Event frame("enterFrame");
        w->dispatchEvent(frame);
        return w;
    }
    void pointer(double x, double y) {
        // The event carries no coordinates, so the stage's position has to be set before it is
        // sent.
        stage->setMousePosition(x, y);
        MouseEvent e("mouseMove");
        stage->dispatchEvent(e);
    }
    // Goes straight to the given object without looking at what lies under the pointer. What the
    // press starts depends on the hover flags of the last move.
    void press(displaykit::DisplayObject& on) {
        MouseEvent e("mouseDown");
        on.dispatchEvent(e);
    }
    // Sent to the stage, not the window, as a release can happen anywhere.
    void release() {
        MouseEvent e("mouseUp");
        stage->dispatchEvent(e);
    }
    Dynamic settings() const { return PixG::save->data.get("windowSettings"); }
};
}  // namespace

TEST_F(DebugWindowTest, TitleOnlyWindowKeepsOnePixelBarsUntilTheFirstResize) {
    auto w = make<Window>("Stats");
    EXPECT_EQ(w->_width, 0);
    EXPECT_EQ(w->_height, 0);
    // The bars are one pixel wide bitmaps stretched by scale, so the scale of 1 shows that no
    // layout has run although the width is 0.
    EXPECT_EQ(w->_header->get_scaleX(), 1);
    EXPECT_EQ(w->_title->get_text(), "Stats");
    EXPECT_EQ(w->_title->get_x(), 2);
    EXPECT_EQ(w->_title->get_y(), -1);
    EXPECT_NEAR(w->_title->get_alpha(), 0.8, 1e-9);
    EXPECT_EQ(w->_background->get_y(), 15);
    EXPECT_NE(w->_handle, nullptr);
    EXPECT_EQ(w->_closeButton, nullptr);
    // Close to the largest double, which in effect means no limit.
    EXPECT_EQ(w->maxSize->x, 1.79e308);
    // Stacking order: shadow, body, title bar, title, handle.
    ASSERT_EQ(w->get_numChildren(), 5);
    EXPECT_EQ(w->getChildAt(0), w->_shadow);
    EXPECT_EQ(w->getChildAt(1), w->_background);
    EXPECT_EQ(w->getChildAt(2), w->_header);
    EXPECT_EQ(w->getChildAt(3), w->_title);
    EXPECT_EQ(w->getChildAt(4), w->_handle);
    EXPECT_EQ(w->_shadow->get_bitmapData()->getPixel32(0, 1), 0xFF000000u);
    EXPECT_EQ(w->_background->get_bitmapData()->getPixel32(0, 0), Window::BG_COLOR);
    EXPECT_EQ(w->_header->get_bitmapData()->get_height(), 15);
}

TEST_F(DebugWindowTest, SizesAreKeptBetweenTheLimitsAndLaidOut) {
    struct Case {
        double w, h;
        int expectW, expectH;
    };
    // The first case is raised to the minimum of 50 by 30, the second loses its sign and the third
    // drops its fractions: 120.9 becomes 120.
    for (auto c : {Case{40, 25, 50, 30}, Case{-300, 200, 300, 200}, Case{120.9, 80.2, 120, 80}}) {
        auto w = make<Window>("w", nullptr, c.w, c.h);
        EXPECT_EQ(w->_width, c.expectW) << c.w;
        EXPECT_EQ(w->_height, c.expectH) << c.h;
    }
    auto w = make<Window>("w", nullptr, 200, 100, true, std::nullopt, true);
    EXPECT_EQ(w->_header->get_scaleX(), 200);
    EXPECT_EQ(w->_background->get_scaleX(), 200);
    // The body starts below the title bar, 15 high, so it gets 100 - 15 = 85.
    EXPECT_EQ(w->_background->get_scaleY(), 85);
    EXPECT_EQ(w->_shadow->get_scaleX(), 200);
    EXPECT_EQ(w->_shadow->get_y(), 100);
    EXPECT_EQ(w->_handle->get_x(), 190);
    EXPECT_EQ(w->_handle->get_y(), 90);
    // The button is 8 wide and keeps 3 pixels from the right edge, which gives 189.
    EXPECT_EQ(w->_closeButton->get_x(), 200 - 8 - 3);
    EXPECT_EQ(w->_closeButton->get_y(), 3);
    EXPECT_EQ(w->getChildAt(w->get_numChildren() - 1), w->_closeButton) << "the close button is on top";
}

TEST_F(DebugWindowTest, BoundsLimitSizeAndPosition) {
    auto w = make<Window>("w", nullptr, 100, 50, true, displaykit::Rectangle(0, 0, 640, 480));
    EXPECT_EQ(w->maxSize->x, 640);
    EXPECT_EQ(w->maxSize->y, 480);
    w->reposition(700, -20);
    // The right edge may not pass 640, so x is at most 640 - 100 = 540, and -20 is raised to 0.
    EXPECT_EQ(w->get_x(), 540);
    EXPECT_EQ(w->get_y(), 0);
    w->resize(1000, 100);
    EXPECT_EQ(w->_width, 640);
    EXPECT_EQ(w->_height, 100);
    // Wider than the bounds once they shrink: the maximum wins, so x ends left of the bounds.
    w->updateBounds(displaykit::Rectangle(10, 0, 300, 480));
    EXPECT_EQ(w->_width, 640) << "new limits apply only at the next layout";
    w->bound();
    // The right edge of the bounds is 10 + 300 = 310, so x ends at -330 although the left limit is
    // 10. The call only moves the window; its width stays 640.
    EXPECT_EQ(w->get_x(), 310 - 640);
    w->updateBounds(std::nullopt);
    w->reposition(-5000, 9000);
    EXPECT_EQ(w->get_x(), -5000);
    EXPECT_EQ(w->get_y(), 9000);
}

TEST_F(DebugWindowTest, IconMovesTheTitle) {
    auto icon = std::make_shared<displaykit::BitmapData>(14, 9);
    auto w = make<Window>("w", icon);
    ASSERT_NE(w->_icon, nullptr);
    EXPECT_EQ(w->_icon->get_bitmapData(), icon);
    EXPECT_EQ(w->_icon->get_x(), 5);
    EXPECT_EQ(w->_icon->get_y(), 2);
    EXPECT_NEAR(w->_icon->get_alpha(), 0.8, 1e-9);
    // The icon covers 5 to 19, and the title begins two pixels after it instead of at 2.
    EXPECT_EQ(w->_title->get_x(), 21);
}

TEST_F(DebugWindowTest, DraggingByTheTitleBarKeepsTheGrabPointUnderThePointer) {
    auto w = hosted(make<Window>("w", nullptr, 100, 50));
    pointer(30, 5);
    EXPECT_TRUE(w->_overHeader);
    EXPECT_FALSE(w->_overHandle);
    press(*w->_header);
    EXPECT_TRUE(w->_dragging);
    pointer(230, 105);
    // The window was grabbed at (30, 5) from its corner, and that offset is subtracted: 230 - 30 =
    // 200 and 105 - 5 = 100.
    EXPECT_EQ(w->get_x(), 200);
    EXPECT_EQ(w->get_y(), 100);
    release();
    EXPECT_FALSE(w->_dragging);
    pointer(400, 400);
    EXPECT_EQ(w->get_x(), 200) << "the drag ended with the release";
    EXPECT_FALSE(w->_overHeader);

    // A pointer left of and above the window counts as coordinate 0 and marks the title bar.
    pointer(150, 90);
    // Relative to the window at (200, 100) the pointer is at (-50, -10), which is raised to (0,
    // 0), a point in the title bar. The hover flag alone therefore does not prove that the pointer
    // is inside.
    EXPECT_TRUE(w->_overHeader);
    // A press while no hover flag is set starts nothing.
    pointer(250, 130);
    EXPECT_FALSE(w->_overHeader);
    press(*w->_background);
    EXPECT_FALSE(w->_dragging);
    EXPECT_FALSE(w->_resizing);
}

TEST_F(DebugWindowTest, ResizingByTheHandleFollowsThePointer) {
    auto w = hosted(make<Window>("w", nullptr, 100, 50));
    pointer(97, 48);
    EXPECT_TRUE(w->_overHandle);
    EXPECT_FALSE(w->_overHeader);
    press(*w->_handle);
    EXPECT_TRUE(w->_resizing);
    pointer(137, 58);
    // The press was 3 pixels left of the right edge and 2 above the bottom. Those distances are
    // kept, so 137 + 3 = 140 and 58 + 2 = 60.
    EXPECT_EQ(w->_width, 140);
    EXPECT_EQ(w->_height, 60);
    pointer(0, 0);
    EXPECT_EQ(w->_width, 50) << "the minimum holds";
    EXPECT_EQ(w->_height, 30);
    // A release far outside the window ends the resize.
    stage->setMousePosition(1000, 700);
    release();
    EXPECT_FALSE(w->_resizing);
}

TEST_F(DebugWindowTest, AHiddenParentClearsTheHoverFlags) {
    auto w = hosted(make<Window>("w", nullptr, 100, 50));
    pointer(10, 5);
    EXPECT_TRUE(w->_overHeader);
    host->set_visible(false);
    // The point is the same as before and the window's own visibility was not touched, so the flag
    // can only be cleared by looking at the parent.
    pointer(10, 5);
    EXPECT_FALSE(w->_overHeader);
    press(*w->_header);
    EXPECT_FALSE(w->_dragging);
}

TEST_F(DebugWindowTest, PressingRaisesAWindowThatIsAlwaysOnTop) {
    auto a = hosted(make<Window>("a", nullptr, 100, 50));
    auto b = hosted(make<Window>("b", nullptr, 100, 50, true, std::nullopt, false, false));
    b->set_x(300);
    EXPECT_EQ(host->getChildIndex(a), 0);
    pointer(10, 5);
    press(*a->_header);
    EXPECT_EQ(host->getChildIndex(a), 1);
    // Ends the drag that the press began; otherwise the next move would carry the first window
    // along.
    release();
    pointer(310, 5);
    press(*b->_header);
    EXPECT_EQ(host->getChildIndex(b), 0) << "not always on top: stays where it is";
}

TEST_F(DebugWindowTest, WindowsThatCannotBeClosedKeepTheirVisibility) {
    auto first = make<Window>("first");
    ASSERT_TRUE(settings().isArray());
    // The first window that cannot be closed creates the list with ten entries, all visible,
    // rather than just its own.
    ASSERT_EQ(settings().size(), 10u);
    for (size_t i = 0; i < 10; i++) EXPECT_TRUE(settings().at(i).asBool());
    EXPECT_EQ(first->_id, 0);
    EXPECT_TRUE(first->get_visible());
    auto second = make<Watch>("second");
    // Watch windows draw their ids from the same counter.
    EXPECT_EQ(second->_id, 1);
    EXPECT_EQ(Window::WINDOW_AMOUNT, 2);

    host->addChild(first);
    auto button = make<PixSystemButton>(nullptr, nullptr, true);
    first->toggleButton = button;
    first->toggleVisible();
    EXPECT_FALSE(first->get_visible());
    EXPECT_FALSE(settings().at(0).asBool());
    // The linked button follows the window: hiding it leaves the button toggled and faded.
    EXPECT_TRUE(button->toggled);
    EXPECT_NEAR(button->get_alpha(), 0.3, 1e-9);

    // The next run builds it hidden, and the others as they were.
    Window::WINDOW_AMOUNT = 0;
    auto again = make<Window>("first");
    EXPECT_FALSE(again->get_visible());
    EXPECT_TRUE(make<Window>("second")->get_visible());

    // Ids past the saved list read as hidden; showing one extends the list.
    Window::WINDOW_AMOUNT = 12;
    auto late = make<Window>("late");
    EXPECT_FALSE(late->get_visible());
    host->addChild(late);
    late->setVisible(true);
    // Writing index 12 grows the list to 13 entries. The skipped index 11 stays null, which is not
    // the same as a stored false.
    EXPECT_EQ(settings().size(), 13u);
    EXPECT_TRUE(settings().at(12).asBool());
    EXPECT_TRUE(settings().at(11).isNull());
    EXPECT_EQ(host->getChildAt(host->get_numChildren() - 1), late) << "shown on top";
}

TEST_F(DebugWindowTest, ClosableWindowsLeaveTheSettingsAloneAndCloseThemselves) {
    auto w = hosted(make<Window>("c", nullptr, 100, 50, true, std::nullopt, true));
    EXPECT_FALSE(PixG::save->data.has("windowSettings"));
    EXPECT_TRUE(w->get_visible());
    EXPECT_EQ(Window::WINDOW_AMOUNT, 0);
    w->setVisible(false);
    EXPECT_FALSE(PixG::save->data.has("windowSettings"));

    // Held here because closing clears the window's own pointer, while the button is still needed
    // for the checks below.
    auto close = w->_closeButton;
    MouseEvent down("mouseDown"), up("mouseUp");
    close->dispatchEvent(down);
    // The button acts on the release that follows a press, and its handler destroys the window
    // from within the button's own event.
    close->dispatchEvent(up);
    EXPECT_EQ(w->_closeButton, nullptr);
    EXPECT_EQ(w->_header, nullptr);
    EXPECT_EQ(w->minSize, nullptr);
    EXPECT_EQ(w->get_parent(), host.get()) << "destroy leaves the window in its parent";
    EXPECT_EQ(w->get_numChildren(), 1) << "only the destroyed close button stays";
    EXPECT_FALSE(close->upHandler);
    // The stage no longer reaches the destroyed window.
    pointer(10, 5);
    release();
    // A second destroy has to cope with the parts that the first one already set to null.
    w->destroy();
}

TEST_F(DebugWindowTest, WithoutABoundSlotWindowsShowAndSaveNothing) {
    // Releases the slot bound in the setup. A window then has no stored entry to read and starts
    // visible, and hiding it affects only the window itself.
    PixG::save->destroy();
    auto w = make<Window>("w");
    EXPECT_TRUE(w->get_visible());
    w->setVisible(false);
    EXPECT_FALSE(w->get_visible());
}

TEST_F(DebugWindowTest, TrackersArePlainWatchWindows) {
    auto t = make<Tracker>("t", nullptr, 0, 0, true, std::nullopt, true);
    EXPECT_NE(t->_closeButton, nullptr);
    EXPECT_EQ(Window::WINDOW_AMOUNT, 0) << "a closable tracker takes no id";
    auto watch = make<Watch>("only a title");
    EXPECT_TRUE(watch->_resizable);
    EXPECT_FALSE(watch->_closable);
    EXPECT_TRUE(watch->_alwaysOnTop);
    // The closable tracker left the counter at 0, so this watch gets the first id.
    EXPECT_EQ(watch->_id, 0);
    // Going through the base type makes the cast below a check at run time; from a Tracker pointer
    // it could be settled when compiling.
    std::shared_ptr<Window> asWindow = t;
    EXPECT_NE(std::dynamic_pointer_cast<Watch>(asWindow), nullptr);
}
