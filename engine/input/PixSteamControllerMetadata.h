// What the controller platform would report about one of its controllers.
#pragma once
#include <memory>

#include "PixInput.h"
#include "PixMake.h"
#include "PixReflectable.h"

class PixSteamControllerMetadata : public PixReflectable {
    PIX_CLASS(PixSteamControllerMetadata)
public:
    int handle = -1;
    int actionSet = -1;
    bool active = false;
    std::shared_ptr<PixInput> connected = make<PixInput>(0);

    PixSteamControllerMetadata() = default;
};
