// The running timers, advanced once per update step: all timers advance
// before any callback runs. A basic object so that it runs as an engine
// plugin (the global one is PixTimer::globalManager).
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "PixBasic.h"

class PixTimer;

class PixTimerManager : public PixBasic {
    PIX_CLASS(PixTimerManager)
public:
    std::vector<std::shared_ptr<PixTimer>> _timers;
    bool _timersDestroyed = false;

    PixTimerManager() = default;
    void init();

    void update(double elapsed) override;
    void add(std::shared_ptr<PixTimer> timer);
    void remove(std::shared_ptr<PixTimer> timer);
    void clear();
    void completeAll();
    void forEach(const std::function<void(std::shared_ptr<PixTimer>)>& function);
    void destroy() override;
};
