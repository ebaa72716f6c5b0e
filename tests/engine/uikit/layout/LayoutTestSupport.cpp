#include "LayoutTestSupport.h"

namespace layouttest {

const PixClass& CountingWidget::staticClass() {
    static const PixClass& cls =
        PixClass::define<CountingWidget>("test.layout.CountingWidget").extends<PixUISprite>().build();
    return cls;
}
PIX_REGISTER_CLASS(CountingWidget)

const PixClass& ClickableWidget::staticClass() {
    static const PixClass& cls = PixClass::define<ClickableWidget>("test.layout.ClickableWidget")
                                     .extends<PixUISprite>()
                                     .implements<IPixUIClickable>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(ClickableWidget)

const PixClass& SizedWidget::staticClass() {
    static const PixClass& cls =
        PixClass::define<SizedWidget>("test.layout.SizedWidget").extends<PixUISprite>().build();
    return cls;
}
PIX_REGISTER_CLASS(SizedWidget)

// Registered on first use only, and only while the kit has no menu of its own.
const PixClass& StandInDropDown::staticClass() {
    static const PixClass& cls = PixClass::define<StandInDropDown>("pix.addons.ui.PixUIDropDownMenu")
                                     .extends<PixUIGroup>()
                                     .implements<IPixUIClickable>()
                                     .build();
    return cls;
}

std::shared_ptr<PixBasic> dropDownMenu() {
    static bool standIn = false;
    const PixClass* menu = PixClass::byName("pix.addons.ui.PixUIDropDownMenu");
    if (menu && !standIn) return std::dynamic_pointer_cast<PixBasic>(menu->create());
    standIn = true;
    StandInDropDown::staticClass();  // registers the name
    return make<StandInDropDown>();
}

}  // namespace layouttest
