// A texture input of a shader (a sampler2D uniform in its sources), such as
// `bitmap`: the BitmapData to sample and how to sample it.
#pragma once
#include <memory>
#include <string>

#include "displaykit/render/TextureFilter.h"

namespace displaykit {

class BitmapData;

class ShaderInput {
public:
    ShaderInput(std::string name, int index) : name(std::move(name)), index(index) {}

    std::string name;
    // Texture unit, in declaration order.
    int index;
    std::shared_ptr<BitmapData> input;
    TextureFilter filter = TextureFilter::NEAREST;
    TextureWrap wrap = TextureWrap::CLAMP;
    MipFilter mipFilter = MipFilter::MIPNONE;
};

}  // namespace displaykit
