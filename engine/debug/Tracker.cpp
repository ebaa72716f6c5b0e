/*
 * Registers Tracker for reflection as a subclass of Watch, adding no members.
 */
#include "Tracker.h"

#include "PixClass.h"

const PixClass& Tracker::staticClass() {
    static const PixClass& cls =
        PixClass::define<Tracker>(CLASS_NAME).extends<Watch>().constructor(construct<Tracker>).build();
    return cls;
}
PIX_REGISTER_CLASS(Tracker)
