/*
 * Switches the paused flag and keeps the cursor's visibility in step with it. Both calls do
 * nothing when the flag already has the wanted value, so repeated calls show or hide the cursor
 * once.
 */
#include "VCRFrontEnd.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixMouse.h"
#include "displaykit/input/Mouse.h"

const PixClass& VCRFrontEnd::staticClass() {
    static const PixClass& cls = PixClass::define<VCRFrontEnd>("pix.system.frontEnds.VCRFrontEnd")
                                     .field("paused", &VCRFrontEnd::paused)
                                     .field("stepRequested", &VCRFrontEnd::stepRequested)
                                     .method("pause", &VCRFrontEnd::pause)
                                     .method("resume", &VCRFrontEnd::resume)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(VCRFrontEnd)

namespace {
// Without a mouse object this is false, so pause and resume then do switch the cursor.
bool systemCursorInUse() { return PixG::mouse && PixG::mouse->useSystemCursor; }
}  // namespace

void VCRFrontEnd::pause() {
    if (paused) return;
    if (!systemCursorInUse()) displaykit::Mouse::show();
    paused = true;
}

void VCRFrontEnd::resume() {
    if (!paused) return;
    if (!systemCursorInUse()) displaykit::Mouse::hide();
    paused = false;
}
