/*
 * Supplies the class entries that the pool templates share: the two pool interfaces, the generic
 * pool and the name given to each typed pool. Each entry is built once, on the first call of its
 * function.
 */
#include "PixPool.h"

#include "IPixPooled.h"

const PixClass& IPixDestroyable::staticClass() {
    static const PixClass& cls =
        PixClass::define<IPixDestroyable>("pix.util.IPixDestroyable").asInterface().build();
    return cls;
}

const PixClass& IPixPooled::staticClass() {
    static const PixClass& cls = PixClass::define<IPixPooled>("pix.util.IPixPooled")
                                     .implements<IPixDestroyable>()
                                     .asInterface()
                                     .build();
    return cls;
}

namespace {
struct PoolInterfaceTag {};
struct GenericPoolTag {};
}  // namespace

const PixClass& pixIPixPoolClass() {
    static const PixClass& cls =
        PixClass::define<PoolInterfaceTag>("pix.util.IPixPool").asInterface().build();
    return cls;
}

const PixClass& pixGenericPoolClass() {
    static const PixClass& cls = PixClass::define<GenericPoolTag>("pix.util.PixPool").noFactory().build();
    return cls;
}

std::string pixPoolClassName(const PixClass& pooled) {
    std::string name = "pix.util.PixPool_" + pooled.name();
    // sizeof counts the closing null, so 18 - 1 = 17 starts just past the prefix, whose own dots
    // stay.
    for (size_t i = sizeof("pix.util.PixPool_") - 1; i < name.size(); i++)
        if (name[i] == '.') name[i] = '_';
    return name;
}

PIX_REGISTER_CLASS(IPixDestroyable)
PIX_REGISTER_CLASS(IPixPooled)
namespace {
[[maybe_unused]] const bool poolClassesRegistered = (pixIPixPoolClass(), pixGenericPoolClass(), true);
}
