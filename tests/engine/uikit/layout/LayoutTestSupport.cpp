/*
 * Defines the run-time class descriptors of three test widgets. Each is built on the first
 * staticClass() call and held in a function-local static, so later calls return the same object,
 * and a registration macro follows each definition.
 */
#include "LayoutTestSupport.h"

namespace layouttest {

const PixClass& CountingWidget::staticClass() {
    static const PixClass& cls =
        PixClass::define<CountingWidget>("test.layout.CountingWidget").extends<PixUISprite>().build();
    return cls;
}
PIX_REGISTER_CLASS(CountingWidget)

const PixClass& ClickableWidget::staticClass() {
    // The descriptor names the interface as well as the base, matching both C++ bases of the
    // widget.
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

}  // namespace layouttest
