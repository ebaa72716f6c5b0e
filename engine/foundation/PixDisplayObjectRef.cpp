/*
 * Describes the handle to reflection as nine named fields, each a getter and setter pair that
 * forwards to the kit object in target. Eight are numbers and share one helper, while visible is
 * boolean and is written out by itself. Nothing is cached in the handle, so a read shows the kit
 * object's current value.
 */
#include "PixDisplayObjectRef.h"

#include "PixClass.h"
#include "displaykit/display/DisplayObject.h"

namespace {
using Ref = PixDisplayObjectRef;
using Object = displaykit::DisplayObject;

// A number field of the kit object: null without an object, and written only when there is one.
template <class Get, class Set>
void number(PixClass::Builder<Ref>& b, const char* name, Get get, Set set) {
    // The accessors are captured by value because these lambdas are used after this helper has
    // returned; captured references would dangle.
    b.custom(
        name, [get](const Ref& r) { return r.target ? Dynamic(get(*r.target)) : Dynamic(); },
        [set](Ref& r, const Dynamic& v) {
            if (r.target) set(*r.target, v.asFloat());
        });
}
}  // namespace

const PixClass& PixDisplayObjectRef::staticClass() {
    // The static local runs the lambda on the first call only, so later calls return the same
    // description.
    static const PixClass& cls = []() -> const PixClass& {
        auto b = PixClass::define<Ref>("pix.util.PixDisplayObjectRef");
        number(
            b, "x", [](const Object& o) { return o.get_x(); }, [](Object& o, double v) { o.set_x(v); });
        number(
            b, "y", [](const Object& o) { return o.get_y(); }, [](Object& o, double v) { o.set_y(v); });
        number(
            b, "scaleX", [](const Object& o) { return o.get_scaleX(); },
            [](Object& o, double v) { o.set_scaleX(v); });
        number(
            b, "scaleY", [](const Object& o) { return o.get_scaleY(); },
            [](Object& o, double v) { o.set_scaleY(v); });
        number(
            b, "rotation", [](const Object& o) { return o.get_rotation(); },
            [](Object& o, double v) { o.set_rotation(v); });
        number(
            b, "alpha", [](const Object& o) { return o.get_alpha(); },
            [](Object& o, double v) { o.set_alpha(v); });
        number(
            b, "width", [](const Object& o) { return o.get_width(); },
            [](Object& o, double v) { o.set_width(v); });
        number(
            b, "height", [](const Object& o) { return o.get_height(); },
            [](Object& o, double v) { o.set_height(v); });
        // The helper above converts with asFloat, so a boolean field needs its own pair; the rule
        // for a missing target is the same.
        b.custom(
            "visible", [](const Ref& r) { return r.target ? Dynamic(r.target->get_visible()) : Dynamic(); },
            [](Ref& r, const Dynamic& v) {
                if (r.target) r.target->set_visible(v.asBool());
            });
        return b.build();
    }();
    return cls;
}
PIX_REGISTER_CLASS(PixDisplayObjectRef)

void PixDisplayObjectRef::init(std::shared_ptr<displaykit::DisplayObject> object) {
    target = std::move(object);
}

std::shared_ptr<PixDisplayObjectRef> PixDisplayObjectRef::of(
    std::shared_ptr<displaykit::DisplayObject> object) {
    // A null object yields no handle at all, rather than one whose fields read null and drop
    // writes.
    if (!object) return nullptr;
    return make<PixDisplayObjectRef>(std::move(object));
}
