// Field tweens on reflectable objects and records, and number tweens.
#include <gtest/gtest.h>

#include <cmath>

#include "NumTween.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixPoint.h"
#include "TweenTestSupport.h"
#include "VarTween.h"

namespace {
// A target with a field written through a counting setter, a nested point, a
// NaN field and a text field.
class TweenTarget : public PixReflectable {
    PIX_CLASS(TweenTarget)
public:
    double x = 0;
    int xWrites = 0;
    double notANumber = NAN;
    std::string label = "text";
    std::shared_ptr<PixPoint> scale = make<PixPoint>(1, 1);

    // Counts its calls, so a tween's write can be told from a plain assignment to x, which leaves
    // xWrites alone.
    double set_x(double value) {
        xWrites++;
        return x = value;
    }
};
}  // namespace

const PixClass& TweenTarget::staticClass() {
    // The static reference makes the definition run once, at the first call. Names need not match
    // the members: "bar" reaches the NaN field, and "x" carries its setter so that tween writes
    // are counted.
    static const PixClass& cls = PixClass::define<TweenTarget>("tests.TweenTarget")
                                     .field("x", &TweenTarget::x, &TweenTarget::set_x)
                                     .field("bar", &TweenTarget::notANumber)
                                     .field("label", &TweenTarget::label)
                                     .field("scale", &TweenTarget::scale)
                                     .build();
    return cls;
}

namespace {
// Gives the message of a PixError thrown by the call, or an empty string when nothing is thrown;
// another kind of exception passes through.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const PixError& e) {
        return e.message();
    }
    return "";
}
}  // namespace

TEST_F(TweenTest, FieldTweenWritesThroughTheSetterEveryUpdate) {
    auto target = make<TweenTarget>();
    auto t = PixTween::tween(target, Dynamic::record({{"x", 100}}), 1);
    std::vector<double> xs;
    for (int i = 0; i < 4; i++) {
        manager->update(0.25);
        xs.push_back(target->x);
    }
    EXPECT_EQ(xs, (std::vector<double>{25, 50, 75, 100}));
    EXPECT_EQ(target->xWrites, 4);
    EXPECT_EQ(t->executions, 1) << "the fourth update also completes it";
    EXPECT_EQ(countIn(t), 0);
}

TEST_F(TweenTest, DottedPathsAndRecordTargets) {
    auto target = make<TweenTarget>();
    PixTween::tween(target, Dynamic::record({{"scale.x", 3}, {"x", 10}}), 1);
    Dynamic record = Dynamic::record({{"a", Dynamic::record({{"b", 4}})}, {"c", 1}});
    PixTween::tween(record, Dynamic::record({{"a.b", 8}, {"c", nullptr}}), 2);
    // Half of the record tween's duration of 2 has passed, so a.b is 4 + 4 * 0.5 = 6 and c is 1 -
    // 1 * 0.5 = 0.5, while the target's tween, with duration 1, has ended.
    manager->update(1);
    EXPECT_EQ(target->scale->x, 3);
    EXPECT_EQ(target->scale->y, 1);
    EXPECT_EQ(target->x, 10);
    EXPECT_EQ(record.get("a").get("b").asFloat(), 6);
    EXPECT_EQ(record.get("c").asFloat(), 0.5) << "a null end value counts as 0";
}

TEST_F(TweenTest, FieldErrorsComeAtTheFirstUpdatePastTheDelay) {
    auto target = make<TweenTarget>();
    const std::pair<Dynamic, std::string> cases[] = {
        {Dynamic::record({{"foo", 1}}), "The object does not have the property \"foo\""},
        {Dynamic::record({{"a.b", 1}}), "The object does not have the property \"a\" in \"a.b\""},
        {Dynamic::record({{"x.y", 1}}), "The object does not have the property \"x\" in \"x.y\""},
        {Dynamic::record({{"bar", 1}}), "The property \"bar\" is not numeric."},
        {Dynamic::record({{"label", 1}}), "The property \"label\" is not numeric."},
        {Dynamic(5), "Unsupported properties container - use an object containing key/value pairs."},
        {Dynamic(), "Unsupported properties container - use an object containing key/value pairs."},
    };
    for (const auto& [values, message] : cases) {
        auto t = PixTween::tween(target, values, 1, TweenOptions().startDelay(0.5));
        // Using up the delay exactly still reads no field; the next 0.1 is the first time past it,
        // and there the names are resolved.
        EXPECT_EQ(errorOf([&] { manager->update(0.5); }), "") << "not while the delay lasts";
        EXPECT_EQ(errorOf([&] { manager->update(0.1); }), message);
        // The failed tween must leave the manager, or it could throw again in the updates of the
        // next case.
        manager->remove(t);
    }
    // A failure leaves nothing half-read behind.
    auto t = PixTween::tween(target, Dynamic::record({{"x", 5}, {"foo", 1}}), 1);
    // A valid x stands beside the unknown foo, yet its info is not kept and its setter is not
    // called.
    EXPECT_NE(errorOf([&] { manager->update(0.5); }), "");
    EXPECT_TRUE(t->_propertyInfos->empty());
    EXPECT_EQ(target->xWrites, 0);
}

TEST_F(TweenTest, DelayedFieldTweenReadsItsStartWhenTheDelayIsOver) {
    auto target = make<TweenTarget>();
    PixTween::tween(target, Dynamic::record({{"x", 100}}), 1, TweenOptions().startDelay(1));
    manager->update(0.5);
    target->x = 20;
    manager->update(0.5);
    EXPECT_EQ(target->xWrites, 0) << "untouched during the first two updates";
    // Time is now 1.5, half way into the run after the delay. The start is the 20 assigned during
    // the delay, not the 0 at creation, which gives 20 + 80 * 0.5 = 60.
    manager->update(0.5);
    EXPECT_EQ(target->xWrites, 1);
    EXPECT_EQ(target->x, 20 + 80 * 0.5);
}

TEST_F(TweenTest, LoopingFieldTweenReusesItsFirstStart) {
    auto target = make<TweenTarget>();
    target->x = 10;
    PixTween::tween(target, Dynamic::record({{"x", 20}}), 1, TweenOptions().type(PixTween::LOOPING));
    manager->update(1);
    EXPECT_EQ(target->x, 20);
    target->x = 50;
    // Half way through the second loop the value is 10 + 10 * 0.5 = 15. Reading the start again
    // would give 50 - 30 * 0.5 = 35.
    manager->update(0.5);
    EXPECT_EQ(target->x, 15);
}

TEST_F(TweenTest, CancelFromOnUpdateKeepsThePreviousWrite) {
    auto target = make<TweenTarget>();
    int updates = 0;
    PixTween::tween(target, Dynamic::record({{"x", 100}}), 1,
                    TweenOptions().onUpdate([&](std::shared_ptr<PixTween> t) {
                        // The callback runs before the field is written, so cancelling at the
                        // second update leaves 25 in place instead of 50.
                        if (++updates == 2) t->cancel();
                    }));
    manager->update(0.25);
    manager->update(0.25);
    EXPECT_EQ(target->x, 25);
    EXPECT_TRUE(manager->_tweens.empty());
}

TEST_F(TweenTest, ZeroDurationFieldTweenWritesItsEnd) {
    auto target = make<TweenTarget>();
    auto a = PixTween::tween(target, Dynamic::record({{"x", 7}}), 0);
    auto b = PixTween::tween(target, Dynamic::record({{"scale.y", 9}}), 1);
    a->then(b);
    manager->update(0.1);
    EXPECT_EQ(target->x, 7);
    manager->update(1);
    EXPECT_EQ(target->scale->y, 9) << "the chain goes on after it";
}

TEST_F(TweenTest, NumberTweens) {
    std::vector<double> values;
    // At time 1 of 2, quadIn turns 0.5 into 0.25, and BACKWARD runs from 20 down by that share: 20
    // - 10 * 0.25 = 17.5.
    PixTween::num(10, 20, 2, TweenOptions().type(PixTween::BACKWARD).ease(PixEase::quadIn),
                  [&](double v) { values.push_back(v); });
    manager->update(1);
    manager->update(1);
    EXPECT_EQ(values, (std::vector<double>{20 - 10 * 0.25, 10}));

    values.clear();
    auto delayed =
        PixTween::num(3, 4, 1, TweenOptions().startDelay(1), [&](double v) { values.push_back(v); });
    // Both updates fall inside the delay of 1, at 0.5 and 0.75, yet the callback is called with
    // the start value.
    manager->update(0.5);
    manager->update(0.25);
    EXPECT_EQ(values, (std::vector<double>{3, 3}));
    EXPECT_EQ(delayed->value, 3);
    delayed->destroy();
    EXPECT_FALSE(delayed->_tweenFunction);
}
