#include "DebuggerFrontEnd.h"

#include "PixClass.h"

const PixClass& DebuggerFrontEnd::staticClass() {
    static const PixClass& cls =
        PixClass::define<DebuggerFrontEnd>("pix.system.frontEnds.DebuggerFrontEnd")
            .field("precision", &DebuggerFrontEnd::precision)
            .field("toggleKeys", &DebuggerFrontEnd::toggleKeys)
            .field("drawDebug", &DebuggerFrontEnd::drawDebug, &DebuggerFrontEnd::set_drawDebug)
            .field("visible", &DebuggerFrontEnd::visible, &DebuggerFrontEnd::set_visible)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(DebuggerFrontEnd)

void DebuggerFrontEnd::init() {
    visible = false;
    drawDebug = false;
    toggleKeys = {113, 192, 220};
    precision = 3;
}

bool DebuggerFrontEnd::set_drawDebug(bool value) { return drawDebug = value; }

bool DebuggerFrontEnd::set_visible(bool value) { return visible = value; }

std::shared_ptr<PixSystemButton> DebuggerFrontEnd::addButton(int, std::shared_ptr<displaykit::BitmapData>,
                                                             std::function<void()>, bool, bool) {
    return nullptr;
}

void DebuggerFrontEnd::removeButton(std::shared_ptr<PixSystemButton>, bool) {}

std::shared_ptr<PixReflectable> DebuggerFrontEnd::track(const Dynamic&, const std::string&) {
    return nullptr;
}

void DebuggerFrontEnd::setLayout(PixDebuggerLayout) {}

void DebuggerFrontEnd::resetLayout() {}

void DebuggerFrontEnd::addTrackerProfile(std::shared_ptr<TrackerProfile>) {}
