// Adapts a display-kit sprite to the kit's preloader protocol: it is put on
// the stage while the preloaded libraries load, hears "progress" and the
// cancelable "complete", and lets the application start by dispatching
// "unload".
#pragma once
#include "displaykit/events/EventDispatcher.h"
#include "displaykit/display/Sprite.h"

namespace displaykit {
class Event;
class ProgressEvent;
}  // namespace displaykit

class DefaultPreloader : public displaykit::Sprite {
public:
    DefaultPreloader() = default;
    ~DefaultPreloader() override;
    // The constructor's body: waits for the stage.
    void init();

    virtual void onInit();
    // Dispatches "unload" (not bubbling, not cancelable).
    virtual void onLoaded();
    virtual void onUpdate(int bytesLoaded, int bytesTotal);

    void onAddedToStage(displaykit::Event& event);
    void onProgress(displaykit::ProgressEvent& event);
    void onComplete(displaykit::Event& event);

protected:
    displaykit::ListenerToken _addedToken = 0;
    displaykit::ListenerToken _progressToken = 0;
    displaykit::ListenerToken _completeToken = 0;
};
