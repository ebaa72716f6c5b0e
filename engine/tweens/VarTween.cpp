/*
 * Animates named fields by reading their values once the delay is over and writing interpolated
 * ones after each base update from then on. tween stores the target with an empty list, the first
 * update past the delay fills that list through initializeVars, and later updates write through
 * it. _propertyInfos steers this: null leaves only the base update, and empty means the fields are
 * still to be read.
 */
#include "VarTween.h"

#include <cmath>

#include "PixClass.h"
#include "PixError.h"

const PixClass& VarTween::staticClass() {
    static const PixClass& cls =
        PixClass::define<VarTween>("pix.tweens.misc.VarTween").extends<PixTween>().build();
    return cls;
}
PIX_REGISTER_CLASS(VarTween)

std::shared_ptr<VarTween> VarTween::tween(Dynamic object, Dynamic properties, double duration) {
    _object = std::move(object);
    _properties = std::move(properties);
    // A fresh list makes a reused tween read its start values again.
    _propertyInfos = std::make_shared<PropertyList>();
    this->duration = duration;
    start();
    return sharedAs<VarTween>();
}

namespace {
bool holdsFields(const Dynamic& v) { return v.isRecord() || v.isObject(); }
}  // namespace

void VarTween::initializeVars() {
    const Dynamic& props = _properties;
    if (props.isNull() || props.isBool() || props.isNumber() || props.isOpaque())
        throw PixError("Unsupported properties container - use an object containing key/value pairs.");
    if (!holdsFields(props)) return;
    std::vector<std::string> keys = PixReflect::fields(props);
    if (keys.empty()) return;

    // Built aside, so a failure leaves no half-read list behind.
    PropertyList infos;
    for (const std::string& key : keys) {
        Dynamic target = _object;
        size_t begin = 0;
        size_t dot;
        // For "scale.x" the loop steps from the target into its scale object and leaves x as the
        // field to animate; a key without dots stays on the target itself.
        while ((dot = key.find('.', begin)) != std::string::npos) {
            std::string part = key.substr(begin, dot - begin);
            target = PixReflect::getField(target, part);
            if (!holdsFields(target))
                throw PixError("The object does not have the property \"" + part + "\" in \"" + key + "\"");
            begin = dot + 1;
        }
        std::string field = key.substr(begin);
        Dynamic value = PixReflect::getField(target, field);
        if (value.isNull()) throw PixError("The object does not have the property \"" + field + "\"");
        double startValue = value.asFloat();
        if (std::isnan(startValue)) throw PixError("The property \"" + field + "\" is not numeric.");
        // Dotted keys are looked up whole in the values record.
        double endValue = PixReflect::getField(props, key).asFloat();

        VarTweenProperty info;
        info.object = target;
        info.field = field;
        info.startValue = startValue;
        // From 10 to 30 the range is 20, so a scale of 0.5 writes 20.
        info.range = endValue - startValue;
        info.handle = PixReflect::resolve(target, field);
        infos.push_back(std::move(info));
    }
    if (_propertyInfos) *_propertyInfos = std::move(infos);
}

void VarTween::update(double elapsed) {
    // Keeps the tween alive to the end of this call, even if a callback drops the last other
    // reference.
    auto keep = sharedAs<VarTween>();
    double delay = executions > 0 ? loopDelay : startDelay;
    if (delay > _secondsSinceStart || !_propertyInfos) {
        PixTween::update(elapsed);
        return;
    }
    // Done before the base update, so the start values are read before this step's progress is
    // worked out.
    if (_propertyInfos->empty()) initializeVars();
    PixTween::update(elapsed);

    // A callback that destroyed the tween took the list with it.
    auto infos = _propertyInfos;
    if (!infos) return;
    // The local pointer keeps the list alive if a setter destroys the tween halfway through.
    for (const VarTweenProperty& info : *infos) {
        Dynamic value = info.startValue + info.range * scale;
        if (info.handle)
            info.handle->set(value);
        else
            PixReflect::setField(info.object, info.field, value);
    }
}

void VarTween::destroy() {
    PixTween::destroy();
    _object = nullptr;
    _properties = nullptr;
    _propertyInfos = nullptr;
}
