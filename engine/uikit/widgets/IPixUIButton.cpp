#include "IPixUIButton.h"

#include "PixClass.h"

#include "IPixDestroyable.h"

namespace {
// The registry gives the button interface the destroyable interface as its
// base: every button is an engine object and so destroyable, though the C++
// interface does not derive from it (a second base would make the engine
// objects' own one ambiguous).
struct DestroyableButton : IPixUIButton, IPixDestroyable {};
}  // namespace

const PixClass& IPixUIButton::staticClass() {
    static const PixClass& cls = PixClass::define<DestroyableButton>("pix.addons.ui.interfaces.IPixUIButton")
                                     .asInterface()
                                     .implements<IPixDestroyable>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(IPixUIButton)
