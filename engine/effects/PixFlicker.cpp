/*
 * Makes an object blink by switching its visibility on each loop of a timer. The static flicker
 * takes an instance from the pool, starts it and enters it in _boundObjects, which holds at most
 * one flicker per object. The timer then drives flickerProgress until the last loop or until stop,
 * and both ways end in release, which removes the entry and returns the instance to the pool. The
 * pool exists only between the startup and shutdown hooks, so flicker can't be called outside
 * them.
 */
#include "PixFlicker.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixStartup.h"
#include "PixTimer.h"

std::shared_ptr<PixPool<PixFlicker>> PixFlicker::_pool;
// The keys are shared handles, so an object stays alive for as long as it flickers.
std::unordered_map<PixFlicker::ObjectPtr, PixFlicker::Ptr> PixFlicker::_boundObjects;

const PixClass& PixFlicker::staticClass() {
    static const PixClass& cls = PixClass::define<PixFlicker>("pix.effects.PixFlicker")
                                     .implements<IPixDestroyable>()
                                     .field("object", &PixFlicker::object)
                                     .field("endVisibility", &PixFlicker::endVisibility)
                                     .field("timer", &PixFlicker::timer)
                                     .field("duration", &PixFlicker::duration)
                                     .field("interval", &PixFlicker::interval)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixFlicker)

namespace {
void initFlickerStatics() {
    PixFlicker::_pool = std::make_shared<PixPool<PixFlicker>>();
    PixFlicker::_boundObjects.clear();
}
void dropFlickerStatics() {
    PixFlicker::_boundObjects.clear();
    PixFlicker::_pool.reset();
}
}  // namespace
PIX_STARTUP(PixStartup::EFFECTS, 10, "PixFlicker", initFlickerStatics, dropFlickerStatics)

PixFlicker::Ptr PixFlicker::flicker(const ObjectPtr& object, double duration, double interval,
                                    bool endVisibility, bool forceRestart, const Callback& completionCallback,
                                    const Callback& progressCallback) {
    if (isFlickering(object)) {
        // Without forceRestart the running flicker is returned as it is, and the new duration,
        // interval and callbacks are ignored.
        if (!forceRestart) return _boundObjects[object];
        stopFlickering(object);
    }
    // This fallback to the current step time also keeps start from dividing by zero.
    if (interval <= 0) interval = PixG::elapsed;
    Ptr flicker = _pool->get();
    flicker->start(object, duration, interval, endVisibility, completionCallback, progressCallback);
    _boundObjects[object] = flicker;
    return flicker;
}

bool PixFlicker::isFlickering(const ObjectPtr& object) { return _boundObjects.count(object) > 0; }

void PixFlicker::stopFlickering(const ObjectPtr& object) {
    auto it = _boundObjects.find(object);
    if (it == _boundObjects.end()) return;
    // The copy keeps the instance alive while stop erases the map entry that held it.
    Ptr flicker = it->second;
    flicker->stop();
}

void PixFlicker::start(const ObjectPtr& Object, double Duration, double Interval, bool EndVisibility,
                       const Callback& CompletionCallback, const Callback& ProgressCallback) {
    object = Object;
    duration = Duration;
    interval = Interval;
    completionCallback = CompletionCallback;
    progressCallback = ProgressCallback;
    endVisibility = EndVisibility;
    // The flicker owns the timer and the timer holds this callback, so a strong handle would tie
    // them into a cycle.
    std::weak_ptr<PixFlicker> weak = sharedAs<PixFlicker>();
    // The loop count is duration over interval: 1 second at 0.25 gives 4 switches. A duration of 0
    // gives 0 loops, which flickerProgress never treats as finished, so the object blinks until it
    // is stopped.
    timer = make<PixTimer>()->start(
        interval,
        [weak](std::shared_ptr<PixTimer> t) {
            if (auto self = weak.lock()) self->flickerProgress(t);
        },
        PixNumber::toInt(duration / interval));
}

void PixFlicker::stop() {
    if (timer) timer->cancel();
    // An early stop leaves the object visible whatever endVisibility says, and the completion
    // callback isn't called.
    if (object) object->set_visible(true);
    release();
}

void PixFlicker::release() {
    Ptr self = sharedAs<PixFlicker>();
    auto it = _boundObjects.find(object);
    // The entry is erased only if it still names this instance, so a newer flicker on the same
    // object keeps its own.
    if (it != _boundObjects.end() && it->second == self) _boundObjects.erase(it);
    _pool->put(self);
}

void PixFlicker::flickerProgress(const std::shared_ptr<PixTimer>& Timer) {
    // A timer cancelled earlier in the same step still reports its loop; by then
    // this instance may be free or flicker another object. The same test after
    // each callback notices a flicker stopped or restarted by the callback.
    if (!Timer || Timer != timer || !object) return;
    // A callback may stop this flicker and drop other references to it, so this handle keeps it
    // alive to the end of the method.
    Ptr self = sharedAs<PixFlicker>();
    object->set_visible(!object->visible);
    if (progressCallback) progressCallback(self);
    if (timer != Timer) return;
    if (Timer->loops > 0 && Timer->get_elapsedLoops() == Timer->loops) {
        // The final state is set outright, so it doesn't depend on whether the number of switches
        // was odd or even.
        object->set_visible(endVisibility);
        if (completionCallback) completionCallback(self);
        if (timer == Timer) release();
    }
}

// Dropping the callbacks also releases whatever they captured. The numbers may stay, since start
// overwrites them.
void PixFlicker::destroy() {
    object = nullptr;
    timer = nullptr;
    completionCallback = nullptr;
    progressCallback = nullptr;
}
