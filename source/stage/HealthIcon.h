// A character's square portrait from the icon grid (cells of 150 x 150): one
// animation per character key, its first frame the normal face and its second
// (when there is one) the face shown while that side is losing. The player's
// icons are mirrored through the animations' own flip. With sprTracker set the
// icon rides 10 px right of that sprite and 30 px above it.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "PixSprite.h"

class HealthIcon : public PixSprite {
    PIX_CLASS(HealthIcon)
public:
    // The sprite followed every frame; none leaves the icon where its owner puts it.
    std::shared_ptr<PixSprite> sprTracker;

    HealthIcon() = default;
    // No key (or none given) counts as "hero".
    void init(const std::optional<std::string>& character = std::nullopt, bool isPlayer = false);

    void update(double elapsed) override;
};
