/*
 * Builds the class record for a test state once and registers it by name.
 */
#include "MenusTestSupport.h"

namespace menustest {
const PixClass &MenuEventState::staticClass() {
    static const PixClass &cls =
        PixClass::define<MenuEventState>("test.MenuEventState").extends<PixUIState>().build();
    return cls;
}
PIX_REGISTER_CLASS(MenuEventState)
}  // namespace menustest
