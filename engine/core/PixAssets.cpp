/*
 * Turns ids, bitmap classes and ready bitmaps into image data, sound and atlas frames, and draws
 * the logo from fixed polygons. Lookups by id first ask the display kit whether the asset exists
 * and only then go through PixAssetLoader, which deals with files that do not decode.
 * resolveBitmapData and resolveKey switch over the same source kinds, one giving the pixels and
 * the other the name to cache them under, so a new kind has to be added to both.
 */
#include "PixAssets.h"

#include "GraphicVirtualInput.h"
#include "PixAssetLoader.h"
#include "PixAtlasFrames.h"
#include "PixClass.h"
#include "PixGraphic.h"
#include "VirtualInputData.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/sound/Sound.h"

std::string PixAssets::FONT_DEFAULT = "Nokia Cellphone FC Small";
std::string PixAssets::FONT_DEBUGGER = "Monsterrat";

const PixClass& PixAssets::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixAssets>("pix.system.PixAssets")
            .staticField("FONT_DEFAULT", &PixAssets::FONT_DEFAULT)
            .staticField("FONT_DEBUGGER", &PixAssets::FONT_DEBUGGER)
            .customStatic(
                "getBitmapData",
                [] {
                    // Registered by hand because the result is a display kit object, which travels
                    // as an opaque value. The test for an empty argument list keeps a[0] from
                    // being read when the caller passes nothing.
                    return PixFunction::value(
                        [](const PixFunction::Args& a) {
                            return Dynamic::opaque(getBitmapData(a.empty() ? "" : a[0].str()));
                        },
                        "getBitmapData");
                },
                nullptr)
            .customStatic(
                "getSound",
                [] {
                    return PixFunction::value(
                        [](const PixFunction::Args& a) {
                            return Dynamic::opaque(getSound(a.empty() ? "" : a[0].str()));
                        },
                        "getSound");
                },
                nullptr)
            .staticMethod("getVirtualInputFrames", &PixAssets::getVirtualInputFrames)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixAssets)

namespace {
// One filled polygon of the logo: a 0xRRGGBB colour, with the alpha given separately to beginFill,
// and an outline whose last point repeats the first so that the shape is closed.
struct LogoPiece {
    uint32_t color;
    std::vector<std::pair<double, double>> points;
};
}  // namespace

void PixAssets::drawLogo(displaykit::Graphics& graphics) {
    // Neighbouring pieces share their corner points, so they meet without a gap: the top left
    // piece and the centre both use (50, 13) and (13, 50). Moving such a point means changing it
    // in both pieces.
    static const LogoPiece pieces[] = {
        // centre
        {0x00B922,
         {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}, {50, 13}}},
        // top left
        {0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}, {0, 0}}},
        // top right
        {0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}, {100, 0}}},
        // bottom left
        {0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}, {0, 100}}},
        // bottom right
        {0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}, {100, 100}}},
    };
    for (const auto& piece : pieces) {
        graphics.beginFill(piece.color, 1);
        // The first point only places the pen and the loop draws from the second on, so the
        // centre's nine points make eight edges. Each piece needs at least one point, since
        // points[0] is read unchecked.
        graphics.moveTo(piece.points[0].first, piece.points[0].second);
        for (size_t i = 1; i < piece.points.size(); i++)
            graphics.lineTo(piece.points[i].first, piece.points[i].second);
        graphics.endFill();
    }
}

std::shared_ptr<displaykit::BitmapData> PixAssets::getBitmapData(const std::string& id) {
    // Asked first so that an unknown id gives null quietly; PixAssetLoader catches only decode
    // errors.
    if (!displaykit::Assets::exists(id)) return nullptr;
    return PixAssetLoader::getBitmapData(id, false);
}

std::shared_ptr<displaykit::BitmapData> PixAssets::getBitmapFromClass(const PixBitmapClass& source) {
    return source.create(0, 0);
}

std::shared_ptr<displaykit::Sound> PixAssets::getSound(const std::string& id) {
    // The extension is added here, so callers pass the bare id: "beep" looks for "beep.ogg".
    std::string path = id + ".ogg";
    if (!displaykit::Assets::exists(path)) return nullptr;
    return PixAssetLoader::getSound(path, true);
}

std::shared_ptr<PixAtlasFrames> PixAssets::getVirtualInputFrames() {
    auto bitmap = GraphicVirtualInput::bitmapClass().create(0, 0);
    auto graphic = PixGraphic::fromBitmapData(bitmap);
    return PixAtlasFrames::fromSpriteSheetPacker(graphic, std::string(VirtualInputData::text));
}

std::shared_ptr<displaykit::BitmapData> PixAssets::resolveBitmapData(const PixGraphicSource& graphic) {
    switch (graphic.kind()) {
        case PixGraphicSource::Kind::BITMAP:
            return graphic.bitmap();
        case PixGraphicSource::Kind::CLASS:
            return getBitmapFromClass(*graphic.bitmapClass());
        case PixGraphicSource::Kind::STRING:
            return getBitmapData(graphic.string());
        default:
            return nullptr;
    }
}

std::optional<std::string> PixAssets::resolveKey(const PixGraphicSource& graphic,
                                                 const std::optional<std::string>& key) {
    // A given key wins whatever the source is, even an empty string, because only its presence is
    // tested.
    if (key) return key;
    switch (graphic.kind()) {
        case PixGraphicSource::Kind::CLASS:
            return graphic.bitmapClass()->name();
        case PixGraphicSource::Kind::STRING:
            return graphic.string();
        // A ready bitmap carries no name to derive a key from, so the caller has to choose one.
        default:
            return std::nullopt;
    }
}
