// One event of a button: an optional callback and an optional sound, owned by
// the event, started from its beginning after the callback when it fires.
#pragma once
#include <memory>

#include "IPixDestroyable.h"
#include "PixCallback.h"

class PixSound;

class PixButtonEvent : public IPixDestroyable {
public:
    using Ptr = std::shared_ptr<PixButtonEvent>;

    PixCallback<void()> callback;
    std::shared_ptr<PixSound> sound;

    explicit PixButtonEvent(PixCallback<void()> callback = nullptr,
                            std::shared_ptr<PixSound> sound = nullptr);

    void fire();
    void destroy() override;
};
