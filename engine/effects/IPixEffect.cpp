/*
 * Describes the effect contract to the class registry as an interface that builds on
 * IPixDestroyable, with no constructor registered.
 */
#include "IPixEffect.h"

#include "PixClass.h"

const PixClass& IPixEffect::staticClass() {
    static const PixClass& cls = PixClass::define<IPixEffect>("pix.addons.effects.chainable.IPixEffect")
                                     .implements<IPixDestroyable>()
                                     .asInterface()
                                     .build();
    return cls;
}
