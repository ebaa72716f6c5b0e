/*
 * Registers the mouse class for lookup by name and wraps the base update: the global screen
 * position is saved before PixMouse::update and written back afterwards while the switch is off.
 * init turns the switch on, so the pointer starts out following the real mouse.
 */
#include "PixUIMouse.h"

#include "PixClass.h"

const PixClass& PixUIMouse::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixUIMouse>("pix.addons.ui.PixUIMouse")
            .extends<PixMouse>()
            .field("updateGlobalScreenPosition", &PixUIMouse::updateGlobalScreenPosition)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUIMouse)

void PixUIMouse::init(std::shared_ptr<displaykit::Sprite> cursorContainer) {
    updateGlobalScreenPosition = true;
    PixMouse::init(std::move(cursorContainer));
}

void PixUIMouse::update() {
    const int savedX = _globalScreenX;
    const int savedY = _globalScreenY;
    PixMouse::update();
    if (!updateGlobalScreenPosition) {
        _globalScreenX = savedX;
        _globalScreenY = savedY;
    }
}
