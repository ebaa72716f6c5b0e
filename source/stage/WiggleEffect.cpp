/*
 * Couples wave settings to a shader. Each setter stores its value in the field and writes it to
 * the matching uniform, so assigning a field directly leaves the shader unchanged; update moves
 * the waves by letting uTime grow.
 */
#include "WiggleEffect.h"

#include <string>

#include "PixClass.h"
#include "WiggleShader.h"
#include "displaykit/render/ShaderParameter.h"

const PixClass& WiggleEffect::staticClass() {
    static const PixClass& cls =
        PixClass::define<WiggleEffect>("WiggleEffect")
            .field("waveSpeed", &WiggleEffect::waveSpeed, &WiggleEffect::set_waveSpeed)
            .field("waveFrequency", &WiggleEffect::waveFrequency, &WiggleEffect::set_waveFrequency)
            .field("waveAmplitude", &WiggleEffect::waveAmplitude, &WiggleEffect::set_waveAmplitude)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(WiggleEffect)

void WiggleEffect::init() {
    // Plain assignments, because the setters write through shader, which is created further down.
    waveSpeed = 0;
    waveFrequency = 0;
    waveAmplitude = 0;
    effectType = WiggleEffectType::DREAMY;
    shader = std::make_shared<WiggleShader>();
    shader->uTime->value = {0.0};
}

std::optional<WiggleEffectType> WiggleEffect::set_effectType(std::optional<WiggleEffectType> value) {
    effectType = value;
    int index = -1;
    if (value) {
        // The shader receives the case's position in the name list, so reordering the enum's cases
        // changes the number sent for each.
        const std::string name = pixEnumName(*value);
        const auto& names = PixEnumInfo<WiggleEffectType>::cases;
        for (size_t i = 0; i < names.size(); i++)
            if (name == names[i]) index = static_cast<int>(i);
    }
    shader->effectType->value = {static_cast<double>(index)};
    return value;
}

double WiggleEffect::set_waveSpeed(double value) {
    waveSpeed = value;
    shader->uSpeed->value = {value};
    return value;
}

double WiggleEffect::set_waveFrequency(double value) {
    waveFrequency = value;
    shader->uFrequency->value = {value};
    return value;
}

double WiggleEffect::set_waveAmplitude(double value) {
    waveAmplitude = value;
    shader->uWaveAmplitude->value = {value};
    return value;
}

void WiggleEffect::update(double elapsed) {
    // Time accumulates in the uniform itself: from 0, two calls with 0.5 give 1.0. An empty value
    // counts as 0.
    auto& value = shader->uTime->value;
    if (value.empty())
        value = {elapsed};
    else
        value[0] += elapsed;
}
