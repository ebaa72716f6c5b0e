// The engine's built-in assets: the names of its two fonts, the drawing of the
// engine logo, access to built-in bitmaps and sounds in the display kit's asset
// library, the frames of the built-in virtual-pad graphic, and the two rules
// that turn a graphic source (a bitmap, a bitmap class or an asset id) into
// bitmap data and into a cache key.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "PixGraphicSource.h"
#include "PixReflectable.h"

class PixAtlasFrames;
class PixBitmapClass;
namespace displaykit {
class BitmapData;
class Graphics;
class Sound;
}  // namespace displaykit

class PixAssets {
    PIX_STATICS(PixAssets)
public:
    PixAssets() = delete;

    // Name under which the engine's default font is registered.
    static std::string FONT_DEFAULT;
    // Name of the debugger's font.
    static std::string FONT_DEBUGGER;

    // Draws the engine logo into the square (0, 0) to (100, 100): five filled polygons.
    static void drawLogo(displaykit::Graphics& graphics);
    // The library's bitmap for the id, read without the library's cache; null
    // (silently) when the library has no asset of that id, and null with one
    // trace when its file does not decode (PixAssetLoader).
    static std::shared_ptr<displaykit::BitmapData> getBitmapData(const std::string& id);
    // A new instance of the class made with the arguments 0 and 0.
    static std::shared_ptr<displaykit::BitmapData> getBitmapFromClass(const PixBitmapClass& source);
    // The library's sound for the id followed by ".ogg", through the library's
    // cache; null when there is no such sound or its file does not decode.
    static std::shared_ptr<displaykit::Sound> getSound(const std::string& id);
    // The atlas frames of the built-in virtual-pad graphic.
    static std::shared_ptr<PixAtlasFrames> getVirtualInputFrames();
    // A bitmap unchanged, an instance of a class, the asset of an id; else null.
    static std::shared_ptr<displaykit::BitmapData> resolveBitmapData(const PixGraphicSource& graphic);
    // The given key, else a class's full name or an id itself; null for a bitmap or nothing.
    static std::optional<std::string> resolveKey(const PixGraphicSource& graphic,
                                                 const std::optional<std::string>& key = std::nullopt);
};
