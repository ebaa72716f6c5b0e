/*
 * Gathers quads into parallel lists and draws them with one shader fill. Each addQuad appends 4
 * rectangle values, 6 matrix values and 4 alphas, plus 16 multipliers and 16 offsets in a coloured
 * batch, and render hands the lists to the shader and the canvas. The colour flags must be set
 * before the first quad and stay unchanged until reset, or the colour lists would no longer line
 * up with the quads.
 */
#include "PixDrawQuadsItem.h"

#include "PixCamera.h"
#include "PixFrame.h"
#include "PixGraphic.h"
#include "PixGraphicsShader.h"
#include "PixMatrix.h"
#include "PixRect.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/render/ShaderInput.h"
#include "displaykit/render/ShaderParameter.h"
#include "displaykit/display/Sprite.h"

PixDrawQuadsItem::PixDrawQuadsItem() { type = PixDrawItemType::TILES; }

PixDrawQuadsItem::~PixDrawQuadsItem() = default;

// The shader, colour flags, blend and type keep their values, so whoever reuses the batch has to
// set those that differ.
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

// Flattened: the appends are inlined, so a quad costs a few stores.
[[gnu::flatten]] void PixDrawQuadsItem::addQuad(const std::shared_ptr<PixFrame>& frame,
                                                const PixMatrix& matrix,
                                                const displaykit::ColorTransform* transform) {
    const PixRect& rect = *frame->frame;
    rects.push_back(rect.x);
    rects.push_back(rect.y);
    rects.push_back(rect.width);
    rects.push_back(rect.height);
    transforms.push_back(matrix.a);
    transforms.push_back(matrix.b);
    transforms.push_back(matrix.c);
    transforms.push_back(matrix.d);
    transforms.push_back(matrix.tx);
    transforms.push_back(matrix.ty);
    // A missing transform is neutral: alpha and multipliers are 1 and offsets are 0.
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    static_assert(VERTICES_PER_QUAD == 4);
    alphas.push_back(alpha);
    alphas.push_back(alpha);
    alphas.push_back(alpha);
    alphas.push_back(alpha);

    // Alpha alone does not need the colour lists, since it already travels in alphas.
    if (!colored && !hasColorOffsets) return;
    if (!colorMultipliers) colorMultipliers.emplace();
    if (!colorOffsets) colorOffsets.emplace();
    // The fourth multiplier stays 1 because the alpha multiplier is sent separately through
    // alphas.
    const double multipliers[4] = {transform ? transform->redMultiplier : 1.0,
                                   transform ? transform->greenMultiplier : 1.0,
                                   transform ? transform->blueMultiplier : 1.0, 1.0};
    const double offsets[4] = {
        transform ? transform->redOffset : 0.0, transform ? transform->greenOffset : 0.0,
        transform ? transform->blueOffset : 0.0, transform ? transform->alphaOffset : 0.0};
    // The values are repeated for each vertex, so three quads give 12 alphas and 48 multipliers.
    for (int i = 0; i < VERTICES_PER_QUAD; i++) {
        colorMultipliers->insert(colorMultipliers->end(), multipliers, multipliers + 4);
        colorOffsets->insert(colorOffsets->end(), offsets, offsets + 4);
    }
}

void PixDrawQuadsItem::setParameterValue(displaykit::ShaderParameter& parameter, bool value) {
    // An empty parameter has no element to write to, so it gets one first; otherwise the first
    // element is overwritten in place.
    if (parameter.value.empty()) parameter.value.resize(1);
    parameter.value[0] = value ? 1.0 : 0.0;
}

void PixDrawQuadsItem::render(const std::shared_ptr<PixCamera>& camera) {
    if (rects.empty()) return;
    // The batch's own shader wins over the graphic's. With neither a shader nor a graphic there is
    // nothing to draw with, so graphics must be set before a batch with quads is rendered.
    std::shared_ptr<PixGraphicsShader> s = shader ? shader : graphics->shader;

    displaykit::ShaderInput* bitmap = s->bitmap();
    bitmap->input = graphics->bitmap;
    // Smoothing on either the camera or the batch is enough for linear filtering.
    bitmap->filter = camera->antialiasing || antialiasing ? displaykit::TextureFilter::LINEAR
                                                          : displaykit::TextureFilter::NEAREST;
    s->alpha->value = alphas;
    const bool colorTransformed = colored || hasColorOffsets;
    // A plain batch leaves the two colour parameters untouched, and hasColorTransform is set to
    // false instead.
    if (colorTransformed) {
        s->colorMultiplier->value = colorMultipliers ? *colorMultipliers : std::vector<double>();
        s->colorOffset->value = colorOffsets ? *colorOffsets : std::vector<double>();
    }
    setParameterValue(*s->hasTransform, true);
    setParameterValue(*s->hasColorTransform, colorTransformed);

    auto& g = camera->canvas->get_graphics();
    // The blend mode is set before the fill and the quads are issued so that it is in place for
    // them.
    g.overrideBlendMode(blend);
    g.beginShaderFill(s, nullptr);
    g.drawQuads(rects, {}, transforms);

    // Counted only here, so an empty batch, which returned at the top, does not add to drawCalls.
    PixDrawBaseItem::render(camera);
}
