#include "PixPath.h"

#include "PixClass.h"

const PixClass& PixPath::staticClass() {
    static const PixClass& cls = PixClass::define<PixPath>("pix.util.PixPath")
                                     .implements<IPixDestroyable>()
                                     .field("active", &PixPath::active)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixPath)

// The nodes and the steering towards them belong to the path's node list,
// which this class gains with its traversal modes.
void PixPath::update(double) {}

void PixPath::destroy() { object.reset(); }
