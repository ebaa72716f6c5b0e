// The frame collection of a texture atlas: one graphic whose bitmap holds many
// named pictures, read from a description in one of the packers' formats (the
// XML atlas of "SubTexture" elements, the packer's line format, the JSON and
// generic-XML texture-packer exports and the seven-lines-per-picture text).
// Each reader is cached per graphic: a graphic that already has an atlas
// collection without border is never read again, whatever description is
// passed. A description is the text itself or the id of a text asset.
//
// A reader that fails part-way takes its unfinished collection off the
// graphic before the error reaches the caller, so a later read starts afresh
// instead of finding a half-read atlas.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "PixFramesCollection.h"
#include "PixGraphicSource.h"

class PixAtlasFrames : public PixFramesCollection {
    PIX_CLASS(PixAtlasFrames)
public:
    using Ptr = std::shared_ptr<PixAtlasFrames>;
    using Description = std::optional<std::string>;

    PixAtlasFrames() = default;
    void init(const std::shared_ptr<PixGraphic>& parent, const std::shared_ptr<PixPoint>& border = nullptr);

    // The graphic's atlas collection with that border (none: a zero border), or none.
    static Ptr findFrame(const std::shared_ptr<PixGraphic>& graphic,
                         const std::shared_ptr<PixPoint>& border = nullptr);

    // The XML atlas: every "SubTexture" child of the first element, with
    // "name", "x", "y", "width" and "height", the trim attributes "frameX",
    // "frameY", "frameWidth" and "frameHeight", and "rotated", "flipX" and
    // "flipY" ("true" exactly). A missing required attribute throws
    // "SubTexture is missing attribute <name>".
    static Ptr fromSparrow(const PixGraphicSource& source, const Description& description);
    // How the packer reader takes lines it cannot read whole.
    enum class PackerLines {
        ANY,    // each becomes a picture anyway (a missing field or one without a number counts as 0)
        WHOLE,  // the first one fails the read
    };
    // One picture per line: a name, "=", then x, y, width and height separated by
    // single spaces; a byte order mark before the first name is dropped. A line
    // is read whole when its name is not empty and has no control characters and
    // each of its first four fields starts with a number ("+0", "-1", "4.0" read
    // 0, -1 and 4); further fields and text after a second "=" are not read. With
    // WHOLE, an empty text throws PixError "it holds no picture" and a line not
    // read whole "line <n> is not "name = x y width height"", and the graphic
    // keeps no atlas from it.
    static Ptr fromSpriteSheetPacker(const PixGraphicSource& source, const Description& description,
                                     PackerLines lines = PackerLines::ANY);
    // The JSON export: "frames" as an array of records named by "filename", or
    // as a record of records named by their keys. A string description is
    // parsed (after the asset step); a record is used as it is; null gives none.
    static Ptr fromTexturePackerJson(const PixGraphicSource& source, const Dynamic& description);
    // The generic XML export: every child element of the first element, with
    // "n", "x", "y", "w", "h", the trim attributes "oX", "oY", "oW", "oH" and
    // "r" ("y" for a turned picture).
    static Ptr fromTexturePackerXml(const PixGraphicSource& source, const Description& description);
    // A header of four or five lines, then seven lines per picture: name,
    // turned, position, size, source size, offset (counted from the bottom), index.
    static Ptr fromLibGdx(const PixGraphicSource& source, const Description& description);

    // Adds the picture of one JSON record under the name.
    static void texturePackerHelper(const std::string& name, const Dynamic& frameData,
                                    const std::shared_ptr<PixAtlasFrames>& frames);
    // The integers after the first ":" (up to the first ",") and after the
    // first "," of the line, 0 where there is no number; written into the list.
    static std::vector<int>& getDimensions(const std::string& line, std::vector<int>& list);

    std::shared_ptr<PixFramesCollection> addBorder(const std::shared_ptr<PixPoint>& border) override;
};
