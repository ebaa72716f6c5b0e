// Effect sprites: the target's frame copied and passed through the active
// members of the chain in order, the summed offsets moving the drawn picture
// (read back from a blit camera), the bitmap kept or replaced as sizes change,
// disabled chains, targets without pixels or frames, the shared chain list and
// destruction.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PixEffectSprite.h"
#include "PixWaveEffect.h"
#include "SpriteEffectTestSupport.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

using namespace spritefxtest;

namespace {

// An effect that counts its calls, optionally grows the bitmap by `grow`
// pixels on every side, and reports a fixed offset.
class CountingEffect : public PixReflectable, public IPixEffect {
public:
    bool active = true;
    // May be null, which the sprite has to accept as no offset.
    std::shared_ptr<PixPoint> offset;
    int grow = 0;
    int updates = 0;
    int applies = 0;
    int destroys = 0;
    // Not owned: it points to a vector in the test, shared by several effects so that the entries
    // show their order.
    std::vector<std::string>* log = nullptr;
    std::string name;

    static std::shared_ptr<CountingEffect> with(double ox, double oy, int grow = 0) {
        auto e = std::make_shared<CountingEffect>();
        e->offset = PixPoint::get(ox, oy);
        e->grow = grow;
        return e;
    }
    void update(double) override { updates++; }
    // With grow at 0 the same bitmap is handed on. Otherwise a new transparent one is returned
    // with the picture in its middle: a width of 10 and a grow of 2 give 14, with the picture
    // starting at (2, 2). An offset of -grow then keeps the picture where it was on screen.
    BitmapPtr apply(BitmapPtr bitmap) override {
        applies++;
        if (log) log->push_back(name + " " + std::to_string(bitmap->get_width()));
        if (grow == 0) return bitmap;
        auto bigger = std::make_shared<displaykit::BitmapData>(bitmap->get_width() + 2 * grow,
                                                               bitmap->get_height() + 2 * grow, true, 0);
        bigger->copyPixels(*bitmap, bitmap->get_rect(), displaykit::Point(grow, grow));
        return bigger;
    }
    void destroy() override { destroys++; }
    bool get_active() const override { return active; }
    std::shared_ptr<PixPoint> get_offset() const override { return offset; }
};

using EffectList = PixEffectSprite::EffectList;

// Null entries are allowed, and some tests put them in to check that the sprite skips them.
std::shared_ptr<EffectList> chain(std::initializer_list<PixEffectSprite::EffectPtr> effects) {
    return std::make_shared<EffectList>(effects);
}

class PixEffectSpriteTest : public SpriteEffectTest {
protected:
    // The position is set after construction, so the sprite's place doesn't depend on the
    // target's; one test has the target at (300, 300) and the sprite at (20, 10). Null effects may
    // be passed and become an empty chain.
    std::shared_ptr<PixEffectSprite> effectSprite(const std::shared_ptr<PixSprite>& target,
                                                  std::shared_ptr<EffectList> effects, double x = 0,
                                                  double y = 0) {
        auto s = make<PixEffectSprite>(target, std::move(effects));
        s->setPosition(x, y);
        s->set_cameras(cameras);
        s->pixelPerfectPosition = false;
        return s;
    }
};

}  // namespace

TEST_F(PixEffectSpriteTest, TheChainWorksOnACopyOfTheTargetsFrameInOrder) {
    auto target = animated(4);
    // A frame other than the first, so that a copy of frame 0 would fail the colour check.
    target->animation->set_frameIndex(1);
    std::vector<std::string> log;
    auto grow = CountingEffect::with(-2, -2, 2);
    auto keep = CountingEffect::with(0, 0);
    grow->log = keep->log = &log;
    grow->name = "grow";
    keep->name = "keep";
    auto s = effectSprite(target, chain({grow, keep}), 100, 50);
    EXPECT_EQ(s->x, 100);
    EXPECT_EQ(s->target, target);
    EXPECT_TRUE(s->effectsEnabled);
    EXPECT_TRUE(s->updateTargetAnimation);

    s->draw();
    // The widths show the hand-over: grow receives the 10 pixel frame, and keep receives grow's 14
    // pixel result.
    EXPECT_EQ(log, (std::vector<std::string>{"grow 10", "keep 14"}));
    auto pixels = s->get_pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->get_width(), 14);
    EXPECT_EQ(pixels->getPixel32(2, 2), frameColor(1));
    EXPECT_EQ(pixels->getPixel32(0, 0), 0u);
    EXPECT_NE(pixels, target->framePixels) << "the target's own pixels are untouched";
    // The rectangle has to follow the chain's output, not the target's 10 pixel frame.
    EXPECT_EQ(s->_flashRect->width, 14);
    EXPECT_EQ(s->_flashRect->height, 14);
    EXPECT_EQ(s->_effectOffset->x, -2);
    auto screen = s->getScreenPosition();
    // The offset is added to the position, 100 - 2 and 50 - 2. The camera's scroll then comes off
    // that sum: 98 - 10 = 88.
    EXPECT_EQ(screen->x, 98);
    EXPECT_EQ(screen->y, 48);
    camera->scroll->set(10, 0);
    EXPECT_EQ(s->getScreenPosition()->x, 88);
}

TEST_F(PixEffectSpriteTest, ActiveMembersOffsetsMoveTheDrawnPicture) {
    setTile(false);
    useNewCamera();
    auto target = plain(300, 300, 4, 4, 0xFFFF0000);
    auto left = CountingEffect::with(-5, 0);
    auto up = CountingEffect::with(0, -3);
    // The large offset would throw the picture far off if an inactive member were counted in the
    // sum.
    auto off = CountingEffect::with(-100, -100);
    off->active = false;
    auto still = CountingEffect::with(0, 0);
    still->offset = nullptr;
    auto s = effectSprite(target, chain({left, nullptr, off, up, still}), 20, 10);

    s->update(0.1);
    EXPECT_EQ(left->updates, 1);
    EXPECT_EQ(up->updates, 1);
    EXPECT_EQ(still->updates, 1);
    EXPECT_EQ(off->updates, 0) << "inactive members are not updated";

    // Clears what earlier drawing left, so the pixels read below come from this draw alone.
    camera->buffer->fillRect(camera->buffer->get_rect(), 0);
    s->draw();
    EXPECT_EQ(off->applies, 0) << "nor applied";
    EXPECT_EQ(still->applies, 1);
    EXPECT_EQ(s->_effectOffset->x, -5);
    EXPECT_EQ(s->_effectOffset->y, -3);
    // The offsets add up to (-5, -3), which moves the 4 by 4 picture from (20, 10) to (15, 7). It
    // covers x 15 to 18 and y 7 to 10, so (18, 10) is its last pixel and x = 19 is already
    // outside.
    EXPECT_EQ(camera->buffer->getPixel32(15, 7), 0xFFFF0000u);
    EXPECT_EQ(camera->buffer->getPixel32(18, 10), 0xFFFF0000u);
    EXPECT_EQ(camera->buffer->getPixel32(19, 10), 0u);
    EXPECT_EQ(camera->buffer->getPixel32(20, 10), 0u) << "not at the sprite's own position";
}

TEST_F(PixEffectSpriteTest, ADisabledChainShowsTheFrameUnchangedAtTheOwnPosition) {
    auto target = plain(0, 0, 6, 6, 0xFF00FF00);
    auto shift = CountingEffect::with(-4, -4, 4);
    auto s = effectSprite(target, chain({shift}), 30, 40);
    // Drawn once with the chain on, so that there is an offset and a 14 pixel bitmap to go back
    // from.
    s->draw();
    EXPECT_EQ(s->_effectOffset->x, -4);

    s->effectsEnabled = false;
    s->update(0.1);
    s->draw();
    EXPECT_EQ(shift->updates, 0);
    // The one call is from the first draw; the disabled draw added none.
    EXPECT_EQ(shift->applies, 1);
    EXPECT_EQ(s->_effectOffset->x, 0);
    EXPECT_EQ(s->_effectOffset->y, 0);
    // The grown bitmap is replaced by a plain copy of the frame, and the offset is zeroed with it.
    // Keeping -4 would shift a picture that no longer has the border.
    EXPECT_EQ(s->get_pixels()->get_width(), 6);
    EXPECT_EQ(s->get_pixels()->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(s->getScreenPosition()->x, 30);
}

TEST_F(PixEffectSpriteTest, TheBitmapIsRedrawnInPlaceWhileTheFrameSizeStays) {
    setTile(false);
    useNewCamera();
    auto target = plain(0, 0, 8, 8, 0xFFFF0000);
    auto s = effectSprite(target, nullptr, 50, 50);
    // Null becomes an empty list, so members can be added later without a check.
    ASSERT_NE(s->effects, nullptr);
    EXPECT_TRUE(s->effects->empty());
    s->draw();
    auto first = s->get_pixels();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixel32(3, 3), 0xFFFF0000u);

    // Same size, new picture (half transparent, so a redraw that blended
    // instead of clearing would show the old red through it).
    target->makeGraphic(8, 8, 0x800000FF, true);
    s->draw();
    EXPECT_EQ(s->get_pixels(), first) << "kept";
    EXPECT_EQ(first->getPixel32(3, 3), 0x800000FFu);
    camera->buffer->fillRect(camera->buffer->get_rect(), 0);
    s->draw();
    // The pixel lies inside the sprite's square from 50 to 57. Only the blue byte is compared,
    // which leaves out the alpha of the half transparent picture; the old red one would give 0
    // here.
    EXPECT_EQ(camera->buffer->getPixel32(52, 52) & 0xFF, 0xFFu) << "the new picture is what is drawn";

    target->makeGraphic(6, 5, 0xFF00FF00, true);
    s->draw();
    auto second = s->get_pixels();
    EXPECT_NE(second, first) << "replaced by a copy of the new frame";
    EXPECT_EQ(second->get_width(), 6);
    EXPECT_EQ(second->get_height(), 5);
    // A change of size disposes the old bitmap, so a pointer taken from get_pixels must not be
    // used across such a draw.
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(second->getPixel32(5, 4), 0xFF00FF00u);
}

TEST_F(PixEffectSpriteTest, ATargetWithoutFramePixelsSkipsTheChainAndKeepsTheOffset) {
    auto target = plain(0, 0, 6, 6);
    auto shift = CountingEffect::with(-1, -2, 1);
    auto s = effectSprite(target, chain({shift}));
    s->draw();
    ASSERT_EQ(shift->applies, 1);
    auto before = s->get_pixels();

    target->framePixels = nullptr;
    // With dirty cleared, the draw has no request to rebuild the frame pixels that were just taken
    // away.
    target->dirty = false;
    s->draw();
    EXPECT_EQ(shift->applies, 1);
    EXPECT_EQ(s->get_pixels(), before) << "drawn with the graphic it had";
    // The kept bitmap is still the one the effect shifted, so its offset has to stay with it or
    // the picture would jump.
    EXPECT_EQ(s->_effectOffset->x, -1);
    EXPECT_EQ(s->_effectOffset->y, -2);
}

TEST_F(PixEffectSpriteTest, UpdateAdvancesOnlyAnAnimatedTargetsAnimation) {
    auto runner = animated(4);
    runner->animation->play("run");
    runner->velocity->set(100, 0);
    auto s = effectSprite(runner, nullptr);
    s->update(0.25);
    EXPECT_EQ(runner->animation->frameIndex, 2);
    // Had the target's whole update run, x would be 25 after a quarter second at 100.
    EXPECT_EQ(runner->x, 0) << "the target's motion is its own update's";

    s->updateTargetAnimation = false;
    s->update(0.25);
    EXPECT_EQ(runner->animation->frameIndex, 2);

    auto single = animated(1);
    single->animation->play("run");
    auto t = effectSprite(single, nullptr);
    t->update(0.05);
    // An animation that had been advanced would show elapsed time on this timer.
    EXPECT_EQ(single->animation->get_curAnim()->_frameTimer, 0) << "one frame: not advanced";

    // The effect sprite's own motion still runs.
    s->velocity->set(10, 0);
    s->update(0.5);
    // 10 pixels a second for half a second; the earlier updates ran with no velocity.
    EXPECT_EQ(s->x, 5);
}

TEST_F(PixEffectSpriteTest, TheListHandedInIsTheChain) {
    auto target = plain(0, 0, 4, 4);
    auto list = std::make_shared<EffectList>();
    auto s = effectSprite(target, list);
    EXPECT_EQ(s->effects, list);
    auto late = CountingEffect::with(-7, 0, 7);
    // Added after construction: the sprite shares the caller's list instead of copying it, so the
    // member takes part from the next update and draw.
    list->push_back(late);
    s->update(0);
    s->draw();
    EXPECT_EQ(late->updates, 1);
    EXPECT_EQ(late->applies, 1);
    EXPECT_EQ(s->_effectOffset->x, -7);
}

TEST_F(PixEffectSpriteTest, AWaveMemberKeepsThePictureInPlace) {
    auto target = plain(0, 0, 50, 20);
    auto wave = make<PixWaveEffect>(PixWaveMode::ALL, 10);
    auto s = effectSprite(target, chain({wave}), 100, 100);
    s->draw();
    // A strength of 10 widens the bitmap by 10 on both sides, 50 + 20 = 70, and leaves the height
    // alone. The offset of -10 puts the sprite at 90, so the middle of the picture is still at
    // 100.
    EXPECT_EQ(s->get_pixels()->get_width(), 70);
    EXPECT_EQ(s->get_pixels()->get_height(), 20);
    EXPECT_EQ(s->getScreenPosition()->x, 90);
    EXPECT_FALSE(target->framePixels->disposed()) << "the chain works on a copy";
    s->update(1.0 / 120);
    // The wave's time runs at three times the elapsed time: 3 / 120 = 0.025.
    EXPECT_DOUBLE_EQ(wave->_time, 0.025);
}

TEST_F(PixEffectSpriteTest, DestroyDestroysTheEffectsAndLeavesTheTargetUsable) {
    auto target = animated(4);
    auto a = CountingEffect::with(0, 0);
    auto b = CountingEffect::with(0, 0);
    auto list = chain({a, nullptr, b});
    auto s = effectSprite(target, list);
    s->draw();
    // Held here because the sprite is about to be destroyed; the point must have gone back to its
    // pool.
    auto offset = s->_effectOffset;
    s->destroy();
    EXPECT_EQ(a->destroys, 1);
    EXPECT_EQ(b->destroys, 1);
    // The caller's own list is emptied too, since it is the same object, so a chain can't be
    // reused after its sprite is destroyed.
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(s->effects, nullptr);
    EXPECT_EQ(s->target, nullptr);
    EXPECT_TRUE(offset->_inPool);
    ASSERT_NE(target->frames, nullptr);
    // Moving to another frame and forcing a redraw proves that the target still has working
    // frames, not just a leftover picture.
    target->animation->set_frameIndex(3);
    target->drawFrame(true);
    EXPECT_EQ(target->framePixels->getPixel32(0, 0), frameColor(3));
}
