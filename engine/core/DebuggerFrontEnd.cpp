/*
 * Keeps the debugger's settings and exposes them, with the window operations, to reflection. The
 * settings are plain stored values, while the window operations have empty bodies or return null.
 * Two operations need hand-written adapters, which turn loosely typed arguments into the C++
 * parameters and fill in those left out.
 */
#include "DebuggerFrontEnd.h"

#include "PixClass.h"
#include "PixSystemButton.h"
#include "TrackerProfile.h"
#include "displaykit/bitmap/BitmapData.h"

const PixClass& DebuggerFrontEnd::staticClass() {
    static const PixClass& cls =
        PixClass::define<DebuggerFrontEnd>("pix.system.frontEnds.DebuggerFrontEnd")
            .field("precision", &DebuggerFrontEnd::precision)
            .field("toggleKeys", &DebuggerFrontEnd::toggleKeys)
            .field("drawDebug", &DebuggerFrontEnd::drawDebug, &DebuggerFrontEnd::set_drawDebug)
            .field("visible", &DebuggerFrontEnd::visible, &DebuggerFrontEnd::set_visible)
            .method("set_drawDebug", &DebuggerFrontEnd::set_drawDebug)
            .method("set_visible", &DebuggerFrontEnd::set_visible)
            .customMethod("addButton",
                          [](DebuggerFrontEnd& d, const PixFunction::Args& a) {
                              // Reads a missing trailing argument as a null value, so a call with
                              // two arguments does not index past the end of the list.
                              auto at = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
                              Dynamic handler = at(2);
                              std::function<void()> up;
                              // The handler is captured by value because the wrapper may outlive
                              // this call's arguments. If the third argument is not a function,
                              // the wrapper stays empty.
                              if (PixFunction::isFunction(handler))
                                  up = [handler] { PixFunction::call(handler); };
                              return PixDynamicConvert<std::shared_ptr<PixSystemButton>>::to(
                                  d.addButton(at(0).asInt(), at(1).opaqueAs<displaykit::BitmapData>(), up,
                                              at(3).asBool(), at(4).asBool()));
                          })
            .customMethod("removeButton",
                          [](DebuggerFrontEnd& d, const PixFunction::Args& a) {
                              if (a.empty()) return Dynamic();
                              // Only an explicit non-null second argument can turn the layout
                              // update off; left out or null, it counts as true, as in the C++
                              // default.
                              d.removeButton(a[0].opaqueAs<PixSystemButton>(),
                                             a.size() < 2 || a[1].isNull() ? true : a[1].asBool());
                              return Dynamic();
                          })
            .method("track", &DebuggerFrontEnd::track)
            .method("setLayout", &DebuggerFrontEnd::setLayout)
            .method("resetLayout", &DebuggerFrontEnd::resetLayout)
            .method("addTrackerProfile", &DebuggerFrontEnd::addTrackerProfile)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(DebuggerFrontEnd)

void DebuggerFrontEnd::init() {
    // Writes the fields directly, without the setters. Until this has run the key list is empty,
    // whereas the other three settings already hold these values from their initialisers.
    visible = false;
    drawDebug = false;
    toggleKeys = {113, 192, 220};
    precision = 3;
}

bool DebuggerFrontEnd::set_drawDebug(bool value) { return drawDebug = value; }

bool DebuggerFrontEnd::set_visible(bool value) { return visible = value; }

std::shared_ptr<PixSystemButton> DebuggerFrontEnd::addButton(int, std::shared_ptr<displaykit::BitmapData>,
                                                             std::function<void()>, bool, bool) {
    // No button is created and the handler is dropped, so callers have to accept null.
    return nullptr;
}

void DebuggerFrontEnd::removeButton(std::shared_ptr<PixSystemButton>, bool) {}

std::shared_ptr<PixReflectable> DebuggerFrontEnd::track(const Dynamic&, const std::string&) {
    return nullptr;
}

void DebuggerFrontEnd::setLayout(PixDebuggerLayout) {}

void DebuggerFrontEnd::resetLayout() {}

void DebuggerFrontEnd::addTrackerProfile(std::shared_ptr<TrackerProfile>) {}
