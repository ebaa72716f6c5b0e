// The description of one state transition: the effect ("fade", "tiles" or
// "none"), its colour, length, direction, tile set, the fade's tween options
// and the screen area covered. Records are shared by reference between the
// states that use them; the effects read them and write two things back (the
// fade's "onComplete" option and the tile effect's default tile set).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Dynamic.h"
#include "IPixDestroyable.h"
#include "PixColor.h"
#include "PixGraphicSource.h"
#include "PixReflectable.h"

class PixPoint;
class PixRect;

// The tile set of the tile effect; every entry may be missing.
struct TransitionTileInfo {
    // The sheet: one tile growing from empty to full, frames in a row; none
    // means the built-in diamond sheet.
    PixGraphicSource asset;
    // Size of one frame, and the spacing of the tiles (positive).
    std::optional<int> width;
    std::optional<int> height;
    // Speed of the tiles' growing and shrinking; 40 when missing.
    std::optional<int> frameRate;
};

class TransitionData : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(TransitionData)
public:
    using PointPtr = std::shared_ptr<PixPoint>;
    using RectPtr = std::shared_ptr<PixRect>;
    using TileInfoPtr = std::shared_ptr<TransitionTileInfo>;

    // "fade", "tiles" or "none"; a record without one still counts as a transition.
    std::optional<std::string> type = std::string("fade");
    TileInfoPtr tileData;
    PixColor color = PixColor::WHITE;
    // Seconds: the fade's tween, or the spread of the tiles' start delays.
    double duration = 1.0;
    // Signs choose the wipe or the starting corner; magnitudes scale the tile delays.
    PointPtr direction;
    // Handed to the fade's tween; holds "onComplete" (none at first).
    Dynamic tweenOptions;
    // Screen area the effect covers.
    RectPtr region;

    TransitionData() = default;
    // Missing values take the defaults; the region defaults to the game area
    // as it is now. Objects given are stored themselves, not copied.
    void init(std::optional<std::string> TransType = std::string("fade"),
              std::optional<PixColor> Color = std::nullopt, std::optional<double> Duration = std::nullopt,
              PointPtr Direction = nullptr, TileInfoPtr TileData = nullptr, RectPtr Region = nullptr);

    // Drops the tile set, direction, options (emptied first) and region. A
    // second call finds nothing left and does nothing.
    void destroy() override;
};
