#include "PixTimerManager.h"

#include "PixCallback.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixTimer.h"
#include "SignalFrontEnd.h"

const PixClass& PixTimerManager::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixTimerManager>("pix.util.PixTimerManager").extends<PixBasic>().build();
    return cls;
}
PIX_REGISTER_CLASS(PixTimerManager)

void PixTimerManager::init() {
    _timers.clear();
    set_visible(false);
    if (PixG::signals)
        PixG::signals->preStateSwitch.add(
            PixCallback<void()>::bind(sharedAs<PixTimerManager>(), &PixTimerManager::clear));
}

void PixTimerManager::update(double elapsed) {
    std::vector<std::shared_ptr<PixTimer>> looped;
    for (size_t i = 0; i < _timers.size(); i++) {
        std::shared_ptr<PixTimer> timer = _timers[i];
        if (timer->active && !timer->finished && timer->time >= 0) {
            int before = timer->get_elapsedLoops();
            timer->update(elapsed);
            if (before != timer->get_elapsedLoops()) looped.push_back(timer);
        }
    }
    for (size_t i = 0; i < looped.size(); i++) looped[i]->onLoopFinished();
}

void PixTimerManager::add(std::shared_ptr<PixTimer> timer) { _timers.push_back(std::move(timer)); }

void PixTimerManager::remove(std::shared_ptr<PixTimer> timer) {
    for (size_t i = 0; i < _timers.size(); i++) {
        if (_timers[i] == timer) {
            _timers[i] = _timers.back();
            _timers.pop_back();
            return;
        }
    }
}

void PixTimerManager::clear() {
    // A dropped timer is no longer listed, so a later start must list it again.
    for (const auto& timer : _timers)
        if (timer) timer->_inManager = false;
    _timers.clear();
}

void PixTimerManager::completeAll() {
    std::vector<std::shared_ptr<PixTimer>> timers;
    for (const auto& timer : _timers)
        if (timer->loops > 0 && timer->active) timers.push_back(timer);
    for (const auto& timer : timers) {
        // A callback that restarts or pauses its own timer would keep it from
        // ever finishing: at most the periods it had left when the pass began.
        int remaining = timer->get_loopsLeft();
        while (!timer->finished && remaining-- > 0) {
            int before = timer->_loopsCounter;
            timer->update(timer->get_timeLeft());
            if (timer->_loopsCounter == before) {
                // Paused by a callback: nothing left to complete.
                if (!timer->active) break;
                // Rounding left the period a hair short of its end.
                timer->_timeCounter = timer->time;
                timer->update(0);
            }
            timer->onLoopFinished();
        }
    }
}

void PixTimerManager::forEach(const std::function<void(std::shared_ptr<PixTimer>)>& function) {
    for (size_t i = 0; i < _timers.size(); i++) function(_timers[i]);
}

void PixTimerManager::destroy() {
    clear();
    _timersDestroyed = true;
    if (PixG::signals)
        PixG::signals->preStateSwitch.remove(
            PixCallback<void()>::bind(sharedAs<PixTimerManager>(), &PixTimerManager::clear));
    PixBasic::destroy();
}
