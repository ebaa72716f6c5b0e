// The kit's typed button: toggling, per-state label looks, events, pointer
// tracking, resizing and label placement; and its skin loaders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/CoreTestSupport.h"
#include "../../input/InputTestSupport.h"
#include "BitmapFrontEnd.h"
#include "IPixUIState.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixMouse.h"
#include "PixUI9SliceSprite.h"
#include "PixUIText.h"
#include "PixUITypedButton.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/KitError.h"
#include "displaykit/display/Sprite.h"

namespace {
using displaykit::MouseEvent;
using Button = PixUITypedButton<PixUIText>;
using Bmp = std::shared_ptr<displaykit::BitmapData>;

// Drives typed buttons through their state handlers, the simulated mouse and the skin loaders, and
// checks what they show and what they send. Each event a button broadcasts reaches the running
// ButtonEventState, which appends one of these records to a shared log that the tests read back.
// The event fixture empties that log and starts the state before each test. The skin tests build
// small bitmaps whose frames differ in colour, so a single pixel tells which source frame landed
// in which place.
struct Got {
    std::string name;
    Dynamic sender, data, params;
};
// One log for the whole program, created on first use. It outlives each test, so it has to be
// cleared between them.
std::vector<Got>& got() {
    static std::vector<Got> log;
    return log;
}

// Only getEvent does any work. The other overrides exist to satisfy the interface and return empty
// results.
class ButtonEventState : public PixState, public IPixUIState {
    PIX_CLASS(ButtonEventState)
public:
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) override {
        got().push_back({name, sender, data, params});
    }
    Dynamic getRequest(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) override {
        return Dynamic();
    }
    void forceFocus(bool, const Dynamic&) override {}
    std::shared_ptr<IFireTongue> get__tongue() const override { return nullptr; }
};
}  // namespace

const PixClass& ButtonEventState::staticClass() {
    static const PixClass& cls = PixClass::define<ButtonEventState>("test.ButtonEventState")
                                     .extends<PixState>()
                                     .implements<IPixUIState>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(ButtonEventState)

namespace {

// Returns "none" when there is no animation or none is current, and "null" when the current one
// has no name, so a failed comparison shows which case occurred.
std::string currentAnim(PixSprite& s) {
    return s.animation && s.animation->get_curAnim() ? s.animation->get_curAnim()->name.value_or("null")
                                                     : std::string("none");
}

// A bitmap of h stacked frames of w by fh, frame i filled with colour base + i.
Bmp stacked(int w, int fh, int n, uint32_t base = 0xFF000010) {
    auto b = std::make_shared<displaykit::BitmapData>(w, fh * n, true, 0);
    for (int i = 0; i < n; ++i) b->fillRect(displaykit::Rectangle(0, i * fh, w, fh), base + uint32_t(i));
    return b;
}

// Returns the key it was given, so a bitmap can be cached and named in one expression.
std::string cacheAsset(const std::string& key, const Bmp& b) {
    PixG::bitmap->add(b, true, key);
    PixG::bitmap->get(key)->persist = true;
    return key;
}

class UIButtonEvents : public coretest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Clears events left by an earlier test before the state that fills the log is started.
        got().clear();
        start(&ButtonEventState::staticClass());
    }
};

class UIButtonPointer : public MouseButtonTest {};

}  // namespace

TEST_F(UIButtonEvents, ToggleClickFlipsStateStylesLabelAndBroadcasts) {
    auto b = make<Button>(0, 0);
    // The final true asks for a toggle button, which has three more frames for the toggled looks.
    b->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
    ASSERT_TRUE(b->has_toggle);
    b->set_label(make<PixUIText>(0, 0, 80, std::string("A")));
    b->up_toggle_color = 0xFF00FF00;
    b->up_color = 0xFFFF0000;
    b->set_params(Dynamic::array({Dynamic("p")}));

    // Runs the handler for the named event directly, without a pointer. The click flips the toggle
    // first, so the label takes up_toggle_color rather than up_color.
    b->forceStateHandler("click_button");
    EXPECT_TRUE(b->toggled);
    EXPECT_EQ(currentAnim(*b), "normal_toggled");
    EXPECT_EQ(uint32_t(b->label->color), 0xFF00FF00u);
    ASSERT_EQ(got().size(), 1u);
    EXPECT_EQ(got()[0].name, "click_button");
    EXPECT_TRUE(got()[0].data.isNull());
    EXPECT_EQ(got()[0].params.toJson(), "[\"p\"]");
    EXPECT_TRUE(got()[0].sender.as<PixSprite>() == std::static_pointer_cast<PixSprite>(b));

    b->forceStateHandler("over_button");
    b->updateStatusAnimation();  // the per-frame update plays the new status
    EXPECT_EQ(currentAnim(*b), "highlight_toggled");

    b->forceStateHandler("click_button");
    EXPECT_FALSE(b->toggled);
    b->updateStatusAnimation();
    EXPECT_EQ(currentAnim(*b), "normal");
    EXPECT_EQ(uint32_t(b->label->color), 0xFFFF0000u);

    const std::vector<std::string> names{"down_button", "over_button", "out_button", "click_button"};
    got().clear();
    for (const auto& n : names) b->forceStateHandler(n);
    // A name the button does not know sends nothing: five calls, four log entries.
    b->forceStateHandler("nothing");
    ASSERT_EQ(got().size(), 4u);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(got()[i].name, names[i]);

    got().clear();
    b->broadcastToPixUI = false;
    // Read afresh, because the loop above also clicked the button. Switching broadcasting off must
    // silence the event but leave the toggling intact.
    const bool before = b->toggled;
    b->forceStateHandler("click_button");
    EXPECT_NE(b->toggled, before);
    EXPECT_TRUE(got().empty());
}

TEST_F(UIButtonEvents, ToggleLabelShownOnlyWhileToggledAndNullColourKeepsPrevious) {
    auto b = make<Button>(0, 0);
    b->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
    // A toggle label is refused while there is no normal label. The same call succeeds once
    // set_label has run.
    EXPECT_EQ(b->set_toggle_label(make<PixUIText>()), nullptr);  // no label yet
    EXPECT_EQ(b->toggle_label, nullptr);
    auto plain = make<PixUIText>(0, 0, 80, std::string("off"));
    auto alt = make<PixUIText>(0, 0, 80, std::string("on"));
    b->set_label(plain);
    EXPECT_EQ(b->set_toggle_label(alt), alt);

    b->forceStateHandler("click_button");
    // The two labels trade visibility by the time the update following the click has run.
    b->update(0);
    EXPECT_FALSE(plain->visible);
    EXPECT_TRUE(alt->visible);
    b->forceStateHandler("click_button");
    b->update(0);
    EXPECT_TRUE(plain->visible);
    EXPECT_FALSE(alt->visible);

    plain->set_color(0xFF123456);
    b->forceStateHandler("over_button");  // over_color is null
    EXPECT_EQ(uint32_t(plain->color), 0xFF123456u);
    // The visibility flag belongs to one state. The label hides when the over state is applied
    // again, not when the flag is set.
    b->over_visible = false;
    b->forceStateHandler("over_button");
    EXPECT_FALSE(plain->visible);
}

TEST_F(UIButtonPointer, HoverTracksMouseOverAndSkipSuspendsPointerHandling) {
    auto b = make<Button>(100, 100);
    b->set_cameras(cams);
    // The pointer sits 10 pixels right of and 5 below the button's corner, so the next step sees
    // it as over.
    stage->setMousePosition(110, 105);
    step(*b);
    EXPECT_EQ(b->status, 1);
    EXPECT_TRUE(b->get_justMousedOver());
    // The "just" state lasts for a single step: a second one with the pointer at rest ends it,
    // while the plain over state goes on.
    step(*b);
    EXPECT_TRUE(b->get_mouseIsOver());
    EXPECT_FALSE(b->get_justMousedOver());

    // Hiding the button counts as the pointer leaving it, and takes effect at once, without a
    // step.
    b->set_visible(false);
    EXPECT_TRUE(b->get_mouseIsOut());
    EXPECT_TRUE(b->get_justMousedOut());
    step(*b);  // the input's "just" states survive the update in which they are seen
    EXPECT_TRUE(b->get_justMousedOut());
    step(*b);
    EXPECT_FALSE(b->get_justMousedOut());
    EXPECT_TRUE(b->get_mouseIsOut());

    auto c = make<Button>(300, 300);
    c->set_cameras(cams);
    // With the update skipped, a pointer pressed over the button changes neither its status nor
    // its over state.
    c->set_skipButtonUpdate(true);
    stage->setMousePosition(310, 305);
    sendMouse(MouseEvent::MOUSE_DOWN);
    step(*c);
    EXPECT_EQ(c->status, 0);
    EXPECT_FALSE(c->get_mouseIsOver());
    sendMouse(MouseEvent::MOUSE_UP);
    // The skip covers pointer handling only. A handler called by name still sets the status, here
    // to 2 for down.
    c->forceStateHandler("down_button");
    EXPECT_EQ(c->status, 2);
}

TEST_F(UIButtonEvents, ResizeDefaultsAnchorAndNoRedraw) {
    auto b = make<Button>(50, 50);
    // Zero for both sizes selects the default button size of 80 by 20.
    b->resize(0, 0);
    EXPECT_EQ(b->get_width(), 80);
    EXPECT_EQ(b->get_height(), 20);
    // Anchors the bottom right corner, which lies at 50 + 80 = 130 and 50 + 20 = 70. Growing to
    // 120 by 40 therefore has to move the button up and to the left.
    b->resize_point = PixPoint::get(1, 1);
    b->resize(120, 40);
    EXPECT_EQ(b->get_width(), 120);
    EXPECT_EQ(b->x + b->get_width(), 130);
    EXPECT_EQ(b->y + b->get_height(), 70);

    auto label = make<PixUIText>(0, 0, 100, std::string("x"));
    b->set_label(label);
    b->autoResizeLabel = true;
    // The false argument leaves the skin alone, so only the label follows. It was 100 wide on a
    // button of 120, a margin of 20, and 200 - 20 gives 180.
    b->doResize(200, 60, false);
    EXPECT_EQ(b->get_width(), 120);           // skin and size untouched
    EXPECT_EQ(label->get_fieldWidth(), 180);  // margins of 20 kept
}

TEST_F(UIButtonEvents, LabelCentredOnFieldWidthAndRounded) {
    auto b = make<Button>(0, 0);
    b->resize(100, 20);
    auto label = make<PixUIText>(0, 0, 60, std::string("a much longer text than the box"));
    b->set_label(label);
    b->autoCenterLabel();
    // Centring uses the label's field width of 60 and not the longer text: (100 - 60) / 2 = 20.
    EXPECT_DOUBLE_EQ(b->_centerLabelOffset->x, 20);

    // Both offsets are cleared so that the label's x depends only on the button's x and the
    // rounding.
    b->setCenterLabelOffset(0, 0);
    b->setAllLabelOffsets(0, 0);
    struct Case {
        // The expected values match adding a half and dropping the fraction: 10.5 gives 11, 2.2
        // gives 2, and -3.7 becomes -3.2 and then -3. Negative positions thus differ from rounding
        // to the nearest whole number, which would give -4.
        double at, expect;
    } cases[] = {{10.5, 11}, {-3.7, -3}, {2.2, 2}};
    for (auto c : cases) {
        b->set_x(c.at);
        EXPECT_EQ(label->x, c.expect) << c.at;
        // An update places the label again and must arrive at the same rounded position as set_x
        // did.
        b->update(0);
        EXPECT_EQ(label->x, c.expect) << c.at;
    }
    b->round_labels = false;
    b->set_x(10.5);
    EXPECT_EQ(label->x, 10.5);

    // With the label alphas left at their defaults, the label matches the button's own alpha in
    // each of the three statuses.
    for (int s : {0, 1, 2}) {
        b->set_status(s);
        EXPECT_DOUBLE_EQ(label->alpha, b->alpha);
    }
}

TEST_F(UIButtonEvents, CopyStyleAndCopyGraphic) {
    auto a = make<Button>(0, 0);
    a->loadGraphicSlice9(std::nullopt, 90, 30);
    a->down_color = 0xFF0000FF;
    a->over_toggle_visible = false;
    a->setCenterLabelOffset(3, 4);
    a->labelOffsets[2]->set(5, 6);
    auto b = make<Button>(0, 0);
    b->copyStyle(a);
    EXPECT_EQ(b->down_color, a->down_color);
    EXPECT_FALSE(b->over_toggle_visible);
    EXPECT_EQ(b->_centerLabelOffset->x, 3);
    // The values are equal but the point objects are separate, so moving one button's label offset
    // later cannot move the other's.
    EXPECT_NE(b->_centerLabelOffset, a->_centerLabelOffset);
    EXPECT_EQ(b->labelOffsets[2]->y, 6);
    // Brings over the skin along with its 90 by 30 size and the recorded source width.
    b->copyGraphic(a);
    EXPECT_EQ(b->get_width(), 90);
    EXPECT_EQ(b->get_height(), 30);
    EXPECT_EQ(b->_src_w, a->_src_w);
}

// --- Skins.

TEST_F(UIButtonEvents, DefaultSkinKeyAndRepeatedLoadPaintsOnce) {
    auto b = make<Button>(0, 0);
    b->loadGraphicSlice9();
    ASSERT_TRUE(b->graphic);
    auto src = U::getBmp(std::string(Button::DEFAULT_BUTTON));
    ASSERT_TRUE(src);
    // The key spells out everything that shaped the strip: asset, slice, source frame size, final
    // size and frame order. The source height is divided by 3 because the asset stacks three
    // frames.
    const std::string key =
        "[pix/pix-ui/img/button.png]_slice9=[[6,6,11,11]]_src=" + std::to_string(src->get_width()) + "x" +
        std::to_string(src->get_height() / 3) + "_final=80x20_fi=[0,1,2]_all_multiframe";
    EXPECT_EQ(b->graphic->key, key);
    EXPECT_EQ(b->numFrames, 3);
    EXPECT_EQ(b->frameWidth, 80);
    EXPECT_EQ(b->frameHeight, 20);
    EXPECT_FALSE(b->_slice9_assets.has_value());  // defaults are not stored

    // The second button asks for the same skin, so it must find the finished strip under its key.
    // An unchanged counter and a shared graphic prove that nothing was painted again.
    const int painted = PixUI9SliceSprite::bitmapsCreated;
    auto c = make<Button>(0, 0);
    c->loadGraphicSlice9();
    EXPECT_EQ(PixUI9SliceSprite::bitmapsCreated, painted);
    EXPECT_EQ(c->graphic, b->graphic);
    // The cut frames were removed from the cache after the load.
    EXPECT_FALSE(PixG::bitmap->checkCache(
        "[pix/pix-ui/img/button.png]_slice9=[[6,6,11,11]]_src=" + std::to_string(src->get_width()) + "x" +
        std::to_string(src->get_height() / 3) + "_all_multiframe{x:0y:0w:" +
        std::to_string(src->get_width()) + "h:" + std::to_string(src->get_height() / 3) + "}"));
}

TEST_F(UIButtonEvents, FrameIndicesAreCompletedAndClamped) {
    const std::string a = cacheAsset("test/btn/s0", stacked(8, 8, 1, 0xFF000000));
    const std::string b1 = cacheAsset("test/btn/s1", stacked(8, 8, 1, 0xFF000001));
    const std::string c = cacheAsset("test/btn/s2", stacked(8, 8, 1, 0xFF000002));
    struct Case {
        // A short list is filled up, here with 0 and 1 after the given 2. Values outside 0 to 5,
        // the range of the six button frames, are pulled to the nearest end: 7 becomes 5 and -1
        // becomes 0.
        std::vector<int> given, expect;
    } cases[] = {{{2}, {2, 0, 1}}, {{7, -1, 1}, {5, 0, 1}}};
    for (const auto& k : cases) {
        auto btn = make<Button>(0, 0);
        btn->loadGraphicSlice9(std::vector<std::string>{a, b1, c}, 8, 8, std::nullopt, 0, -1, false, 0, 0,
                               k.given);
        ASSERT_TRUE(btn->_frame_indeces);
        EXPECT_EQ(*btn->_frame_indeces, k.expect);
    }
    auto btn = make<Button>(0, 0);
    btn->loadGraphicSlice9(std::vector<std::string>{a, b1, c}, 8, 8, std::nullopt, 0, -1, false, 0, 0,
                           std::vector<int>{2});
    auto strip = btn->graphic->bitmap;
    // Three frames of 8 rows each make 24. Rows 1, 9 and 17 below are the second row of each frame
    // in turn.
    ASSERT_EQ(strip->get_height(), 24);
    EXPECT_EQ(strip->getPixel32(1, 1), 0xFF000002u);   // up from slot 2
    EXPECT_EQ(strip->getPixel32(1, 9), 0xFF000000u);   // over from slot 0
    EXPECT_EQ(strip->getPixel32(1, 17), 0xFF000001u);  // down from slot 1

    auto four = make<Button>(0, 0);
    // A fourth asset turns the button into a toggle button and supplies all three toggled frames.
    // It is the first asset again here, so frames 3 to 5 carry that one's colour.
    four->loadGraphicSlice9(std::vector<std::string>{a, b1, c, a}, 8, 8);
    EXPECT_TRUE(four->has_toggle);
    auto s4 = four->graphic->bitmap;
    ASSERT_EQ(s4->get_height(), 48);
    for (int f = 3; f < 6; ++f) EXPECT_EQ(s4->getPixel32(1, f * 8 + 1), 0xFF000000u) << f;
}

TEST_F(UIButtonEvents, SingleAssetCasesAndBlankSkin) {
    const std::string stack = cacheAsset("test/btn/stack", stacked(10, 5, 3));
    auto b = make<Button>(0, 0);
    // One asset without a source size could be a stack or a single frame, so the loader has to
    // refuse it.
    try {
        b->loadGraphicSlice9(std::vector<std::string>{stack}, 10, 5);
        FAIL() << "no error";
    } catch (const displaykit::KitError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Ambiguous situation! If you only provide one asset, you MUST provide src_w and src_h. "
                  "Otherwise I can't tell if it's a stacked set of frames or a single frame.");
    }

    // Cut without slices: frames of the requested size.
    b->loadGraphicSlice9(std::vector<std::string>{stack}, 10, 5, std::nullopt, 0, -1, false, 10, 5);
    EXPECT_EQ(b->numFrames, 3);
    // Row 11 falls in the third frame, which covers rows 10 to 14, and that frame was filled with
    // 0x10 + 2 = 0x12.
    EXPECT_EQ(b->graphic->bitmap->getPixel32(1, 11), 0xFF000012u);

    const std::string single = cacheAsset("test/btn/single", stacked(30, 12, 1));
    auto s = make<Button>(0, 0);
    // The source size covers the whole 30 by 12 image while the button asks for 15 by 12. The
    // sheet keeps its full size and only the frame size follows the request.
    s->loadGraphicSlice9(std::vector<std::string>{single}, 15, 12, std::nullopt, 0, -1, false, 30, 12);
    EXPECT_EQ(s->graphic->bitmap->get_width(), 30);
    EXPECT_EQ(s->graphic->bitmap->get_height(), 12);
    EXPECT_EQ(s->frameWidth, 15);
    EXPECT_EQ(s->frameHeight, 12);

    // A named asset that gives no image is reported with its name; the skin stays.
    auto before = s->graphic;
    try {
        s->loadGraphicSlice9(std::vector<std::string>{"test/btn/missing", single, single}, 15, 12);
        FAIL() << "no error";
    } catch (const displaykit::KitError& e) {
        EXPECT_NE(std::string(e.what()).find("test/btn/missing"), std::string::npos);
    }
    EXPECT_EQ(s->graphic, before);

    auto blank = make<Button>(0, 0);
    blank->loadGraphicSlice9(std::vector<std::string>{"", ""}, 40, 10);
    EXPECT_TRUE(blank->_no_graphic);
    // A blank skin still has its three frames. They are fully transparent, so the button works as
    // usual while showing nothing but its label.
    EXPECT_EQ(blank->numFrames, 3);
    EXPECT_EQ(blank->graphic->bitmap->getPixel32(5, 5), 0u);
    blank->resize(60, 16);
    EXPECT_EQ(blank->get_width(), 60);
    // At 16 rows to a frame, row 20 lies in the second one, so this checks a frame beyond the
    // first after the resize.
    EXPECT_EQ(blank->graphic->bitmap->getPixel32(5, 20), 0u);
    blank->_slice9_assets.reset();  // the blank-strip path of a resize
    blank->resize(50, 12);
    EXPECT_EQ(blank->get_width(), 50);
    // With frames of 12 rows, row 25 belongs to the third.
    EXPECT_EQ(blank->graphic->bitmap->getPixel32(5, 25), 0u);
}

TEST_F(UIButtonEvents, GrabAssembleCombineAndMultiple) {
    auto b = make<Button>(0, 0);
    auto four = stacked(4, 3, 4);
    // Which source frame each of the six button states reads from a sheet of only four. States 0
    // to 3 take their own frame, state 4 takes frame 3 and state 5 takes frame 2.
    const uint32_t expectFrame[] = {0, 1, 2, 3, 3, 2};
    for (int state = 0; state < 6; ++state) {
        auto f = b->grabButtonFrame(four, state, true, 0, 3);
        EXPECT_EQ(f->getPixel32(0, 0), 0xFF000010u + expectFrame[state]) << state;
    }
    auto big = stacked(80, 20, 3);
    b->grabButtonFrame(big, 2, false, 0, 0, std::string("k"));
    // The cached frame's key records the region that was cut: state 2 starts at 2 * 20 = 40. The
    // zero sizes passed in were replaced by 80 by 20.
    EXPECT_TRUE(PixG::bitmap->checkCache("k{x:0y:40w:80h:20}"));
    ASSERT_TRUE(b->_assetsToCleanup);
    // The grab has already listed this key for cleanup, so adding it again must not create a
    // second entry.
    b->addToCleanup("k{x:0y:40w:80h:20}");
    EXPECT_EQ(b->_assetsToCleanup->size(), 1u);
    // Removes the listed frames from the bitmap cache.
    b->cleanup();
    EXPECT_FALSE(PixG::bitmap->checkCache("k{x:0y:40w:80h:20}"));

    auto up = stacked(5, 5, 1, 0xFF000001), down = stacked(5, 5, 1, 0xFF000003);
    // Without an over image the down image is left out as well, so only the 5 rows of the up image
    // remain.
    EXPECT_EQ(b->assembleButtonFrames(up, nullptr, down)->get_height(), 5);
    auto two = b->assembleButtonFrames(up, down, nullptr);
    EXPECT_EQ(two->get_height(), 10);
    auto combined = b->combineToggleBitmaps(two, up);
    EXPECT_EQ(combined->get_height(), 15);
    // The toggle bitmap is stacked beneath the 10 rows of the normal one, so row 12 shows its
    // colour.
    EXPECT_EQ(combined->getPixel32(0, 12), 0xFF000001u);

    const std::string a = cacheAsset("test/btn/ma", stacked(6, 4, 1, 0xFF0000A0));
    const std::string c = cacheAsset("test/btn/mc", stacked(6, 4, 1, 0xFF0000C0));
    auto m = make<Button>(0, 0);
    // The missing middle entry falls back to the first asset, which is why the key names that
    // asset twice and row 5, in the second frame, has its colour.
    m->loadGraphicsMultiple({a, std::nullopt, c});
    EXPECT_EQ(m->graphic->key, a + "," + a + "," + c);
    EXPECT_EQ(m->numFrames, 3);
    EXPECT_EQ(m->graphic->bitmap->getPixel32(0, 5), 0xFF0000A0u);
    EXPECT_EQ(m->graphic->bitmap->getPixel32(0, 9), 0xFF0000C0u);

    auto t = make<Button>(0, 0);
    // Four entries make a toggle button with six frames. The last frame starts at row 4 * 5 = 20
    // and shows the fourth asset.
    t->loadGraphicsMultiple({a, a, a, c});
    EXPECT_TRUE(t->has_toggle);
    EXPECT_EQ(t->numFrames, 6);
    EXPECT_EQ(t->graphic->bitmap->getPixel32(0, 4 * 5 + 1), 0xFF0000C0u);

    auto none = make<Button>(0, 0);
    auto before = none->graphic;
    // Seven entries are more than the six button frames, and the call leaves the graphic as it
    // was.
    none->loadGraphicsMultiple(std::vector<std::optional<std::string>>(7, a));
    EXPECT_EQ(none->graphic, before);
}
