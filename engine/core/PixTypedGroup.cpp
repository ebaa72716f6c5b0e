#include "PixTypedGroup.h"

#include "PixClass.h"

const PixClass& pixTypedGroupClass() {
    static const PixClass& cls =
        PixClass::define<PixTypedGroup<PixBasic>>("pix.group.PixGroup")
            .extends<PixBasic>()
            .field("maxSize", &PixTypedGroup<PixBasic>::maxSize, &PixTypedGroup<PixBasic>::set_maxSize)
            .field("length", &PixTypedGroup<PixBasic>::length)
            .build();
    return cls;
}
namespace {
[[maybe_unused]] const bool pixTypedGroupRegistered = (pixTypedGroupClass(), true);
}
