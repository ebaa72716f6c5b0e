/*
 * Fills a transition record with defaults, exposes part of it by name and releases it again. After
 * init, direction and region are non-null, and TransitionFade relies on that when it reads them;
 * tileData may stay null. Since destroy clears both, it belongs after the last use of the record
 * by a state or effect.
 */
#include "TransitionData.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixPoint.h"
#include "PixRect.h"

const PixClass& TransitionData::staticClass() {
    static const PixClass& cls =
        PixClass::define<TransitionData>("pix.addons.transition.TransitionData")
            .implements<IPixDestroyable>()
            .custom(
                "type", [](const TransitionData& d) { return d.type ? Dynamic(*d.type) : Dynamic(); },
                [](TransitionData& d, const Dynamic& v) {
                    // A value that is not a string clears the type; the record then still passes
                    // get_hasTransIn, but no effect is created for it.
                    d.type = v.isString() ? std::optional<std::string>(v.str()) : std::nullopt;
                })
            .custom(
                "color", [](const TransitionData& d) { return Dynamic(d.color.toInt()); },
                [](TransitionData& d, const Dynamic& v) { d.color = PixColor::fromInt(v.asInt()); })
            .field("duration", &TransitionData::duration)
            .field("tweenOptions", &TransitionData::tweenOptions)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(TransitionData)

void TransitionData::init(std::optional<std::string> TransType, std::optional<PixColor> Color,
                          std::optional<double> Duration, PointPtr Direction, TileInfoPtr TileData,
                          RectPtr Region) {
    type = TransType ? std::move(TransType) : std::optional<std::string>("fade");
    tileData = std::move(TileData);
    color = Color.value_or(PixColor::WHITE);
    // The default replaces a missing duration, not a zero one: a given 0 stays 0.
    duration = Duration.value_or(1.0);
    // With (0, 0) the fade changes its alpha instead of sliding.
    direction = Direction ? std::move(Direction) : make<PixPoint>(0, 0);
    tweenOptions = Dynamic::record({{"onComplete", nullptr}});
    region = Region ? std::move(Region) : make<PixRect>(0, 0, PixG::width, PixG::height);
}

void TransitionData::destroy() {
    tileData = nullptr;
    direction = nullptr;
    if (tweenOptions.isRecord()) {
        // Removes the callback that TransitionFade::start stored here, which is bound to the fade
        // it ran for.
        tweenOptions.set("onComplete", nullptr);
        tweenOptions.set("ease", nullptr);
    }
    tweenOptions = nullptr;
    region = nullptr;
}
