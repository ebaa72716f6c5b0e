#include "PixUITypedButton.h"

const PixClass& PixUITypedButtonBase::staticClass() {
    using B = PixUITypedButtonBase;
    static const PixClass& cls =
        PixClass::define<B>("pix.addons.ui.PixUITypedButton")
            .implements<IPixUIButton>()
            .implements<IPixUIWidget>()
            .implements<IResizable>()
            .implements<IHasParams>()
            .implements<IPixUIClickable>()
            .implements<ICursorPointable>()
            .staticConstant("CLICK_EVENT", &B::CLICK_EVENT)
            .staticConstant("OVER_EVENT", &B::OVER_EVENT)
            .staticConstant("DOWN_EVENT", &B::DOWN_EVENT)
            .staticConstant("OUT_EVENT", &B::OUT_EVENT)
            .factory([] { return std::static_pointer_cast<PixReflectable>(make<PixUITypedButton<PixSprite>>()); })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUITypedButtonBase)

using PixUITextTypedButton = PixUITypedButton<PixUIText>;
using PixSpriteTypedButton = PixUITypedButton<PixSprite>;
PIX_REGISTER_CLASS(PixUITextTypedButton)
PIX_REGISTER_CLASS(PixSpriteTypedButton)

template class PixTypedButton<PixUIText>;
template class PixUITypedButton<PixUIText>;
template class PixUITypedButton<PixSprite>;
