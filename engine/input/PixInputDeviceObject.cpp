/*
 * Registers the fields of a device record for reflection and formats the record as text.
 */
#include "PixInputDeviceObject.h"

#include "PixClass.h"

const PixClass& PixInputDeviceObject::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixInputDeviceObject>("pix.input.actions.PixInputDeviceObject")
            .field("device", &PixInputDeviceObject::device)
            .field("id", &PixInputDeviceObject::id)
            .field("model", &PixInputDeviceObject::model)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixInputDeviceObject)

std::string PixInputDeviceObject::toString() const {
    // An unset device prints as null, so a default record gives {device:null,id:0,model:}.
    return "{device:" + (device ? pixEnumName(*device) : std::string("null")) + ",id:" + std::to_string(id) +
           ",model:" + model + "}";
}
