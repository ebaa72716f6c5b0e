// Game-time countdowns: a timer counts a period once, a given number of times
// or without end and calls its callback after each period; the timer manager
// (a plugin, PixTimer::globalManager) advances the running timers once per
// update step and drops them all before every state switch.
#pragma once
#include <functional>
#include <memory>

#include "IPixDestroyable.h"
#include "PixReflectable.h"

class PixTimerManager;

class PixTimer : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixTimer)
public:
    using Callback = std::function<void(std::shared_ptr<PixTimer>)>;

    // The manager timers use when none is given; set by the plugin front end.
    static std::shared_ptr<PixTimerManager> globalManager;

    std::weak_ptr<PixTimerManager> manager;
    double time = 0;
    int loops = 0;
    bool active = false;
    bool finished = false;
    Callback onComplete;
    double _timeCounter = 0;
    int _loopsCounter = 0;
    bool _inManager = false;

    PixTimer() = default;
    // A null manager means PixTimer::globalManager.
    void init(std::shared_ptr<PixTimerManager> Manager = nullptr);

    std::shared_ptr<PixTimer> start(double Time = 1, Callback OnComplete = nullptr, int Loops = 1);
    std::shared_ptr<PixTimer> reset(double NewTime = -1);
    void cancel();
    void update(double elapsed);
    void onLoopFinished();
    void destroy() override;

    double get_timeLeft() const { return time - _timeCounter; }
    double get_elapsedTime() const { return _timeCounter; }
    int get_loopsLeft() const { return loops - _loopsCounter; }
    int get_elapsedLoops() const { return _loopsCounter; }
    double get_progress() const { return time > 0 ? _timeCounter / time : 0; }
};
