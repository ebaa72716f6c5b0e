// A plain record naming one device (kind, id and model), for game code that
// passes a device around as one value.
#pragma once
#include <optional>
#include <string>

#include "PixInputDevice.h"
#include "PixReflectable.h"

class PixInputDeviceObject : public PixReflectable {
    PIX_CLASS(PixInputDeviceObject)
public:
    // May be null.
    std::optional<PixInputDevice> device;
    int id = 0;
    // Never null.
    std::string model;

    PixInputDeviceObject() = default;
    // A null model becomes "".
    PixInputDeviceObject(std::optional<PixInputDevice> device, int id,
                         const std::optional<std::string>& model = std::nullopt)
        : device(device), id(id), model(model.value_or("")) {}

    // "{device:KEYBOARD,id:0,model:}"
    std::string toString() const override;
};
