/*
 * Stores a tracker profile and converts its class references to and from run-time values. Scripts
 * and other reflective callers see classes as Dynamic values, while the profile holds plain
 * PixClass pointers; classValue and classFrom bridge the two. Both optional lists keep "not given"
 * apart from "empty" in the conversions here.
 */
#include "TrackerProfile.h"

#include "LabelValuePair.h"
#include "PixClass.h"
#include "PixStringUtil.h"

void TrackerProfile::init(const PixClass* ObjectClass, std::optional<std::vector<std::string>> Variables,
                          std::optional<std::vector<const PixClass*>> Extensions) {
    objectClass = ObjectClass;
    variables = std::move(Variables);
    extensions = std::move(Extensions);
}

void TrackerProfile::init(const Dynamic& ObjectClass, std::optional<std::vector<std::string>> Variables,
                          std::optional<std::vector<const PixClass*>> Extensions) {
    init(classFrom(ObjectClass), std::move(Variables), std::move(Extensions));
}

Dynamic TrackerProfile::classValue(const PixClass* cls) { return PixClass::value(cls); }

const PixClass* TrackerProfile::classFrom(const Dynamic& value) { return PixClass::fromValue(value); }

namespace {
Dynamic variablesValue(const std::optional<std::vector<std::string>>& variables) {
    // An unset list becomes a null value, while a list with no names becomes an empty array.
    if (!variables) return Dynamic();
    Dynamic list = Dynamic::array();
    for (auto& name : *variables) list.push(name);
    return list;
}

// By class reference (reflection) or by class name (text form).
Dynamic extensionsValue(const std::optional<std::vector<const PixClass*>>& extensions, bool asNames) {
    if (!extensions) return Dynamic();
    Dynamic list = Dynamic::array();
    for (auto* cls : *extensions) {
        // A null entry keeps its place as a null value in the text form, as there is no class to
        // ask for a name.
        if (asNames)
            list.push(cls ? Dynamic(cls->name()) : Dynamic());
        else
            list.push(TrackerProfile::classValue(cls));
    }
    return list;
}
}  // namespace

// The text form leaves out objectClass and gives extensions by name.
std::string TrackerProfile::toString() const {
    return PixStringUtil::getDebugString(
        {LabelValuePair::weak("variables", variablesValue(variables)),
         LabelValuePair::weak("extensions", extensionsValue(extensions, true))});
}

const PixClass& TrackerProfile::staticClass() {
    static const PixClass& cls =
        PixClass::define<TrackerProfile>("pix.system.debug.watch.TrackerProfile")
            .custom(
                "objectClass", [](const TrackerProfile& p) { return classValue(p.objectClass); },
                [](TrackerProfile& p, const Dynamic& d) { p.objectClass = classFrom(d); })
            .field("variables", &TrackerProfile::variables)
            .custom(
                "extensions", [](const TrackerProfile& p) { return extensionsValue(p.extensions, false); },
                [](TrackerProfile& p, const Dynamic& d) {
                    // Any value but an array, null included, unsets the list instead of leaving
                    // the old one.
                    if (!d.isArray()) {
                        p.extensions.reset();
                        return;
                    }
                    std::vector<const PixClass*> list;
                    // Entries that are not class references become null pointers, so length and
                    // order are kept: a class followed by 5 gives two entries, the second null.
                    for (size_t i = 0; i < d.size(); i++) list.push_back(classFrom(d.at(i)));
                    p.extensions = std::move(list);
                })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(TrackerProfile)
