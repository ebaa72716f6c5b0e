// The kit's nine-slice sprite: a UI sprite that shows a source image cut into
// nine sections and painted at any size, corners kept at their natural size
// and edges and middle stretched or repeated. Each painted size is registered
// in the graphic cache under a key naming source, slicing, size, tiling and
// smoothing, so equal requests share one graphic.
//
// The statics are the painter: it cuts sections (kept in a process-wide
// section cache), paints them into a target bitmap, and keeps a use record
// per painting id so that the sections can be dropped when no sprite shows
// that painting any more. The painter's scratch objects are shared and it is
// not re-entrant.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "PixColor.h"
#include "PixGraphicSource.h"
#include "PixRect.h"
#include "PixUISprite.h"
#include "displaykit/geom/Matrix.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

namespace displaykit {
class BitmapData;
}

class PixUI9SliceSprite : public PixUISprite {
    PIX_CLASS(PixUI9SliceSprite)
public:
    using Ptr = std::shared_ptr<PixUI9SliceSprite>;
    using BitmapPtr = std::shared_ptr<displaykit::BitmapData>;
    using Slice9 = std::optional<std::vector<int>>;

    // The uses of one painting: the keys of the nine sections it cut or reused
    // (null once purged) and how many sprites show it.
    struct UseRecord {
        std::optional<std::vector<std::string>> subKeys;
        int useCount = 0;
    };

    // Tile flags: only the bits 0x10 (horizontal) and 0x01 (vertical) count.
    static constexpr int TILE_NONE = 0x00;
    static constexpr int TILE_BOTH = 0x11;
    static constexpr int TILE_H = 0x10;
    static constexpr int TILE_V = 0x01;

    // The source when none is given, and the slicing when none is given.
    static inline const std::string DEFAULT_ASSET = "pix/pix-ui/img/chrome.png";

    static inline int bitmapsCreated = 0;
    static inline bool useSectionCache = true;
    // Absent (null) until first used.
    static inline std::unique_ptr<std::unordered_map<std::string, BitmapPtr>> sectionCache;
    static inline std::unique_ptr<std::map<std::string, UseRecord>> cacheCounter;
    static inline displaykit::Point _staticPoint;
    static inline displaykit::Rectangle _staticRect;
    static inline displaykit::Rectangle _staticRect2;
    static inline const displaykit::Point _staticPointZero{0, 0};
    static inline displaykit::Matrix _staticMatrix;
    // Pooled rectangles, taken on first use (_staticPixRects).
    static inline PixRect::Ptr _staticPixRect;
    static inline PixRect::Ptr _staticPixRect2;
    // The nine source rectangles of the current painting by section name.
    static inline std::unique_ptr<std::map<std::string, PixRect::Ptr>> _staticRects;

    // The painting id of the canvas this sprite last painted; it holds one use of it.
    std::string paintScale9_id;
    Slice9 _slice9;
    int _tile = TILE_NONE;
    bool _smooth = false;
    std::string _asset_id;
    // The source pixels when the graphic was given as a bitmap or a graphic.
    BitmapPtr _raw_pixels;

    void init(double X, double Y, const PixGraphicSource& graphic, const displaykit::Rectangle& rect,
              const Slice9& slice9 = std::nullopt, int tile = TILE_NONE, bool smooth = false,
              const std::optional<std::string>& id = std::nullopt, double ratio = -1,
              const PixPoint::Ptr& resizePoint = nullptr, int resizeRatioAxis = RESIZE_RATIO_Y,
              bool deferPaint = false, PixColor color = 0xFFFFFFFF);

    void resize(double w, double h) override;
    void destroy() override;

    // Releases one use of a painting; its sections go when none is left.
    void noLongerUsingCachedID(const std::string& id);
    // Drops the sections of a painting from the section cache, and its record.
    void purgeSections(const std::string& id);

    // --- The painter.

    // Paints the source cut by the slicing into target at rect's (truncated)
    // size and returns the painting id; a null slicing paints nothing and gives "".
    static std::string paintScale9(const BitmapPtr& target, const std::string& assetId, const Slice9& slice9,
                                   const PixRect::Ptr& rect, int tile = TILE_NONE, bool smooth = false,
                                   const BitmapPtr& raw = nullptr);
    // assetId + "_" + the slicing joined with "," + "_" + rect's debug string.
    static std::string makePaintScale9Id(const std::string& assetId, const Slice9& slice9,
                                         const PixRect::Ptr& rect);
    static void paintCompoundBitmap(const BitmapPtr& target, const std::string& assetId,
                                    const std::map<std::string, PixRect::Ptr>& sectionRects,
                                    const PixRect::Ptr& rect, int tile = TILE_NONE, bool smooth = false,
                                    const BitmapPtr& raw = nullptr);
    static void paintBitmapSection(const BitmapPtr& target, const std::string& assetId,
                                   const PixRect::Ptr& src, const PixRect::Ptr& dst,
                                   BitmapPtr srcGraphic = nullptr, int tile = TILE_NONE, bool smooth = false,
                                   const BitmapPtr& raw = nullptr);
    static void bitmapFillRect(const BitmapPtr& target, const displaykit::Rectangle& rect,
                               const BitmapPtr& source, int tile = TILE_NONE, bool smooth = false);
    // Four comma-separated integers; anything else gives null.
    static std::optional<std::vector<int>> getRectIntsFromString(const std::string& text);
    static std::optional<displaykit::Rectangle> getRectFromString(const std::string& text);

    // The section key: assetId_x_y_width_height_ of the source section.
    static std::string sectionKey(const std::string& assetId, const PixRect& section);
    // The graphic-cache key of a painting of w by h.
    std::string paintingKey(int w, int h) const;

private:
    static void ensureScratchRects();
};
