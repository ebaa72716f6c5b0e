// Makes an object blink: its `visible` flag is toggled every interval for a
// duration, then left as asked, and a callback follows. At most one flicker
// runs per object; the running ones are kept by object, so callers can ask
// whether an object flickers and stop it. Instances are pooled and each runs
// on a timer of the global timer manager, so it needs no update of its own.
//
//   PixFlicker::flicker(menuItem, 1, 0.06, true, true,
//                       [](PixFlicker::Ptr) { /* go on */ });
//
// A released flicker goes back to the pool and may be handed out again for
// another object: keep no reference past its completion callback or a stop.
#pragma once
#include <memory>
#include <unordered_map>

#include "IPixDestroyable.h"
#include "PixCallback.h"
#include "PixPool.h"
#include "PixReflectable.h"

class PixObject;
class PixTimer;

class PixFlicker : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixFlicker)
public:
    using Ptr = std::shared_ptr<PixFlicker>;
    using ObjectPtr = std::shared_ptr<PixObject>;
    using Callback = PixCallback<void(Ptr)>;

    // Made by the start-up initialisation; never shrinks.
    static std::shared_ptr<PixPool<PixFlicker>> _pool;
    // Each flickering object and the flicker that runs on it.
    static std::unordered_map<ObjectPtr, Ptr> _boundObjects;

    ObjectPtr object;
    bool endVisibility = true;
    std::shared_ptr<PixTimer> timer;
    Callback completionCallback;
    Callback progressCallback;
    double duration = 0;
    double interval = 0;

    PixFlicker() = default;

    // Starts flickering the object; an interval of 0 or less is one update
    // step's elapsed time. An object that flickers already keeps its running
    // flicker unless forceRestart, which stops that one first.
    static Ptr flicker(const ObjectPtr& object, double duration = 1, double interval = 0.04,
                       bool endVisibility = true, bool forceRestart = true,
                       const Callback& completionCallback = nullptr,
                       const Callback& progressCallback = nullptr);
    static bool isFlickering(const ObjectPtr& object);
    // Stops the object's flicker (the object is left visible, no callback runs).
    static void stopFlickering(const ObjectPtr& object);

    void start(const ObjectPtr& Object, double Duration, double Interval, bool EndVisibility,
               const Callback& CompletionCallback, const Callback& ProgressCallback);
    void stop();
    void release();
    void flickerProgress(const std::shared_ptr<PixTimer>& Timer);
    // Drops the references; the timer is not cancelled.
    void destroy() override;
};
