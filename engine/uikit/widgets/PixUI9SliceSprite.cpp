/*
 * Sizes a nine-slice sprite and decides whether it must be painted at all. init settles the
 * source, slicing and fitting rules and then calls resize, which looks for a finished graphic
 * under paintingKey and runs the shared painter only when there is none. Each sprite holds one use
 * of the painting named by paintScale9_id; resize moves that use to the new painting and destroy
 * gives it back. When a count reaches zero, the painting's cut sections leave the section cache,
 * while finished graphics are not touched.
 */
#include "PixUI9SliceSprite.h"

#include "BitmapFrontEnd.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixNumber.h"
#include "U.h"
#include "displaykit/bitmap/BitmapData.h"

// The class description is built on the first call and shared afterwards. _raw_pixels is not among
// the registered fields.
const PixClass& PixUI9SliceSprite::staticClass() {
    static const PixClass& cls = PixClass::define<PixUI9SliceSprite>("pix.addons.ui.PixUI9SliceSprite")
                                     .extends<PixUISprite>()
                                     .field("paintScale9_id", &PixUI9SliceSprite::paintScale9_id)
                                     .field("_slice9", &PixUI9SliceSprite::_slice9)
                                     .field("_tile", &PixUI9SliceSprite::_tile)
                                     .field("_smooth", &PixUI9SliceSprite::_smooth)
                                     .field("_asset_id", &PixUI9SliceSprite::_asset_id)
                                     .noFactory()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUI9SliceSprite)

void PixUI9SliceSprite::init(double X, double Y, const PixGraphicSource& graphic,
                             const displaykit::Rectangle& rect, const Slice9& slice9, int tile, bool smooth,
                             const std::optional<std::string>& id, double ratio,
                             const PixPoint::Ptr& resizePoint, int resizeRatioAxis, bool deferPaint,
                             PixColor color) {
    _asset_id = "";
    // An empty id matches no use record, so the first resize has nothing to release.
    paintScale9_id = "";
    _slice9 = std::nullopt;
    _tile = TILE_NONE;
    _smooth = false;
    PixUISprite::init(X, Y);
    set_color(color);
    _tile = tile;
    _slice9 = slice9;
    _smooth = smooth;
    PixGraphicSource source = graphic.isNull() ? PixGraphicSource(DEFAULT_ASSET) : graphic;
    switch (source.kind()) {
        case PixGraphicSource::Kind::STRING:
            _asset_id = source.string();
            _raw_pixels = nullptr;
            break;
        case PixGraphicSource::Kind::BITMAP:
            _asset_id = id.value_or("");
            _raw_pixels = source.bitmap();
            break;
        case PixGraphicSource::Kind::GRAPHIC:
            _asset_id = source.graphic()->key.value_or("");
            _raw_pixels = source.graphic()->bitmap;
            break;
        default:
            break;
    }
    // Ratio, axis and resize point must be in place before resize runs, because it reads all
    // three.
    set_resize_ratio(ratio);
    resize_ratio_axis = resizeRatioAxis;
    if (resizePoint) set_resize_point(resizePoint);
    // A deferred sprite only takes its fitted size. Nothing is painted and no use is counted until
    // resize is called.
    if (deferPaint) {
        PixPoint::Ptr fitted = U::applyResize(resize_ratio, resize_ratio_axis, rect.width, rect.height);
        set_width(fitted->x);
        set_height(fitted->y);
        fitted->put();
    } else {
        resize(rect.width, rect.height);
    }
}

// Asset "a" cut at 4,4,7,7, painted 50 by 20 with TILE_H and no smoothing, gives
// "a_4,4,7,7_50x20_16_false".
std::string PixUI9SliceSprite::paintingKey(int w, int h) const {
    std::string key = _asset_id + "_";
    if (_slice9)
        for (size_t i = 0; i < _slice9->size(); i++) key += (i ? "," : "") + std::to_string((*_slice9)[i]);
    return key + "_" + std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(_tile) + "_" +
           (_smooth ? "true" : "false");
}

void PixUI9SliceSprite::resize(double w, double h) {
    // Zero, negative and fractional sizes below 1 are raised to 1 before the ratio is applied.
    if (PixNumber::toInt(w) < 1) w = 1;
    if (PixNumber::toInt(h) < 1) h = 1;
    double w0 = get_width(), h0 = get_height();
    PixPoint::Ptr fitted = U::applyResize(resize_ratio, resize_ratio_axis, w, h);
    // The values are copied out before the point goes back to its pool.
    double fw = fitted->x, fh = fitted->y;
    fitted->put();
    int iw = PixNumber::toInt(fw), ih = PixNumber::toInt(fh);
    // The default slicing is stored before the key is made, since the key contains it.
    if (!_slice9) _slice9 = std::vector<int>{4, 4, 7, 7};
    std::string key = paintingKey(iw, ih);
    // A finished graphic is loaded as it is, so paintScale9_id and the use counts stay as they
    // were.
    if (PixG::bitmap->get(key)) {
        loadGraphic(key, false, iw, ih);
    } else {
        auto canvas = std::make_shared<displaykit::BitmapData>(iw, ih);
        ensureScratchRects();
        _staticPixRect->set(0, 0, fw, fh);
        std::string newId = makePaintScale9Id(_asset_id, _slice9, _staticPixRect);
        if (newId != paintScale9_id) {
            std::string oldId = paintScale9_id;
            // Painting comes before the old use is released: a new size of the same source and
            // slicing has the same section keys, so it can reuse sections that the release may
            // then erase. Going from 50 by 20 to 60 by 20, the new record rises to 1 and the old
            // one falls to 0 and is purged.
            paintScale9_id =
                paintScale9(canvas, _asset_id, _slice9, _staticPixRect, _tile, _smooth, _raw_pixels);
            if (cacheCounter) {
                auto record = cacheCounter->find(paintScale9_id);
                if (record != cacheCounter->end()) record->second.useCount++;
            }
            noLongerUsingCachedID(oldId);
        } else {
            // The graphic of this very painting left the cache while the sprite
            // still holds its use: paint again rather than show the bare canvas.
            paintScale9(canvas, _asset_id, _slice9, _staticPixRect, _tile, _smooth, _raw_pixels);
        }
        loadGraphic(canvas, false, canvas->get_width(), canvas->get_height(), false, key);
    }
    double dw = get_width() - w0, dh = get_height() - h0;
    // The resize point is the share of the growth taken off the position: growing from 50 to 60
    // wide with x at 0.5 moves the sprite 5 to the left.
    if (resize_point) {
        set_x(x - dw * resize_point->x);
        set_y(y - dh * resize_point->y);
    }
}

void PixUI9SliceSprite::destroy() {
    // The sprite holds one use of its painting, given back once.
    if (_destroyed) return;
    noLongerUsingCachedID(paintScale9_id);
    PixUISprite::destroy();
}

// Unknown and empty ids are ignored.
void PixUI9SliceSprite::noLongerUsingCachedID(const std::string& id) {
    if (!cacheCounter) return;
    auto it = cacheCounter->find(id);
    if (it == cacheCounter->end()) return;
    it->second.useCount--;
    if (it->second.useCount <= 0) purgeSections(id);
}

void PixUI9SliceSprite::purgeSections(const std::string& id) {
    if (!cacheCounter) return;
    auto it = cacheCounter->find(id);
    if (it == cacheCounter->end()) return;
    // Only the cache's references are dropped. Paintings of other sizes may list the same keys,
    // and paintBitmapSection cuts a missing section again when next asked.
    if (it->second.subKeys && sectionCache)
        for (const std::string& key : *it->second.subKeys) sectionCache->erase(key);
    it->second.subKeys = std::nullopt;
    cacheCounter->erase(it);
}
