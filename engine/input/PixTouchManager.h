// The engine's touch input (PixG::touches): one touch per finger on the screen,
// by the platform's touch point id, with retired touches kept for re-use.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "IPixInputManager.h"
#include "PixReflectable.h"
#include "PixTouch.h"
#include "displaykit/events/EventDispatcher.h"

namespace displaykit {
class Stage;
class TouchEvent;
}  // namespace displaykit

class PixTouchManager : public PixReflectable, public IPixInputManager {
    PIX_CLASS(PixTouchManager)
public:
    using TouchList = std::vector<std::shared_ptr<PixTouch>>;

    // The platform's maximum number of touch points, read by the first manager.
    static int maxTouchPoints;

    // The active touches in the order they became active; null after destroy.
    std::shared_ptr<TouchList> list;
    // Retired touches, the most recently retired last; null after destroy.
    std::shared_ptr<TouchList> _inactiveTouches;
    // Touch point id to its active touch; null after destroy.
    std::shared_ptr<std::unordered_map<int, std::shared_ptr<PixTouch>>> _touchesCache;

    PixTouchManager() = default;
    ~PixTouchManager() override;
    void init();

    std::shared_ptr<PixTouch> getByID(int touchPointID) const;
    std::shared_ptr<PixTouch> getFirst() const;
    // The given array (or a new one), emptied and filled with the touches of
    // that state in list order.
    std::shared_ptr<TouchList> justStarted(std::shared_ptr<TouchList> touchArray = nullptr) const;
    std::shared_ptr<TouchList> justReleased(std::shared_ptr<TouchList> touchArray = nullptr) const;

    std::shared_ptr<PixTouch> add(const std::shared_ptr<PixTouch>& touch);
    std::shared_ptr<PixTouch> recycle(int x, int y, int pointID);

    void destroy() override;
    void reset() override;
    void update() override;
    void onFocus() override;
    void onFocusLost() override;

    void handleTouchBegin(displaykit::TouchEvent& event);
    void handleTouchEnd(displaykit::TouchEvent& event);
    void handleTouchMove(displaykit::TouchEvent& event);

private:
    std::shared_ptr<TouchList> touchesWith(PixInputStatus status,
                                           std::shared_ptr<TouchList> touchArray) const;
    std::shared_ptr<PixTouch> cached(int touchPointID) const;

    std::weak_ptr<displaykit::Stage> _stage;
    std::vector<std::pair<const char*, displaykit::ListenerToken>> _listeners;
};
