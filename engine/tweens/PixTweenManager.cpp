/*
 * Keeps the list of live tweens, advances the active ones at each update and completes those that
 * have finished. A creator makes a tween tied to this manager, sets it up and adds it to the list;
 * update then runs it until its finished flag is set, and finish decides whether it leaves or runs
 * again. Callbacks may add or remove tweens at any moment, so the walks go by index and hold their
 * own pointer to the current tween. The order of the list is not kept.
 */
#include "PixTweenManager.h"

#include "AngleTween.h"
#include "CircularMotion.h"
#include "ColorTween.h"
#include "CubicMotion.h"
#include "LinearMotion.h"
#include "LinearPath.h"
#include "NumTween.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMath.h"
#include "PixPoint.h"
#include "QuadMotion.h"
#include "QuadPath.h"
#include "SignalFrontEnd.h"
#include "VarTween.h"

const PixClass& PixTweenManager::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixTweenManager>("pix.tweens.PixTweenManager").extends<PixBasic>().build();
    return cls;
}
PIX_REGISTER_CLASS(PixTweenManager)

void PixTweenManager::init() {
    _tweens.clear();
    set_visible(false);
    // Without signals the listener is not hooked up, and the manager still works. destroy has to
    // remove the same listener, so clearListener must give an equal callback at both calls.
    if (PixG::signals) PixG::signals->preStateSwitch.add(clearListener());
}

PixTweenManager::TweenPtr PixTweenManager::addTween(const TweenPtr& tween, bool start) {
    // Null is turned away here because update, completeAll and forEach do not test for it.
    if (!tween) return nullptr;
    _tweens.push_back(tween);
    if (start) tween->start();
    return tween;
}

// Makes the tween inactive, and destroys it if asked, even when it is not in the list. No onEnd is
// called, so chained tweens are not started; PixTween::cancel does that before coming here.
PixTweenManager::TweenPtr PixTweenManager::remove(const TweenPtr& tween, bool destroy) {
    if (!tween) return nullptr;
    // The argument may refer to a slot of _tweens itself, which the swap below overwrites, so a
    // copy is held.
    TweenPtr keep = tween;
    keep->set_active(false);
    if (destroy) keep->destroy();
    for (size_t i = 0; i < _tweens.size(); i++) {
        if (_tweens[i] == keep) {
            // The last tween fills the gap, which avoids shifting the rest: taking B from [A, B,
            // C, D] leaves [A, D, C].
            _tweens[i] = _tweens.back();
            _tweens.pop_back();
            break;
        }
    }
    return keep;
}

// Drops the tweens without onComplete or onEnd, so nothing chained to them starts. Code that still
// holds one is left with an inactive, destroyed tween.
void PixTweenManager::clear() {
    // Destroying may run code that changes the list: walk it by index.
    for (size_t i = 0; i < _tweens.size(); i++) {
        TweenPtr tween = _tweens[i];
        if (!tween) continue;
        tween->set_active(false);
        tween->destroy();
    }
    _tweens.clear();
}

// Pushes the clock past delay and duration, so values jump to their end at once. Looping and
// ping-pong tweens are left out, as they have no final end. The tweens stay active with finished
// set, so onComplete and removal come with the next update.
void PixTweenManager::completeAll() {
    for (size_t i = 0; i < _tweens.size(); i++) {
        TweenPtr tween = _tweens[i];
        if ((tween->type & (PixTween::LOOPING | PixTween::PINGPONG)) == 0 && tween->active)
            tween->update(PixMath::MAX_VALUE_FLOAT);
    }
}

void PixTweenManager::forEach(const std::function<void(const TweenPtr&)>& function) {
    for (size_t i = 0; i < _tweens.size(); i++) {
        TweenPtr tween = _tweens[i];
        function(tween);
    }
}

// The size is read again at each step, so a tween added by a callback is reached in the same pass.
// finishedTweens shares ownership, so a tween stays valid even if an earlier one's onComplete
// removes it.
void PixTweenManager::update(double elapsed) {
    if (_tweens.empty()) return;
    // Created at the first finished tween only: a pass normally allocates nothing.
    std::unique_ptr<std::vector<TweenPtr>> finishedTweens;
    for (size_t i = 0; i < _tweens.size(); i++) {
        TweenPtr tween = _tweens[i];
        if (!tween->active) continue;
        tween->update(elapsed);
        if (tween->finished) {
            if (!finishedTweens) finishedTweens = std::make_unique<std::vector<TweenPtr>>();
            finishedTweens->push_back(tween);
        }
    }
    // Completion changes the list (one-shot removal, chained tweens, callbacks),
    // so it comes after the whole pass.
    if (finishedTweens)
        for (const TweenPtr& tween : *finishedTweens) tween->finish();
}

void PixTweenManager::destroy() {
    PixBasic::destroy();
    if (PixG::signals) PixG::signals->preStateSwitch.remove(clearListener());
}

// The creators share this pattern. Passing this manager matters: with null, init would fall back
// to the global one, and a later cancel would look in the wrong list. The false asks add for no
// start of its own.
std::shared_ptr<VarTween> PixTweenManager::tween(Dynamic object, Dynamic values, double duration,
                                                 Dynamic options) {
    auto t = make<VarTween>(std::move(options), sharedAs<PixTweenManager>());
    t->tween(std::move(object), std::move(values), duration);
    return add(t, false);
}

std::shared_ptr<NumTween> PixTweenManager::num(double fromValue, double toValue, double duration,
                                               Dynamic options, PixTween::NumFunction tweenFunction) {
    auto t = make<NumTween>(std::move(options), sharedAs<PixTweenManager>());
    t->tween(fromValue, toValue, duration, std::move(tweenFunction));
    return add(t, false);
}

std::shared_ptr<AngleTween> PixTweenManager::angle(std::shared_ptr<PixSprite> sprite, double fromAngle,
                                                   double toAngle, double duration, Dynamic options) {
    auto t = make<AngleTween>(std::move(options), sharedAs<PixTweenManager>());
    t->tween(fromAngle, toAngle, duration, std::move(sprite));
    return add(t, false);
}

// The set-up takes duration first and the sprite last, unlike angle. Numbers convert silently, so
// a swapped duration and colour would still compile.
std::shared_ptr<ColorTween> PixTweenManager::color(std::shared_ptr<PixSprite> sprite, double duration,
                                                   uint32_t fromColor, uint32_t toColor, Dynamic options) {
    auto t = make<ColorTween>(std::move(options), sharedAs<PixTweenManager>());
    t->tween(duration, fromColor, toColor, std::move(sprite));
    return add(t, false);
}

std::shared_ptr<LinearMotion> PixTweenManager::linearMotion(std::shared_ptr<PixObject> object, double fromX,
                                                            double fromY, double toX, double toY,
                                                            double duration, bool useDuration,
                                                            Dynamic options) {
    auto t = make<LinearMotion>(std::move(options), sharedAs<PixTweenManager>());
    t->setObject(std::move(object));
    t->setMotion(fromX, fromY, toX, toY, duration, useDuration);
    return add(t, false);
}

std::shared_ptr<QuadMotion> PixTweenManager::quadMotion(std::shared_ptr<PixObject> object, double fromX,
                                                        double fromY, double controlX, double controlY,
                                                        double toX, double toY, double duration,
                                                        bool useDuration, Dynamic options) {
    auto t = make<QuadMotion>(std::move(options), sharedAs<PixTweenManager>());
    t->setObject(std::move(object));
    t->setMotion(fromX, fromY, controlX, controlY, toX, toY, duration, useDuration);
    return add(t, false);
}

// The two control points go between start and end; with this many doubles in a row, the compiler
// cannot catch a wrong order.
std::shared_ptr<CubicMotion> PixTweenManager::cubicMotion(std::shared_ptr<PixObject> object, double fromX,
                                                          double fromY, double aX, double aY, double bX,
                                                          double bY, double toX, double toY, double duration,
                                                          Dynamic options) {
    auto t = make<CubicMotion>(std::move(options), sharedAs<PixTweenManager>());
    t->setObject(std::move(object));
    t->setMotion(fromX, fromY, aX, aY, bX, bY, toX, toY, duration);
    return add(t, false);
}

std::shared_ptr<CircularMotion> PixTweenManager::circularMotion(std::shared_ptr<PixObject> object,
                                                                double centerX, double centerY, double radius,
                                                                double angle, bool clockwise, double duration,
                                                                bool useDuration, Dynamic options) {
    auto t = make<CircularMotion>(std::move(options), sharedAs<PixTweenManager>());
    t->setObject(std::move(object));
    t->setMotion(centerX, centerY, radius, angle, clockwise, duration, useDuration);
    return add(t, false);
}

// Null points are skipped, so [A, null, C] gives a path through A and C. Only coordinates are
// handed on, not the point objects.
std::shared_ptr<LinearPath> PixTweenManager::linearPath(std::shared_ptr<PixObject> object,
                                                        const std::vector<std::shared_ptr<PixPoint>>& points,
                                                        double duration, bool useDuration, Dynamic options) {
    auto t = make<LinearPath>(std::move(options), sharedAs<PixTweenManager>());
    for (const auto& p : points)
        if (p) t->addPoint(p->x, p->y);
    t->setObject(std::move(object));
    t->setMotion(duration, useDuration);
    return add(t, false);
}

// Points are read as in linearPath, and null ones do not count towards the path's sequence.
std::shared_ptr<QuadPath> PixTweenManager::quadPath(std::shared_ptr<PixObject> object,
                                                    const std::vector<std::shared_ptr<PixPoint>>& points,
                                                    double duration, bool useDuration, Dynamic options) {
    auto t = make<QuadPath>(std::move(options), sharedAs<PixTweenManager>());
    for (const auto& p : points)
        if (p) t->addPoint(p->x, p->y);
    t->setObject(std::move(object));
    t->setMotion(duration, useDuration);
    return add(t, false);
}
