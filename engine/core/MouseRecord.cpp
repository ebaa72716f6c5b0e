/*
 * Describes the record's four integers to the class table under their own names, so that they can
 * be reached by name; filling them is left to the constructor and init.
 */
#include "MouseRecord.h"

#include "PixClass.h"

const PixClass& MouseRecord::staticClass() {
    static const PixClass& cls = PixClass::define<MouseRecord>("pix.system.replay.MouseRecord")
                                     .field("x", &MouseRecord::x)
                                     .field("y", &MouseRecord::y)
                                     .field("button", &MouseRecord::button)
                                     .field("wheel", &MouseRecord::wheel)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(MouseRecord)
