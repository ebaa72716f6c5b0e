// The frame collection of a texture atlas: one graphic whose bitmap holds many
// named pictures, read from a description in one of the packers' formats.
// Each reader is cached per graphic: a graphic that already has an atlas
// collection without border is never read again.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "PixFramesCollection.h"
#include "PixGraphicSource.h"

class PixAtlasFrames : public PixFramesCollection {
    PIX_CLASS(PixAtlasFrames)
public:
    using Ptr = std::shared_ptr<PixAtlasFrames>;

    PixAtlasFrames() = default;
    void init(const std::shared_ptr<PixGraphic>& parent, const std::shared_ptr<PixPoint>& border = nullptr);

    // The graphic's atlas collection with that border (none: a zero border), or none.
    static Ptr findFrame(const std::shared_ptr<PixGraphic>& graphic,
                         const std::shared_ptr<PixPoint>& border = nullptr);
    // One picture per line: a name, "=", then x, y, width and height separated by
    // single spaces. The description is the text itself or the id of a text asset.
    static Ptr fromSpriteSheetPacker(const PixGraphicSource& source,
                                     const std::optional<std::string>& description);

    std::shared_ptr<PixFramesCollection> addBorder(const std::shared_ptr<PixPoint>& border) override;
};
