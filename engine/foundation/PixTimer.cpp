/*
 * Counts elapsed time into whole periods and reports them through a callback. start() joins the
 * manager and clears the counters, update() only counts, and onLoopFinished() makes the callback,
 * first leaving the manager through cancel() if the timer is finished. The manager is held weakly,
 * so each use locks it.
 */
#include "PixTimer.h"

#include <cmath>

#include "PixClass.h"
#include "PixTimerManager.h"

std::shared_ptr<PixTimerManager> PixTimer::globalManager;

const PixClass& PixTimer::staticClass() {
    static const PixClass& cls = PixClass::define<PixTimer>("pix.util.PixTimer")
                                     .implements<IPixDestroyable>()
                                     .field("time", &PixTimer::time)
                                     .field("loops", &PixTimer::loops)
                                     .field("active", &PixTimer::active)
                                     .field("finished", &PixTimer::finished)
                                     .property("timeLeft", &PixTimer::get_timeLeft)
                                     .property("elapsedTime", &PixTimer::get_elapsedTime)
                                     .property("loopsLeft", &PixTimer::get_loopsLeft)
                                     .property("elapsedLoops", &PixTimer::get_elapsedLoops)
                                     .property("progress", &PixTimer::get_progress)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixTimer)

void PixTimer::init(std::shared_ptr<PixTimerManager> Manager) { manager = Manager ? Manager : globalManager; }

std::shared_ptr<PixTimer> PixTimer::start(double Time, Callback OnComplete, int Loops) {
    auto self = sharedAs<PixTimer>();
    // _inManager keeps a restarted timer from being added twice.
    if (auto m = manager.lock(); m && !_inManager) {
        m->add(self);
        _inManager = true;
    }
    time = std::fabs(Time);
    loops = Loops < 0 ? -Loops : Loops;
    active = true;
    finished = false;
    onComplete = std::move(OnComplete);
    _timeCounter = 0;
    _loopsCounter = 0;
    return self;
}

std::shared_ptr<PixTimer> PixTimer::reset(double NewTime) {
    if (NewTime < 0) NewTime = time;
    return start(NewTime, onComplete, loops);
}

void PixTimer::cancel() {
    finished = true;
    active = false;
    if (auto m = manager.lock(); m && _inManager) {
        m->remove(sharedAs<PixTimer>());
        _inManager = false;
    }
}

void PixTimer::update(double elapsed) {
    _timeCounter += elapsed;
    // One long step can hold several periods: with time 1, a step of 2.5 counts two loops and
    // carries 0.5 over. With loops at 0 this loop does not set finished, so counting goes on.
    while (_timeCounter >= time && active && !finished) {
        double before = _timeCounter;
        _loopsCounter++;
        _timeCounter -= time;
        if (loops > 0 && _loopsCounter >= loops) finished = true;
        // A period of 0, or one too small to change the counter, would count
        // without end: such a timer counts one period per update.
        if (_timeCounter == before) break;
    }
}

void PixTimer::onLoopFinished() {
    auto self = sharedAs<PixTimer>();
    // cancel() runs before the callback so that the callback can start() the timer again without
    // being undone. The copy stays valid even if the callback replaces or clears onComplete, and
    // self keeps the timer alive meanwhile.
    if (finished) cancel();
    if (onComplete) {
        Callback callback = onComplete;
        callback(self);
    }
}

void PixTimer::destroy() { onComplete = nullptr; }
