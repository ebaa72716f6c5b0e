/*
 * Publishes the data members of a controller record by name for reflective access; the description
 * is built on the first call of staticClass and reused afterwards.
 */
#include "PixSteamControllerMetadata.h"

#include "PixClass.h"

const PixClass& PixSteamControllerMetadata::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixSteamControllerMetadata>("pix.input.actions.PixSteamControllerMetadata")
            .field("handle", &PixSteamControllerMetadata::handle)
            .field("actionSet", &PixSteamControllerMetadata::actionSet)
            .field("active", &PixSteamControllerMetadata::active)
            .field("connected", &PixSteamControllerMetadata::connected)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixSteamControllerMetadata)
