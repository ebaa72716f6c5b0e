/*
 * Registers the sprite marker as an interface that extends the basic one.
 */
#include "IPixSprite.h"

#include "PixClass.h"

const PixClass& IPixSprite::staticClass() {
    static const PixClass& cls =
        PixClass::define<IPixSprite>("pix.IPixSprite").asInterface().implements<IPixBasic>().build();
    return cls;
}
PIX_REGISTER_CLASS(IPixSprite)
