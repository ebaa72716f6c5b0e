/*
 * Describes the updater to the reflection system as an input manager with two time fields, which
 * its own empty methods leave at 0.
 */
#include "PixSteamUpdater.h"

#include "PixClass.h"

const PixClass& PixSteamUpdater::staticClass() {
    static const PixClass& cls = PixClass::define<PixSteamUpdater>("pix.input.actions.PixSteamUpdater")
                                     .implements<IPixInputManager>()
                                     .field("controllerTime", &PixSteamUpdater::controllerTime)
                                     .field("originTime", &PixSteamUpdater::originTime)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixSteamUpdater)
