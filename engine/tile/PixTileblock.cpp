#include "PixTileblock.h"

#include "PixClass.h"

const PixClass& PixTileblock::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixTileblock>("pix.tile.PixTileblock").extends<PixSprite>().build();
    return cls;
}
PIX_REGISTER_CLASS(PixTileblock)

void PixTileblock::init(int X, int Y, int Width, int Height) {
    PixSprite::init(X, Y);
    makeGraphic(Width, Height, PixColor(0), true);
    set_active(false);
    set_immovable(true);
    moves = false;
}

void PixTileblock::destroy() {
    if (tileSprite) tileSprite->destroy();
    tileSprite = nullptr;
    PixSprite::destroy();
}
