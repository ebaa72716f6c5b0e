// The options record of every tween constructor and creator: a Dynamic record
// read by key ("type", "onStart", "onUpdate", "onComplete", "ease",
// "startDelay", "loopDelay"), every key optional. The record is shared: a
// tween that writes a missing "type" into it writes into the caller's record.
//
// TweenOptions builds such a record with typed setters and converts to the
// Dynamic the tweens take:
//   PixTween::tween(sprite, values, 0.5,
//                   TweenOptions().ease(PixEase::quadOut).onComplete(done).startDelay(0.2));
// A plain Dynamic::record with the same keys works as well; callbacks and
// easing functions are stored in it as opaque values (callbackValue,
// PixEase::toDynamic).
#pragma once
#include <memory>
#include <utility>

#include "Dynamic.h"
#include "PixCallback.h"
#include "PixEase.h"

class PixTween;

// A tween callback: called with the tween (onStart, onUpdate, onComplete).
using TweenCallback = PixCallback<void(std::shared_ptr<PixTween>)>;

class TweenOptions {
public:
    TweenOptions() : record_(Dynamic::record()) {}
    // Wraps an existing record (null or a non-record becomes a new empty record).
    TweenOptions(Dynamic record) : record_(record.isRecord() ? std::move(record) : Dynamic::record()) {}

    TweenOptions& type(int flags) { return set("type", flags); }
    TweenOptions& onStart(TweenCallback cb) { return set("onStart", callbackValue(std::move(cb))); }
    TweenOptions& onUpdate(TweenCallback cb) { return set("onUpdate", callbackValue(std::move(cb))); }
    TweenOptions& onComplete(TweenCallback cb) { return set("onComplete", callbackValue(std::move(cb))); }
    TweenOptions& ease(EaseFunction fn) { return set("ease", PixEase::toDynamic(fn)); }
    TweenOptions& startDelay(double seconds) { return set("startDelay", seconds); }
    TweenOptions& loopDelay(double seconds) { return set("loopDelay", seconds); }

    const Dynamic& record() const { return record_; }
    operator Dynamic() const { return record_; }

    // A callback as a Dynamic value (null for a null callback), and back
    // (a null callback for a value that holds none).
    static Dynamic callbackValue(const TweenCallback& cb) {
        if (!cb) return nullptr;
        return Dynamic::opaque(std::make_shared<TweenCallback>(cb));
    }
    static TweenCallback callbackOf(const Dynamic& value) {
        if (auto cb = value.opaqueAs<TweenCallback>()) return *cb;
        return nullptr;
    }

private:
    Dynamic record_;

    TweenOptions& set(const char* key, Dynamic value) {
        record_.set(key, std::move(value));
        return *this;
    }
};
