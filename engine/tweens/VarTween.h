// The field tween: animates numeric fields of any object (a reflectable
// engine object or a Dynamic record), named in a values record that maps
// field names, or dotted paths such as "scale.x", to end values. The start
// values are read at the first update past the delay, and every update then
// writes start + range * scale into the fields, through their setters.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixReflect.h"
#include "PixTween.h"

// One animated field: the object that owns it (reached by following the key's
// path), the field's name, its value when it was read and end - start.
struct VarTweenProperty {
    Dynamic object;
    std::string field;
    double startValue = 0;
    double range = 0;
    // The field resolved once, for cheap writes at every update.
    std::optional<PixFieldHandle> handle;
};

class VarTween : public PixTween {
    PIX_CLASS(VarTween)
public:
    using PropertyList = std::vector<VarTweenProperty>;

    Dynamic _object;
    Dynamic _properties;
    // Null before the set-up and after destroy; empty until the start values are read.
    std::shared_ptr<PropertyList> _propertyInfos;

    VarTween() = default;

    // The set-up: target, values record and duration; starts the run.
    std::shared_ptr<VarTween> tween(Dynamic object, Dynamic properties, double duration);
    // Reads the start values; throws a PixError for an unusable values
    // record, a path step that reaches no object, a missing field or a
    // start value that is not a number.
    void initializeVars();

    void update(double elapsed) override;
    void destroy() override;
};
