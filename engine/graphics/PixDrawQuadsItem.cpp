#include "PixDrawQuadsItem.h"

#include "PixCamera.h"
#include "PixFrame.h"
#include "PixGraphic.h"
#include "PixGraphicsShader.h"
#include "PixMatrix.h"
#include "PixRect.h"
#include "displaykit/ColorTransform.h"
#include "displaykit/Graphics.h"
#include "displaykit/ShaderInput.h"
#include "displaykit/ShaderParameter.h"
#include "displaykit/Sprite.h"

PixDrawQuadsItem::PixDrawQuadsItem() { type = PixDrawItemType::TILES; }

PixDrawQuadsItem::~PixDrawQuadsItem() = default;

void PixDrawQuadsItem::reset() {
    PixDrawBaseItem::reset();
    rects.clear();
    transforms.clear();
    alphas.clear();
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

void PixDrawQuadsItem::dispose() {
    PixDrawBaseItem::dispose();
    rects = {};
    transforms = {};
    alphas = {};
    colorMultipliers.reset();
    colorOffsets.reset();
}

void PixDrawQuadsItem::addQuad(const std::shared_ptr<PixFrame>& frame, const PixMatrix& matrix,
                               const displaykit::ColorTransform* transform) {
    const PixRect& rect = *frame->frame;
    for (double v : {rect.x, rect.y, rect.width, rect.height}) rects.push_back(v);
    for (double v : {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty}) transforms.push_back(v);
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    for (int i = 0; i < VERTICES_PER_QUAD; i++) alphas.push_back(alpha);

    if (!colored && !hasColorOffsets) return;
    if (!colorMultipliers) colorMultipliers.emplace();
    if (!colorOffsets) colorOffsets.emplace();
    for (int i = 0; i < VERTICES_PER_QUAD; i++) {
        if (transform) {
            colorMultipliers->insert(
                colorMultipliers->end(),
                {transform->redMultiplier, transform->greenMultiplier, transform->blueMultiplier, 1.0});
            colorOffsets->insert(colorOffsets->end(), {transform->redOffset, transform->greenOffset,
                                                       transform->blueOffset, transform->alphaOffset});
        } else {
            colorMultipliers->insert(colorMultipliers->end(), {1.0, 1.0, 1.0, 1.0});
            colorOffsets->insert(colorOffsets->end(), {0.0, 0.0, 0.0, 0.0});
        }
    }
}

void PixDrawQuadsItem::setParameterValue(displaykit::ShaderParameter& parameter, bool value) {
    if (parameter.value.empty()) parameter.value.resize(1);
    parameter.value[0] = value ? 1.0 : 0.0;
}

void PixDrawQuadsItem::render(const std::shared_ptr<PixCamera>& camera) {
    if (rects.empty()) return;
    std::shared_ptr<PixGraphicsShader> s = shader ? shader : graphics->shader;

    displaykit::ShaderInput* bitmap = s->bitmap();
    bitmap->input = graphics->bitmap;
    bitmap->filter = camera->antialiasing || antialiasing ? displaykit::TextureFilter::LINEAR
                                                          : displaykit::TextureFilter::NEAREST;
    s->alpha->value = alphas;
    const bool colorTransformed = colored || hasColorOffsets;
    if (colorTransformed) {
        s->colorMultiplier->value = colorMultipliers ? *colorMultipliers : std::vector<double>();
        s->colorOffset->value = colorOffsets ? *colorOffsets : std::vector<double>();
    }
    setParameterValue(*s->hasTransform, true);
    setParameterValue(*s->hasColorTransform, colorTransformed);

    auto& g = camera->canvas->get_graphics();
    g.overrideBlendMode(blend);
    g.beginShaderFill(s, nullptr);
    g.drawQuads(rects, {}, transforms);

    PixDrawBaseItem::render(camera);
}
