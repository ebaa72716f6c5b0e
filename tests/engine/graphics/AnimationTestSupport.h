// Shared set-up of the animation tests: a sprite over an atlas of named
// frames, and a recorder of the controller's frame and finish callbacks in the
// order they come.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixFrame.h"
#include "PixMake.h"
#include "PixSprite.h"

class AnimationTest : public GraphicsTest {
protected:
    // A sprite whose frames are named, in collection order, by the names.
    PixSprite::Ptr spriteWithFrames(const std::vector<std::string>& names) {
        std::string text;
        for (size_t i = 0; i < names.size(); i++)
            text += names[i] + " = " + std::to_string(i * 4) + " 0 4 4\n";
        auto atlas = PixAtlasFrames::fromSpriteSheetPacker(PixGraphic::fromBitmapData(bitmap(256, 4)), text);
        auto sprite = make<PixSprite>();
        sprite->set_frames(atlas);
        return sprite;
    }
    // A sprite with frames f0 ... f(count - 1).
    PixSprite::Ptr spriteWithCount(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; i++) names.push_back("f" + std::to_string(i));
        return spriteWithFrames(names);
    }
    // Records every callback as "frame <name> <frame number> <index>" or "finish <name>".
    void record(const PixSprite::Ptr& sprite) {
        sprite->animation->callback = [this](const std::optional<std::string>& name, int number, int index) {
            events.push_back("frame " + name.value_or("null") + " " + std::to_string(number) + " " +
                             std::to_string(index));
        };
        sprite->animation->finishCallback = [this](const std::optional<std::string>& name) {
            events.push_back("finish " + name.value_or("null"));
        };
    }
    static std::vector<int> framesOf(const std::shared_ptr<PixAnimation>& animation) {
        return animation && animation->frames ? *animation->frames : std::vector<int>{};
    }

    std::vector<std::string> events;
};
