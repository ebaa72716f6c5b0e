/*
 * Describes the input manager contract to the reflection system as an interface that builds on
 * IPixDestroyable.
 */
#include "IPixInputManager.h"

#include "PixClass.h"

const PixClass& IPixInputManager::staticClass() {
    static const PixClass& cls = PixClass::define<IPixInputManager>("pix.input.IPixInputManager")
                                     .implements<IPixDestroyable>()
                                     .asInterface()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(IPixInputManager)
