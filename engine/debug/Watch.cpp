/*
 * Describes Watch to the class registry as a Window subclass, constructed by name through
 * Window::construct<Watch>.
 */
#include "Watch.h"

#include "PixClass.h"

const PixClass& Watch::staticClass() {
    static const PixClass& cls =
        PixClass::define<Watch>(CLASS_NAME).extends<Window>().constructor(construct<Watch>).build();
    return cls;
}
PIX_REGISTER_CLASS(Watch)
