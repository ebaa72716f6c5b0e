/*
 * Builds the reflection record of the tests' pointable sprite once, on first request, with its
 * base class and interface, and registers the class.
 */
#include "CursorTestSupport.h"

#include "PixClass.h"

namespace cursortest {

const PixClass& PointWidget::staticClass() {
    static const PixClass& cls = PixClass::define<PointWidget>("test.cursor.PointWidget")
                                     .extends<PixUISprite>()
                                     .implements<ICursorPointable>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PointWidget)

}  // namespace cursortest
