// Shows a loading display on the stage while the application's preloader
// queue runs. The display hears "progress" (ProgressEvent) for every `update`
// and, at `start`, a cancelable "complete". A display that does not prevent
// the default is done at once; one that prevents it is done once it has
// dispatched "unload" (before or after the "complete"). Then the display
// leaves the stage and `onComplete` runs, once.
#pragma once
#include <functional>
#include <memory>

#include "displaykit/events/EventDispatcher.h"

namespace displaykit {

class DisplayObject;

class Preloader {
public:
    // Puts the display on the root sprite's stage (the kit's `Lib::current` stage);
    // a null display makes a preloader that is done at `start`.
    explicit Preloader(std::shared_ptr<DisplayObject> display = nullptr);
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    std::function<void()> onComplete;

    void update(int loaded, int total);
    void start();

    const std::shared_ptr<DisplayObject>& display() const { return display_; }
    bool complete() const { return complete_; }

private:
    void finish();

    std::shared_ptr<DisplayObject> display_;
    ListenerToken unloadToken_ = 0;
    bool started_ = false;
    bool waiting_ = false;
    bool unloaded_ = false;
    bool complete_ = false;
};

}  // namespace displaykit
