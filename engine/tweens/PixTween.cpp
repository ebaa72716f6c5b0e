/*
 * Drives a tween's clock through a delay and a duration, works out its progress, and decides what
 * follows at the end. init reads the options, start resets the clock, update advances it and sets
 * finished, and finish, which the manager calls later, fires onComplete and then ends, removes or
 * restarts the tween. executions picks the delay: the start delay for the first run, the loop
 * delay once a run has finished. Chained tweens stay out of their manager's list until the one
 * before them ends or is cancelled.
 */
#include "PixTween.h"

#include <cmath>

#include "NumTween.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixNumber.h"
#include "PixTweenManager.h"
#include "VarTween.h"

std::shared_ptr<PixTweenManager> PixTween::globalManager;

const PixClass& PixTween::staticClass() {
    static const PixClass& cls = PixClass::define<PixTween>("pix.tweens.PixTween")
                                     .implements<IPixDestroyable>()
                                     .field("active", &PixTween::active, &PixTween::set_active)
                                     .field("duration", &PixTween::duration)
                                     .field("type", &PixTween::type, &PixTween::set_type)
                                     .property("percent", &PixTween::get_percent, &PixTween::set_percent)
                                     .field("finished", &PixTween::finished)
                                     .field("scale", &PixTween::scale)
                                     .field("backward", &PixTween::backward)
                                     .field("executions", &PixTween::executions)
                                     .field("startDelay", &PixTween::startDelay, &PixTween::set_startDelay)
                                     .field("loopDelay", &PixTween::loopDelay, &PixTween::set_loopDelay)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixTween)

namespace {
// A delay or other number read from the options; anything but a number is 0.
double optionNumber(const Dynamic& options, const char* key) {
    Dynamic v = options.get(key);
    return v.isNumber() ? v.asFloat() : 0;
}

// Shared by the static creators, so a call made before globalManager is set ends in a PixError,
// not a null dereference.
PixTweenManager& global() {
    if (!PixTween::globalManager) throw PixError("PixTween.globalManager has not been created yet.");
    return *PixTween::globalManager;
}
}  // namespace

void PixTween::init(Dynamic options, std::shared_ptr<PixTweenManager> manager) {
    // These resets must come before setDelays: with executions at 0, set_startDelay also writes
    // _delayToUse, and it measures the clock against the delay it replaces.
    executions = 0;
    startDelay = loopDelay = _secondsSinceStart = _delayToUse = scale = duration = 0;
    _running = _waitingForRestart = active = false;

    options = resolveTweenOptions(options);
    Dynamic t = options.get("type");
    set_type(t.isNumber() ? t.asInt() : 0);
    onStart = TweenOptions::callbackOf(options.get("onStart"));
    onUpdate = TweenOptions::callbackOf(options.get("onUpdate"));
    onComplete = TweenOptions::callbackOf(options.get("onComplete"));
    ease = PixEase::functionOf(options.get("ease"));
    setDelays(optionNumber(options, "startDelay"), optionNumber(options, "loopDelay"));

    this->manager = manager ? manager : globalManager;
}

Dynamic PixTween::resolveTweenOptions(Dynamic options) {
    if (!options.isRecord()) return Dynamic::record({{"type", ONESHOT}});
    if (options.get("type").isNull()) options.set("type", ONESHOT);
    return options;
}

// Drops references that could form cycles, such as a callback capturing this tween. Neither active
// nor the manager's list is touched; PixTweenManager::remove handles both around this call.
void PixTween::destroy() {
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    ease = nullptr;
    manager.reset();
    _chainedTweens = nullptr;
    _nextTweenInChain = nullptr;
}

// Begins a run from zero but leaves executions alone, so a tween that has completed a run waits
// loopDelay here. Clearing _running lets onStart fire again for a looping tween's next run.
PixTween::Ptr PixTween::start() {
    _waitingForRestart = false;
    _secondsSinceStart = 0;
    _delayToUse = executions > 0 ? loopDelay : startDelay;
    // A zero-duration run is started like any other: its first update past the
    // delay puts it at its end, so it applies its end values and completes.
    active = true;
    _running = false;
    finished = false;
    return self();
}

// With a delay of 0.5 and a duration of 2, a clock at 1.0 gives (1.0 - 0.5) / 2 = 0.25, which is
// then eased and, when backward, subtracted from 1.
void PixTween::update(double elapsed) {
    // Callbacks may drop the last other reference to this tween.
    Ptr keep = self();
    _secondsSinceStart += elapsed;
    double delay = executions > 0 ? loopDelay : startDelay;
    if (_secondsSinceStart < delay) return;

    if (duration == 0) {
        scale = 1;
    } else {
        scale = PixNumber::max(_secondsSinceStart - delay, 0) / duration;
        if (ease) {
            EaseFunction fn = ease;
            scale = fn(scale);
        }
    }
    if (backward) scale = 1 - scale;

    // A clock exactly on the delay has made no progress, so onStart waits for a later update; a
    // zero-duration run gets none and fires at once.
    if ((_secondsSinceStart > delay || duration == 0) && !_running) {
        _running = true;
        call(onStart);
    }

    // The last update snaps scale to the exact end, whatever the overshoot or easing gave, and
    // skips onUpdate. The manager calls finish after its pass.
    if (_secondsSinceStart >= delay + duration) {
        scale = backward ? 0 : 1;
        finished = true;
    } else {
        call(onUpdate);
    }
}

void PixTween::finish() {
    Ptr keep = self();
    // Counted before onComplete, so the callback sees this run included and a restart uses the
    // loop delay.
    executions++;
    call(onComplete);

    // Read after onComplete, so a callback can still change what happens next. Masking the flag
    // makes LOOPING | BACKWARD, 18, count as 2.
    int t = type & ~BACKWARD;
    if (t == PERSIST || t == ONESHOT) {
        // onEnd must start the next chained tween before remove, because destroying this one
        // clears both the chain and the manager pointer.
        onEnd();
        _secondsSinceStart = duration + startDelay;
        if (t == ONESHOT) {
            if (auto m = manager.lock()) m->remove(keep, true);
        }
        return;
    }
    if (t == LOOPING || t == PINGPONG) {
        if (duration == 0) {
            _secondsSinceStart = _delayToUse;
            scale = 0;
        } else {
            // Carries the overshoot into scale: with no delay, a duration of 2 and a clock at 2.3,
            // fmod leaves 0.3 and scale becomes 0.15 before easing. start then zeroes the clock,
            // so only scale keeps the remainder.
            _secondsSinceStart = std::fmod(_secondsSinceStart - _delayToUse, duration) + _delayToUse;
            scale = PixNumber::max(_secondsSinceStart - _delayToUse, 0) / duration;
            if (ease && scale > 0 && scale < 1) {
                EaseFunction fn = ease;
                scale = fn(scale);
            }
        }
        if (t == PINGPONG) {
            // Mirroring keeps the value near the end just reached: 0.15 becomes 0.85 for the
            // backward run.
            backward = !backward;
            if (backward) scale = 1 - scale;
        }
        restart();
    }
}

void PixTween::onEnd() {
    setVarsOnEnd();
    processTweenChain();
}

// Ends the tween without onComplete, yet onEnd still starts the next chained tween; cancelChain
// stops those too.
void PixTween::cancel() {
    Ptr keep = self();
    onEnd();
    if (auto m = manager.lock()) m->remove(keep, true);
}

// The follower already started cancels its own chain first. The pending list is dropped before
// cancel, so that onEnd finds nothing to start.
void PixTween::cancelChain() {
    Ptr keep = self();
    if (_nextTweenInChain) {
        Ptr next = _nextTweenInChain;
        next->cancelChain();
    }
    _chainedTweens = nullptr;
    cancel();
}

PixTween::Ptr PixTween::then(Ptr tween) { return addChainedTween(std::move(tween)); }

PixTween::Ptr PixTween::wait(double delay) { return addChainedTween(num(0, 0, delay)); }

// Parks the tween: inactive and out of its manager's list, but not destroyed, so its callbacks and
// easing survive until its turn.
PixTween::Ptr PixTween::addChainedTween(Ptr tween) {
    if (!tween) return self();
    tween->setVarsOnEnd();
    if (auto m = tween->manager.lock()) m->remove(tween, false);
    if (!_chainedTweens) _chainedTweens = std::make_shared<TweenList>();
    _chainedTweens->push_back(tween);
    return self();
}

// With [B, C] pending, B is started and receives [C]. The list is let go only after doNextTween,
// which reads _chainedTweens to hand it over.
void PixTween::processTweenChain() {
    if (!_chainedTweens || _chainedTweens->empty()) return;
    Ptr next = _chainedTweens->front();
    _chainedTweens->erase(_chainedTweens->begin());
    _nextTweenInChain = next;
    doNextTween(next);
    _chainedTweens = nullptr;
}

void PixTween::doNextTween(Ptr tween) {
    if (!tween) return;
    if (!tween->active) {
        tween->start();
        if (auto m = manager.lock()) {
            // The tween now lives in this manager's list; its own removal (a
            // one-shot end, cancel) must take it out of that very list.
            tween->manager = m;
            m->add(tween, false);
        }
    }
    tween->setChain(_chainedTweens);
}

// A tween's own chain runs before the one it receives: [D] given [C] becomes [D, C], in a new list
// that leaves both sources unchanged.
void PixTween::setChain(std::shared_ptr<TweenList> chain) {
    if (!chain) return;
    if (!_chainedTweens) {
        _chainedTweens = std::move(chain);
    } else {
        auto joined = std::make_shared<TweenList>(*_chainedTweens);
        joined->insert(joined->end(), chain->begin(), chain->end());
        _chainedTweens = joined;
    }
}

// An inactive tween is only marked, and set_active(true) comes back here to start it. start writes
// active directly, so the two do not recurse.
void PixTween::restart() {
    if (active)
        start();
    else
        _waitingForRestart = true;
}

PixTween::Ptr PixTween::setDelays(double startDelay, double loopDelay) {
    set_startDelay(startDelay);
    set_loopDelay(loopDelay);
    return self();
}

void PixTween::setVarsOnEnd() {
    set_active(false);
    _running = false;
    finished = true;
}

double PixTween::get_percent() const {
    return PixNumber::max(_secondsSinceStart - _delayToUse, 0) / duration;
}

// Moves only the clock: with a duration of 2 and a delay of 0.5, a value of 0.25 sets it to 1.0.
// scale follows at the next update.
double PixTween::set_percent(double value) {
    _secondsSinceStart = duration * value + _delayToUse;
    return value;
}

// Setting false pauses the tween: the clock keeps its value and the manager's update skips it.
bool PixTween::set_active(bool value) {
    active = value;
    if (_waitingForRestart) restart();
    return value;
}

// A bare BACKWARD, 16, becomes 17, since finish needs a run type to act on. Setting type also
// resets a ping-pong's current direction.
int PixTween::set_type(int value) {
    if (value == 0)
        value = ONESHOT;
    else if (value == BACKWARD)
        value = PERSIST | BACKWARD;
    backward = (value & BACKWARD) != 0;
    return type = value;
}

namespace {
// A delay changed while its run is current: the time already run past the old
// delay is kept and the new delay comes on top of it; time spent waiting in
// the old delay counts towards the new one.
double movedSeconds(double secondsSinceStart, double oldDelay, double newDelay) {
    // A clock at 1.5 with the delay going from 1 to 3 becomes 3.5, still 0.5 into the run; a clock
    // at 0.4 stays 0.4.
    if (secondsSinceStart >= oldDelay) return secondsSinceStart - oldDelay + newDelay;
    return secondsSinceStart;
}
}  // namespace

// A negative delay counts by its size. The clock moves only while this delay governs the current
// run, and before startDelay is overwritten, because the old value is needed.
double PixTween::set_startDelay(double value) {
    double d = std::fabs(value);
    if (executions == 0) {
        _secondsSinceStart = movedSeconds(_secondsSinceStart, startDelay, d);
        _delayToUse = d;
    }
    return startDelay = d;
}

double PixTween::set_loopDelay(double value) {
    double d = std::fabs(value);
    if (executions > 0) {
        _secondsSinceStart = movedSeconds(_secondsSinceStart, loopDelay, d);
        _delayToUse = d;
    }
    return loopDelay = d;
}

void PixTween::call(const TweenCallback& callback) {
    if (!callback) return;
    TweenCallback copy = callback;
    copy(self());
}

std::shared_ptr<VarTween> PixTween::tween(Dynamic object, Dynamic values, double duration, Dynamic options) {
    return global().tween(std::move(object), std::move(values), duration, std::move(options));
}

std::shared_ptr<NumTween> PixTween::num(double fromValue, double toValue, double duration, Dynamic options,
                                        NumFunction tweenFunction) {
    return global().num(fromValue, toValue, duration, std::move(options), std::move(tweenFunction));
}

std::shared_ptr<AngleTween> PixTween::angle(std::shared_ptr<PixSprite> sprite, double fromAngle,
                                            double toAngle, double duration, Dynamic options) {
    return global().angle(std::move(sprite), fromAngle, toAngle, duration, std::move(options));
}

std::shared_ptr<ColorTween> PixTween::color(std::shared_ptr<PixSprite> sprite, double duration,
                                            uint32_t fromColor, uint32_t toColor, Dynamic options) {
    return global().color(std::move(sprite), duration, fromColor, toColor, std::move(options));
}

std::shared_ptr<LinearMotion> PixTween::linearMotion(std::shared_ptr<PixObject> object, double fromX,
                                                     double fromY, double toX, double toY, double duration,
                                                     bool useDuration, Dynamic options) {
    return global().linearMotion(std::move(object), fromX, fromY, toX, toY, duration, useDuration,
                                 std::move(options));
}

std::shared_ptr<QuadMotion> PixTween::quadMotion(std::shared_ptr<PixObject> object, double fromX,
                                                 double fromY, double controlX, double controlY, double toX,
                                                 double toY, double duration, bool useDuration,
                                                 Dynamic options) {
    return global().quadMotion(std::move(object), fromX, fromY, controlX, controlY, toX, toY, duration,
                               useDuration, std::move(options));
}

std::shared_ptr<CubicMotion> PixTween::cubicMotion(std::shared_ptr<PixObject> object, double fromX,
                                                   double fromY, double aX, double aY, double bX, double bY,
                                                   double toX, double toY, double duration, Dynamic options) {
    return global().cubicMotion(std::move(object), fromX, fromY, aX, aY, bX, bY, toX, toY, duration,
                                std::move(options));
}

std::shared_ptr<CircularMotion> PixTween::circularMotion(std::shared_ptr<PixObject> object, double centerX,
                                                         double centerY, double radius, double angle,
                                                         bool clockwise, double duration, bool useDuration,
                                                         Dynamic options) {
    return global().circularMotion(std::move(object), centerX, centerY, radius, angle, clockwise, duration,
                                   useDuration, std::move(options));
}

// The points pass through by reference; the manager reads their coordinates while building the
// path.
std::shared_ptr<LinearPath> PixTween::linearPath(std::shared_ptr<PixObject> object,
                                                 const std::vector<std::shared_ptr<PixPoint>>& points,
                                                 double duration, bool useDuration, Dynamic options) {
    return global().linearPath(std::move(object), points, duration, useDuration, std::move(options));
}

std::shared_ptr<QuadPath> PixTween::quadPath(std::shared_ptr<PixObject> object,
                                             const std::vector<std::shared_ptr<PixPoint>>& points,
                                             double duration, bool useDuration, Dynamic options) {
    return global().quadPath(std::move(object), points, duration, useDuration, std::move(options));
}
