/*
 * Registers the root class without a factory; by default, an object's class and text come from
 * this entry.
 */
#include "PixReflectable.h"

#include "PixClass.h"

const PixClass& PixReflectable::staticClass() {
    static const PixClass& cls = PixClass::define<PixReflectable>("PixReflectable").noFactory().build();
    return cls;
}

const PixClass& PixReflectable::pixClass() const { return staticClass(); }

std::string PixReflectable::toString() const { return pixClass().name(); }
