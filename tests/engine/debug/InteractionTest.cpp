// The "Tools" window and its tools: button layout, the pointer, button and key
// tracking, finding sprites under an area, selecting by click and rectangle,
// dragging the selection and erasing it.
#include <gtest/gtest.h>

#include "DebuggerFrontEnd.h"
#include "Eraser.h"
#include "Interaction.h"
#include "Mover.h"
#include "PixDebugger.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixMath.h"
#include "PixMouse.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixState.h"
#include "PixSystemButton.h"
#include "PixTypedGroup.h"
#include "PixTypedSpriteGroup.h"
#include "Pointer.h"
#include "RunningGameTest.h"
#include "SignalFrontEnd.h"
#include "Tooltip.h"
#include "TooltipOverlay.h"
#include "Transform.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Stage.h"
#include "displaykit/text/TextField.h"

using displaykit::KeyboardEvent;
using displaykit::MouseEvent;

namespace {
// Codes handed to key() and asked about through keyPressed and keyJustPressed; both sides have to
// use the same numbers.
constexpr int SHIFT = 16, CONTROL = 17, DELETE_ = 46;

// Runs the tools inside a started game. The helpers only dispatch events, whose handlers record
// the pointer, button and key state; the tools act on that state in update(). A test therefore
// sends its input first, then updates, then looks at the result.
class InteractionTest : public RunningGameTest {
protected:
    std::shared_ptr<PixDebugger> overlay;
    std::shared_ptr<Interaction> tools;

    // The order matters: the game must run before the overlay is put on display, and Tooltip needs
    // its container before Interaction is made, because the tool buttons register tooltips.
    void SetUp() override {
        RunningGameTest::SetUp();
        startGame();
        overlay = make<PixDebugger>();
        displaykit::Lib::current()->addChild(overlay);
        Tooltip::init(overlay);
        tools = make<Interaction>(overlay);
        overlay->addChild(tools);
        tools->set_visible(true);
        // While this is false, update() leaves the just-pressed and just-released flags as they
        // are, so the tests would never see them cleared.
        PixG::debugger->visible = true;
    }
    // Tooltip keeps its list and container in statics that outlive the fixture. Without this reset
    // the next test would find the old entries, and the exact list of tooltip texts would no
    // longer match.
    void TearDown() override {
        tools->destroy();
        Tooltip::_tooltips.clear();
        Tooltip::_container = nullptr;
        RunningGameTest::TearDown();
    }

    // The sprite belongs to no group yet; the caller decides where to add it, which sets its
    // drawing order and its place in search results.
    std::shared_ptr<PixSprite> sprite(double x, double y, int w, int h) {
        auto s = make<PixSprite>(x, y);
        s->makeGraphic(w, h);
        return s;
    }
    void move(double x, double y) {
        MouseEvent e("mouseMove", true, false, x, y);
        displaykit::Lib::stage()->dispatchEvent(e);
    }
    // Carries no position, so a press or release happens wherever the last move() left the
    // pointer. Without a target the event goes to the stage, as if the game itself were clicked;
    // with one it starts at that object.
    void button(const std::string& type, displaykit::DisplayObject* on = nullptr) {
        MouseEvent e(type, true, false);
        if (on)
            on->dispatchEvent(e);
        else
            displaykit::Lib::stage()->dispatchEvent(e);
    }
    void key(const std::string& type, int code) {
        KeyboardEvent e(type, true, false, 0, code);
        displaykit::Lib::stage()->dispatchEvent(e);
    }
    // Pointer tool active, a press at (x0, y0) and a release at (x1, y1), each followed by an update.
    void drag(double x0, double y0, double x1, double y1) {
        move(x0, y0);
        button("mouseDown");
        // This update has to come between press and release: a release clears pointerJustPressed,
        // so without it the tool would never see the press or its starting point.
        tools->update();
        move(x1, y1);
        button("mouseUp");
        tools->update();
    }
    // The pointer's world position is half the cursor image (11 x 11) off the mouse.
    void usePointer() { tools->setActiveTool(tools->getTool<Pointer>()); }
    // Copies the slots as they stand, in order and with gaps, so an item that was taken out shows
    // as nullptr.
    std::vector<std::shared_ptr<PixBasic>> selection() {
        std::vector<std::shared_ptr<PixBasic>> out;
        for (auto& m : tools->selectedItems->PixGroup::members) out.push_back(m);
        return out;
    }
};
}  // namespace

TEST_F(InteractionTest, ThreeButtonsAreLaidOutWithTheirTooltips) {
    auto pointer = tools->getTool<Pointer>();
    auto mover = tools->getTool<Mover>();
    auto eraser = tools->getTool<Eraser>();
    ASSERT_TRUE(pointer && mover && eraser);
    auto transform = tools->getTool<Transform>();
    ASSERT_TRUE(transform);
    // Four tools are found but only three count, as the eraser has no button and works by key
    // alone.
    EXPECT_EQ(tools->countToolsWithUIButton(), 3);
    EXPECT_EQ(eraser->button, nullptr);
    // Columns are 25 apart and rows 20 apart. Two buttons fit in a row, so the third starts again
    // at x = 10, one row lower at y = 40.
    EXPECT_EQ(pointer->button->get_x(), 10);
    EXPECT_EQ(pointer->button->get_y(), 20);
    EXPECT_EQ(mover->button->get_x(), 35);
    EXPECT_EQ(mover->button->get_y(), 20);
    EXPECT_EQ(transform->button->get_x(), 10);
    EXPECT_EQ(transform->button->get_y(), 40);
    EXPECT_EQ(tools->_width, 60);
    EXPECT_EQ(tools->_height, 60);
    // The flag reads the other way round from what one might expect: toggled is true while the
    // tool is off.
    EXPECT_TRUE(pointer->button->toggled);
    std::vector<std::string> texts;
    for (auto& t : Tooltip::_tooltips)
        if (t->owner) texts.push_back(t->textField->get_text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Pointer", "Mover (Shift)", "Transform"}));
    // The tools' own cursors are registered under their names, then the transform markers' four.
    std::vector<std::string> cursors;
    // The order of the children counts, because the next test picks the Pointer and Mover cursors
    // by index 0 and 1.
    for (int i = 0; i < tools->_customCursor->get_numChildren(); i++)
        cursors.push_back(tools->_customCursor->getChildAt(i)->name);
    EXPECT_EQ(cursors, (std::vector<std::string>{"Pointer", "Mover", "Transform", "transformRotate",
                                                 "transformScaleX", "transformScaleY", "transformScaleXY"}));
}

// setActiveTool works as a switch: a tool that is already active is turned off. Code that wants a
// tool on must know that it is off first.
TEST_F(InteractionTest, ChoosingTheActiveToolAgainSwitchesItOff) {
    auto pointer = tools->getTool<Pointer>();
    tools->setActiveTool(pointer);
    EXPECT_EQ(tools->activeTool, pointer);
    EXPECT_FALSE(pointer->button->toggled);
    // The game's own mouse is disabled while a tool is active, and comes back when the tool is
    // switched off.
    EXPECT_FALSE(PixG::mouse->enabled);
    // Which of the custom cursors is shown gets settled in update(), so the checks on visibility
    // need it.
    tools->update();
    EXPECT_TRUE(tools->_customCursor->getChildAt(0)->get_visible());
    EXPECT_FALSE(tools->_customCursor->getChildAt(1)->get_visible());

    // A click on the button goes through the same switch, so clicking the active tool leaves none
    // active.
    pointer->onButtonClicked();
    EXPECT_EQ(tools->activeTool, nullptr);
    EXPECT_TRUE(pointer->button->toggled);
    EXPECT_TRUE(PixG::mouse->enabled);
    EXPECT_TRUE(PixG::mouse->useSystemCursor);
    EXPECT_FALSE(tools->_customCursor->get_visible());
}

TEST_F(InteractionTest, PointerLiesHalfTheCursorImageOffTheMouse) {
    move(100, 50);
    EXPECT_EQ(tools->pixPointer->x, 100);
    EXPECT_EQ(tools->pixPointer->y, 50);
    usePointer();
    move(100, 50);
    // The cursor image is 11 wide, so its half is 5.5 and the same mouse position now gives 100 +
    // 5.5. With no tool active there is no offset.
    EXPECT_DOUBLE_EQ(tools->pixPointer->x, 105.5);
    EXPECT_DOUBLE_EQ(tools->pixPointer->y, 55.5);
}

// A press inside a debugger window must not start an action in the game. A release has to count
// anywhere, or a drag that ends over a window would leave the pointer held down.
TEST_F(InteractionTest, PressOnTheDebuggerIsIgnoredButItsReleaseCounts) {
    auto window = std::make_shared<displaykit::Sprite>();
    overlay->addChild(window);
    button("mouseDown", window.get());
    EXPECT_FALSE(tools->pointerJustPressed);
    EXPECT_FALSE(tools->pointerPressed);
    button("mouseDown");
    EXPECT_TRUE(tools->pointerJustPressed);
    EXPECT_TRUE(tools->pointerPressed);
    button("mouseUp", window.get());
    // The release itself clears the just-pressed flag; no update is involved.
    EXPECT_FALSE(tools->pointerJustPressed);
    EXPECT_TRUE(tools->pointerJustReleased);
    EXPECT_FALSE(tools->pointerPressed);

    // Only an active update clears the just-flags.
    PixG::debugger->visible = false;
    tools->update();
    EXPECT_TRUE(tools->pointerJustReleased);
    PixG::debugger->visible = true;
    tools->update();
    EXPECT_FALSE(tools->pointerJustReleased);
}

// The just-pressed state follows the release of a key, not its press. It becomes true after one
// update and is over after the next, so each stroke is acted on once.
TEST_F(InteractionTest, ReleasedKeyCountsAsJustPressedInOneUpdateOnly) {
    // A key that was never touched must not count, whatever its initial record holds.
    EXPECT_FALSE(tools->keyJustPressed(DELETE_));
    key("keyDown", DELETE_);
    EXPECT_TRUE(tools->keyPressed(DELETE_));
    EXPECT_FALSE(tools->keyJustPressed(DELETE_));
    key("keyUp", DELETE_);  // released while _turn is 2
    EXPECT_FALSE(tools->keyPressed(DELETE_));
    EXPECT_FALSE(tools->keyJustPressed(DELETE_));
    tools->update();
    EXPECT_TRUE(tools->keyJustPressed(DELETE_));
    tools->update();
    EXPECT_FALSE(tools->keyJustPressed(DELETE_));
}

TEST_F(InteractionTest, FindsSpritesWhoseHitboxStrictlyOverlapsTheArea) {
    auto state = PixG::get_state();
    // The hitboxes span 0 to 20 for a, 10 to 30 for b and 5 to 15 for c on both axes. b sits two
    // groups deep and c in a sprite group, so finding them takes recursion into both kinds.
    auto a = state->add(sprite(0, 0, 20, 20));
    auto inner = make<PixGroup>();
    auto nested = make<PixGroup>();
    auto b = nested->add(sprite(10, 10, 20, 20));
    inner->add(nested);
    state->add(inner);
    auto spriteGroup = make<PixSpriteGroup>();
    auto c = spriteGroup->add(sprite(5, 5, 10, 10));
    state->add(spriteGroup);
    // Covers many of the areas below, so it would appear in the results if anything but sprites
    // were collected.
    state->add(make<PixObject>(0, 0, 50, 50));  // not a sprite
    auto hidden = make<PixGroup>();
    hidden->add(sprite(0, 0, 50, 50));
    // The sprite inside is itself visible; hiding the group must be enough to leave its contents
    // out.
    hidden->visible = false;
    state->add(hidden);

    struct Case {
        std::shared_ptr<PixRect> area;
        std::vector<std::shared_ptr<PixBasic>> found;
    };
    std::vector<Case> cases;
    // An area of zero size acts as a point. (12, 12) lies inside all three boxes, and the order is
    // the reverse of adding, so what is drawn last comes first.
    cases.push_back({PixRect::get(12, 12, 0, 0), {c, b, a}});  // topmost first
    cases.push_back({PixRect::get(20, 20, 0, 0), {b}});        // on a's edge
    cases.push_back({PixRect::get(30, 30, 0, 0), {}});         // on b's edge
    cases.push_back({PixRect::get(20, 10, 0, 0), {}});         // on the right edge of a, the top of b
    // Reaches from -5 to 1, overlapping a by one pixel and ending short of c at 5 and b at 10.
    cases.push_back({PixRect::get(-5, -5, 6, 6), {a}});
    // The loop variable c hides the sprite of that name, which is harmless here because the table
    // is already filled.
    for (auto& c : cases) {
        std::vector<std::shared_ptr<PixBasic>> items;
        tools->findItemsWithinState(items, state, *c.area);
        EXPECT_EQ(items, c.found) << c.area->x << "," << c.area->y;
    }
}

TEST_F(InteractionTest, ClickAndRectangleSelectAndControlToggles) {
    auto state = PixG::get_state();
    auto a = state->add(sprite(100, 100, 20, 20));
    auto b = state->add(sprite(110, 110, 20, 20));
    auto far = state->add(sprite(300, 300, 10, 10));
    usePointer();
    // Mouse positions are offset by the cursor: the world point is (x + 5.5, y + 5.5),
    // with the mouse position truncated to whole game pixels.
    drag(110, 110, 110, 110);
    // The world point 115.5 lies in a (100 to 120) and in b (110 to 130). A click takes every
    // sprite under it, topmost first.
    EXPECT_EQ(selection(), (std::vector<std::shared_ptr<PixBasic>>{b, a}));

    key("keyDown", CONTROL);
    // The world point is 100.5, inside a but before b starts at 110. As a is already selected,
    // Control takes it out.
    drag(95, 95, 95, 95);  // a alone
    // Removal leaves an empty slot and does not close the gap, so code that walks the selection
    // must expect nullptr.
    EXPECT_EQ(selection(), (std::vector<std::shared_ptr<PixBasic>>{b, nullptr}));
    drag(0, 0, 0, 0);  // nothing there: Control keeps the selection
    // Counts only b; the empty slot left by a is not counted.
    EXPECT_EQ(tools->selectedItems->countLiving(), 1);
    key("keyUp", CONTROL);

    // A rectangle dragged either way finds the same sprites.
    drag(350, 350, 90, 90);
    // Without Control the result replaces the old selection, gaps included, so the slots are full
    // again.
    EXPECT_EQ(selection(), (std::vector<std::shared_ptr<PixBasic>>{far, b, a}));
    drag(0, 0, 0, 0);
    // An empty click without Control clears the selection down to length 0, not just to empty
    // slots.
    EXPECT_EQ(tools->selectedItems->length, 0);
    drag(90, 90, 350, 350);
    EXPECT_EQ(selection(), (std::vector<std::shared_ptr<PixBasic>>{far, b, a}));
}

TEST_F(InteractionTest, MoverDragsTheSelectionByThePointersMovement) {
    auto state = PixG::get_state();
    auto a = state->add(sprite(100, 100, 20, 20));
    tools->selectedItems->add(a);
    tools->setActiveTool(tools->getTool<Mover>());
    move(50, 50);
    button("mouseDown");
    tools->update();  // starts the drag
    // The first update only notes where the drag begins; nothing moves until the pointer does.
    EXPECT_EQ(a->x, 100);
    move(53, 48);
    tools->update();
    // The pointer went from (50, 50) to (53, 48), so a moves by (3, -2). The cursor's offset is
    // the same at both ends and cancels out.
    EXPECT_EQ(a->x, 103);
    EXPECT_EQ(a->y, 98);
    move(60, 48);
    button("mouseUp");
    tools->update();
    // Moving and releasing before the same update loses that last movement: the button is already
    // up when the tool looks, so the 7 pixels from 53 to 60 are not applied.
    EXPECT_EQ(a->x, 103);
    move(70, 70);
    tools->update();
    EXPECT_EQ(a->x, 103);
}

TEST_F(InteractionTest, ShiftDragWithThePointerMovesWithoutChangingTheSelection) {
    auto state = PixG::get_state();
    auto a = state->add(sprite(100, 100, 20, 20));
    auto b = state->add(sprite(200, 200, 20, 20));
    tools->selectedItems->add(a);
    usePointer();
    key("keyDown", SHIFT);
    // With the offset the world point is 200.5, just inside b. A plain click here would select b,
    // which is what Shift has to prevent.
    move(195, 195);  // over b
    button("mouseDown");
    tools->update();
    move(205, 200);
    tools->update();
    button("mouseUp");
    tools->update();
    EXPECT_EQ(selection(), (std::vector<std::shared_ptr<PixBasic>>{a}));
    // The pointer moved by (10, 5), and only the selected a follows; b stays put although the
    // press was on it.
    EXPECT_EQ(a->x, 110);
    EXPECT_EQ(a->y, 105);
    EXPECT_EQ(b->x, 200);
}

TEST_F(InteractionTest, DeleteKillsTheSelectionAndShiftTakesItOutOfItsGroups) {
    auto state = PixG::get_state();
    auto a = state->add(sprite(0, 0, 10, 10));
    auto group = make<PixGroup>();
    auto b = group->add(sprite(0, 0, 10, 10));
    state->add(group);
    auto spriteGroup = make<PixSpriteGroup>();
    auto c = spriteGroup->add(sprite(0, 0, 10, 10));
    state->add(spriteGroup);

    // Two updates cover the whole time in which the released key counts as just pressed. Shift is
    // held until both are done, since the eraser looks at it when it acts.
    auto deleteKey = [&](bool shift) {
        if (shift) key("keyDown", SHIFT);
        key("keyDown", DELETE_);
        key("keyUp", DELETE_);
        tools->update();
        tools->update();
        if (shift) key("keyUp", SHIFT);
    };
    deleteKey(false);  // nothing selected
    EXPECT_TRUE(a->exists);

    tools->selectedItems->add(a);
    deleteKey(false);
    EXPECT_FALSE(a->exists);
    EXPECT_FALSE(a->alive);
    // Without Shift the sprite is killed but keeps its slot in the state; only the selection is
    // emptied.
    EXPECT_EQ(state->members[0], a);
    EXPECT_EQ(tools->selectedItems->length, 0);

    tools->selectedItems->add(b);
    tools->selectedItems->add(c);
    deleteKey(true);
    EXPECT_FALSE(b->exists);
    EXPECT_FALSE(c->exists);
    EXPECT_TRUE(group->exists);
    // Shift also takes the sprite out of its group, leaving an empty slot. The length stays 1, so
    // the positions of other members would not shift.
    EXPECT_EQ(group->members[0], nullptr);
    EXPECT_EQ(group->length, 1);
    EXPECT_EQ(spriteGroup->group->members[0], c);  // sprite groups are not searched
}

TEST_F(InteractionTest, TileRenderingDrawsNoMarks) {
    PixG::renderBlit = false;
    // Null means there is nothing to draw on, so callers have to test the result before using it.
    EXPECT_EQ(tools->getDebugGraphics(), nullptr);
}

TEST_F(InteractionTest, DestroyLeavesTheSelectedObjectsAlive) {
    auto a = PixG::get_state()->add(sprite(0, 0, 10, 10));
    tools->selectedItems->add(a);
    // Keeps the cursor alive past destroy(), so that its missing parent can be checked afterwards.
    auto cursor = tools->_customCursor;
    tools->destroy();
    EXPECT_EQ(cursor->get_parent(), nullptr);
    EXPECT_TRUE(tools->_tools.empty());
    EXPECT_EQ(tools->selectedItems, nullptr);
    // The selection only refers to objects of the game, so dropping it must not kill them.
    EXPECT_TRUE(a->exists);
    // The stage listeners are gone.
    key("keyDown", CONTROL);
    EXPECT_FALSE(tools->keyPressed(CONTROL));
    // TearDown calls destroy() on tools, so it is given a fresh instance instead of the one
    // already destroyed.
    tools = make<Interaction>(overlay);
}

namespace {
// Adds a 40 x 20 target at (100, 50), whose centre (120, 60) is the point it turns about. The
// target is in the state but not selected; each test selects it when needed.
class TransformTest : public InteractionTest {
protected:
    std::shared_ptr<Transform> transform;
    std::shared_ptr<PixSprite> target;
    void SetUp() override {
        InteractionTest::SetUp();
        transform = tools->getTool<Transform>();
        target = PixG::get_state()->add(sprite(100, 50, 40, 20));
    }
    // Puts the pointer's world position at (x, y): the transform cursor is 11 x 11 as well.
    void pointAt(double x, double y) {
        // Takes off the half cursor, 5.5, that Interaction adds to the mouse. As the mouse is cut
        // to whole pixels, only targets ending in .5 are met exactly.
        double ox = transform->cursor->get_width() * 0.5, oy = transform->cursor->get_height() * 0.5;
        move(x - ox, y - oy);
    }
    // Markers run clockwise from the top left of the unturned target: 0 rotates, 1 scales x, 2
    // scales both and 3 scales y.
    void expectMarkers(const std::vector<std::pair<double, double>>& expected) {
        for (int i = 0; i < 4; i++) {
            EXPECT_NEAR(transform->_markers[i]->x, expected[i].first, 1e-6) << i;
            EXPECT_NEAR(transform->_markers[i]->y, expected[i].second, 1e-6) << i;
        }
    }
};
}  // namespace

TEST_F(TransformTest, ActivationTakesTheFirstVisibleSelectedSprite) {
    tools->setActiveTool(transform);
    EXPECT_EQ(transform->_target, nullptr);
    EXPECT_TRUE(tools->shouldDrawItemsSelection);
    // Switched off before each new try, because the target is looked up on activation and choosing
    // the active tool again would only turn it off.
    tools->setActiveTool(nullptr);

    auto offscreen = PixG::get_state()->add(sprite(5000, 5000, 10, 10));
    tools->selectedItems->add(offscreen);
    tools->setActiveTool(transform);
    EXPECT_EQ(transform->_target, nullptr);
    // The selection marks are held back as soon as something is selected, even though the sprite
    // at (5000, 5000) is off screen and gives no target.
    EXPECT_FALSE(tools->shouldDrawItemsSelection);
    tools->setActiveTool(nullptr);
    EXPECT_TRUE(tools->shouldDrawItemsSelection);

    tools->selectedItems->add(target);
    tools->setActiveTool(transform);
    // The off-screen sprite is still first in the selection, so the search has to pass over it.
    EXPECT_EQ(transform->_target, target);
}

TEST_F(TransformTest, MarkersSitAtThePaddedCornersTurnedWithTheTarget) {
    tools->selectedItems->add(target);
    tools->setActiveTool(transform);
    tools->update();
    // The padding is 5 on each side: 100 - 5 = 95 and 100 + 40 + 5 = 145 across, 50 - 5 = 45 and
    // 50 + 20 + 5 = 75 down.
    expectMarkers({{95, 45}, {145, 45}, {145, 75}, {95, 75}});
    target->set_angle(90);
    tools->update();
    // Corner 0 lies at (-25, -15) from the centre. A quarter turn makes that (15, -25), hence
    // (135, 35).
    expectMarkers({{135, 35}, {135, 85}, {105, 85}, {105, 35}});
    // The fast sine gives about 0.7078125 for both at 45 degrees.
    target->set_angle(45);
    tools->update();
    // The expected values use the same fast functions as the tool; the exact cosine, about 0.7071,
    // would miss the 1e-9 tolerance.
    double c = PixMath::fastCos(45 * 3.141592653589793 / 180),
           s = PixMath::fastSin(45 * 3.141592653589793 / 180);
    EXPECT_NEAR(c, 0.7078125, 1e-6);
    EXPECT_NEAR(transform->_markers[0]->x, 120 + (-25) * c - (-15) * s, 1e-9);
    EXPECT_NEAR(transform->_markers[0]->y, 60 + (-25) * s + (-15) * c, 1e-9);
}

TEST_F(TransformTest, DraggingAScaleMarkerScalesByTheMovementFromTheGrab) {
    struct Case {
        int marker;
        double sx, sy;
    };
    std::vector<std::pair<double, double>> corners = {{95, 45}, {145, 45}, {145, 75}, {95, 75}};
    // The pointer moves 25 across and 15 down, and each 10 pixels add 1 to the scale: 1 + 25 / 10
    // = 3.5 and 1 + 15 / 10 = 2.5. An axis the marker does not control stays at 1.
    for (auto c : std::vector<Case>{{1, 3.5, 1}, {2, 3.5, 2.5}, {3, 1, 2.5}}) {
        target->scale->set(1, 1);
        target->updateHitbox();
        tools->selectedItems->clear();
        tools->selectedItems->add(target);
        tools->setActiveTool(transform);
        auto [mx, my] = corners[c.marker];
        // Grabs one pixel beside the marker, showing that a near hit is enough and that the 25
        // pixels count from the grab, not from the marker.
        pointAt(mx + 1, my);
        button("mouseDown");
        tools->update();
        EXPECT_TRUE(transform->_actionHappening);
        EXPECT_EQ(transform->_actionMarker, c.marker);
        pointAt(mx + 26, my + 15);
        tools->update();
        EXPECT_DOUBLE_EQ(target->scale->x, c.sx) << c.marker;
        EXPECT_DOUBLE_EQ(target->scale->y, c.sy) << c.marker;
        EXPECT_TRUE(transform->_tooltip->get_visible());
        button("mouseUp");
        tools->update();
        EXPECT_FALSE(transform->_actionHappening);
        EXPECT_FALSE(transform->_tooltip->get_visible());
        // Leaves the tool off, or the next round's setActiveTool would switch it off instead of
        // on.
        tools->setActiveTool(nullptr);
        // Puts the target back so that the fixed corner positions hold for the next marker too.
        target->set_x(100);
        target->set_y(50);
    }
}

TEST_F(TransformTest, RotatingShowsTheAngleInTheTooltip) {
    // Whole game pixels plus the cursor's half size reach the markers exactly.
    target->set_x(100.5);
    target->set_y(50.5);
    tools->selectedItems->add(target);
    tools->setActiveTool(transform);
    pointAt(200, 200);  // far from every marker: a press starts nothing
    button("mouseDown");
    tools->update();
    EXPECT_FALSE(transform->_actionHappening);
    button("mouseUp");
    tools->update();
    EXPECT_EQ(target->angle, 0);

    pointAt(95.5, 45.5);
    tools->update();
    // Hovering alone picks the marker's cursor, before any press.
    EXPECT_EQ(transform->cursorInUse, "transformRotate");
    button("mouseDown");
    tools->update();
    EXPECT_NEAR(target->angle, 0, 1e-9);  // the grab point is the start direction
    // A quarter turn about the origin (120.5, 60.5): from (95.5, 45.5) to (135.5, 35.5).
    pointAt(135.5, 35.5);
    tools->update();
    EXPECT_NEAR(target->angle, 90, 1e-9);
    // A quarter turn is 1.5708 radians, rounded to three decimals; whole numbers are shown without
    // any.
    EXPECT_EQ(transform->_tooltip->textField->get_text(), "deg: 90\nrad: 1.571");
    EXPECT_EQ(Transform::formatFloat(-45.6789), "-45.679");
}

TEST_F(TransformTest, StateSwitchDropsTheTarget) {
    tools->selectedItems->add(target);
    tools->setActiveTool(transform);
    ASSERT_EQ(transform->_target, target);
    // The target goes as soon as the signal is sent, without waiting for an update, so the tool
    // does not hold on to a sprite of the old state.
    PixG::signals->preStateSwitch.dispatch();
    EXPECT_EQ(transform->_target, nullptr);
}
