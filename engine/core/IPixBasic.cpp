/*
 * Registers the marker with reflection as an interface, without members.
 */
#include "IPixBasic.h"

#include "PixClass.h"

const PixClass& IPixBasic::staticClass() {
    static const PixClass& cls = PixClass::define<IPixBasic>("pix.IPixBasic").asInterface().build();
    return cls;
}
PIX_REGISTER_CLASS(IPixBasic)
