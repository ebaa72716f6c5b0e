// The builders of picture elements: sprites (an image, a scaled copy of one,
// or a filled rectangle), 9-slice panels and their tiling words, invisible
// regions, checkerboard tile tests, and the keyboard-cursor lists of a layout.
#include <algorithm>

#include "BitmapFrontEnd.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixStringUtil.h"
#include "PixUI.h"
#include "PixUI9SliceSprite.h"
#include "PixUIRegion.h"
#include "PixUISprite.h"
#include "PixUITileTest.h"
#include "U.h"
#include "displaykit/display/Assets.h"
#include "displaykit/KitError.h"
#include "displaykit/geom/Rectangle.h"

std::shared_ptr<PixUISprite> PixUI::_loadSprite(XmlNode data) {
    std::string src;
    // A refusal is only noted here, because the rectangle drawn in its place needs the size worked
    // out further down.
    std::optional<std::string> refused;
    try {
        src = loadScaledSrc(data);
    } catch (const displaykit::KitError& e) {
        refused = e.what();
    }
    std::optional<SizeBounds> bounds = calcMaxMinSize(data);
    PixPoint::Ptr ratioAxis = getResizeRatio(data, -1);
    // The point carries two values: x is the ratio and y the axis it applies to. A value of -1
    // means unset for both.
    const double ratio = ratioAxis->x;
    int axis = PixNumber::toInt(ratioAxis->y);
    PixPoint::Ptr point = _loadCompass(data, "resize_point");
    // Here -1 means the side was not given, which is why later tests compare with -1 and not with
    // 0.
    int w = PixNumber::toInt(_loadWidth(data, -1));
    int h = PixNumber::toInt(_loadHeight(data, -1));
    if (bounds) bounds->clamp(w, h);

    std::shared_ptr<PixUISprite> sprite;
    if (refused) {
        // Drawn below.
    } else if (src.empty()) {
        std::string colourText = U::xml_str(data, "color");
        // Without a "color" the rectangle is fully transparent.
        PixColor colour = colourText.empty() ? PixColor(0) : *U::xml_color(data, "color", PixColor(0));
        sprite = make<PixUISprite>(0, 0);
        // A rectangle without a size (or bounded below 1) is one pixel.
        sprite->makeGraphic(std::max(w, 1), std::max(h, 1), colour);
    } else if (w == -1 && h == -1) {
        sprite = make<PixUISprite>(0, 0, src);
        // Checks that the sprite really shows the requested image. If its graphic has another key,
        // _imageRefusal is asked for the reason; when it finds none, the sprite stays as it is.
        if (!sprite->graphic || sprite->graphic->key != src) refused = _imageRefusal(src);
    } else {
        // The ratio is used only when exactly the information is lacking: a ratio is set and at
        // least one side is not.
        if (ratio != -1 && (w == -1 || h == -1)) {
            // With no axis given, the missing side decides: no width means axis 0, otherwise axis
            // 1.
            if (axis == -1) axis = w == -1 ? 0 : 1;
            // Axis 1 derives the height from the width, and axis 0 the width from the height. A
            // width of 100 with ratio 2 gives a height of 50.
            if (axis == 1)
                h = PixNumber::toInt(w * (1 / ratio));
            else if (axis == 0)
                w = PixNumber::toInt(h * (1 / ratio));
        }
        // A negative side keeps the image's own; a side bounded or derived to
        // nothing still gets one pixel.
        if (w == 0) w = 1;
        if (h == 0) h = 1;
        bool smooth = loadSmooth(data, true);
        try {
            std::optional<std::string> key = U::loadScaledImage(U::xml_str(data, "src"), w, h, smooth);
            sprite = make<PixUISprite>(0, 0, key ? PixGraphicSource(*key) : PixGraphicSource());
        } catch (const displaykit::KitError& e) {
            refused = e.what();
        }
    }
    // All three ways of being refused end here: scaling the source, loading the image, or making
    // the sized copy. The error is reported and not rethrown, so the rest of the layout still
    // loads. Unset sides of -1 become one pixel.
    if (refused) {
        // An image the lookup refused leaves a transparent rectangle of the size.
        _assetRefused(*refused);
        sprite = make<PixUISprite>(0, 0);
        sprite->makeGraphic(std::max(w, 1), std::max(h, 1), PixColor(0));
    }
    sprite->set_resize_point(point);
    sprite->set_resize_ratio(ratio);
    sprite->resize_ratio_axis = axis;
    return sprite;
}

// Returns null when either side is 0, so callers have to allow for a missing panel.
std::shared_ptr<PixUI9SliceSprite> PixUI::_load9SliceSprite(XmlNode data, const std::string& loadCode) {
    PixPoint::Ptr ratioAxis = getResizeRatio(data, 1);
    const int colour = _loadColor(data);
    PixPoint::Ptr point = _loadCompass(data, "resize_point");
    std::optional<SizeBounds> bounds = calcMaxMinSize(data);
    std::string src = U::xml_gfx(data, "src");
    const bool scaled = static_cast<bool>(data.firstElement("scale_src"));
    std::optional<std::string> refused;
    if (scaled) {
        const std::string unscaled = src;
        try {
            src = loadScaledSrc(data, "src", "scale_src");
        } catch (const displaykit::KitError& e) {
            // The source keeps its unscaled path, and the noted refusal makes the code below skip
            // the normal panel and build the default one.
            refused = e.what();
        }
        // The unscaled image leaves the cache at cleanup unless something shows it.
        if (src != unscaled) addToCleanup(unscaled);
    }
    std::optional<std::string> source;
    if (!src.empty()) source = src;
    // Only a tab menu gets a default path here; for other load codes an empty source is passed on
    // as no graphic.
    if (!source && loadCode == "tab_menu") source = std::string("pix/pix-ui/img/chrome_flat.png");

    int w = PixNumber::toInt(_loadWidth(data));
    int h = PixNumber::toInt(_loadHeight(data));
    if (bounds) bounds->clamp(w, h);
    if (w == 0 || h == 0) return nullptr;
    displaykit::Rectangle rect(0, 0, w, h);
    std::optional<std::vector<int>> slice9 = PixStringUtil::toIntArray(U::xml_str(data, "slice9"));

    PixGraphicSource graphic = source ? PixGraphicSource(*source) : PixGraphicSource();
    std::string key;
    if (scaled) {
        // The slice numbers were written for the unscaled image, so they have to be rescaled to
        // fit the copy.
        if (slice9) load9SliceSprite_scaleSub(*slice9, data, src);
        // The scaled copy is fetched from the bitmap cache under its key, and that key is passed
        // to the panel along with it.
        graphic = PixG::bitmap ? PixG::bitmap->get(src) : nullptr;
        key = src;
    }
    const bool smooth = U::xml_bool(data, "smooth", false);
    const int tile = _loadTileRule(data);
    if (!refused) {
        try {
            return make<PixUI9SliceSprite>(0, 0, graphic, rect, slice9, tile, smooth, key, ratioAxis->x, point,
                                           PixNumber::toInt(ratioAxis->y), false, PixColor::fromInt(colour));
        } catch (const displaykit::KitError& e) {
            refused = e.what();
        }
    }
    // An image the lookup refused leaves the panel with the default image and slicing.
    _assetRefused(*refused);
    // Size, tiling, colour and resize settings are kept; only the image, its key and its slicing
    // are dropped.
    return make<PixUI9SliceSprite>(0, 0, PixGraphicSource(), rect, std::nullopt, tile, smooth, std::string(),
                                   ratioAxis->x, point, PixNumber::toInt(ratioAxis->y), false,
                                   PixColor::fromInt(colour));
}

// No value means the image can be drawn; otherwise the text is the reason to report. Sprites and
// button skins both rely on this.
std::optional<std::string> PixUI::_imageRefusal(const std::string& path) {
    if (displaykit::Assets::exists(path, "IMAGE")) return std::nullopt;
    try {
        // The kit's own images are drawn when no file holds them.
        if (U::registryBitmap(path)) return std::nullopt;
    } catch (const displaykit::KitError& e) {
        // The lookup's own message is passed on, as it says more than the general one below.
        return std::string(e.what());
    }
    return "there is no image \"" + path + "\"";
}

int PixUI::_loadTileRule(XmlNode data) {
    // A missing or unknown word ends in no tiling, so a misspelt one raises no error.
    const std::string word = U::xml_str(data, "tile", true);
    if (word == "h" || word == "horizontal") return PixUI9SliceSprite::TILE_H;
    if (word == "v" || word == "vertical") return PixUI9SliceSprite::TILE_V;
    if (word == "all" || word == "both" || word == "hv" || word == "true" || word == "vh")
        return PixUI9SliceSprite::TILE_BOTH;
    return PixUI9SliceSprite::TILE_NONE;
}

std::shared_ptr<PixUIRegion> PixUI::_loadRegion(XmlNode data) {
    std::optional<SizeBounds> bounds = calcMaxMinSize(data);
    int w = PixNumber::toInt(_loadWidth(data));
    int h = PixNumber::toInt(_loadHeight(data));
    if (bounds) {
        // The bounds are copied into the type that conformToBounds takes.
        UBounds limits{bounds->min_width, bounds->min_height, bounds->max_width, bounds->max_height};
        PixPoint::Ptr size = U::conformToBounds(PixPoint::get(w, h), &limits);
        w = PixNumber::toInt(size->x);
        h = PixNumber::toInt(size->y);
        // The point is given back only after both of its values have been read.
        size->put();
    }
    const bool visible = U::xml_bool(data, "visible", true);
    auto region = make<PixUIRegion>(0, 0, w, h);
    region->set_visible(visible);
    return region;
}

std::shared_ptr<PixUITileTest> PixUI::_loadTileTest(XmlNode data) {
    const int cols = U::xml_i(data, "tiles_w", 2);
    const int rows = U::xml_i(data, "tiles_h", 2);
    double w = _loadWidth(data);
    double h = _loadHeight(data);
    std::optional<SizeBounds> bounds = calcMaxMinSize(data);
    if (bounds) {
        // Minimums are applied before the division, so the tile size is worked out from the
        // enlarged area.
        if (w < bounds->min_width) w = bounds->min_width;
        if (h < bounds->min_height) h = bounds->min_height;
    }
    // Tiles are square, so the tighter direction decides: 100 by 60 with 4 columns and 3 rows
    // allows 25 and 20, and 20 is used.
    int t = std::min(PixNumber::toInt(w / cols), PixNumber::toInt(h / rows));
    if (bounds) {
        // A tile shrinks only if the whole row would pass the maximum: 4 columns of 20 make 80, so
        // a maximum width of 64 brings the tile down to 16. The smaller result of both directions
        // is kept.
        const int tw = bounds->max_width < t * cols ? PixNumber::toInt(bounds->max_width / cols) : t;
        const int th = bounds->max_height < t * rows ? PixNumber::toInt(bounds->max_height / rows) : t;
        t = std::min(tw, th);
    }
    // This floor comes after the maximums and therefore wins over them.
    if (t < 2) t = 2;
    // The total size is checked before the bitmap is made, and is multiplied as doubles so that
    // large counts cannot overflow an int.
    _boundBitmap(double(t) * cols, double(t) * rows);
    auto colourOf = [&](const std::string& attribute, const std::string& fallback) {
        // A colour that cannot be parsed becomes PixColor(0); the fallback text is for a missing
        // attribute.
        return PixColor::fromString(U::xml_str(data, attribute, true, fallback)).value_or(PixColor(0));
    };
    const PixColor colour1 = colourOf("color1", "0x808080");
    const PixColor colour2 = colourOf("color2", "0xc4c4c4");
    auto tiles = make<PixUITileTest>(0, 0, t, t, cols, rows, colour1, colour2,
                                     U::xml_bool(data, "floor_to_even", false));
    // Set after the first tiles are drawn, so they are drawn without it.
    tiles->baseTileSize = U::xml_i(data, "base_tile_size", -1);
    return tiles;
}

void PixUI::_loadCursor(XmlNode data) {
    std::vector<XmlNode> lists = data.elements("list");
    if (lists.empty()) return;
    // Created on first use and then added to, so a second call keeps the lists already there.
    if (!cursorLists) cursorLists.emplace();
    for (const XmlNode& list : lists) {
        std::vector<std::string> ids = PixStringUtil::split(U::xml_str(list, "ids"), ",");
        if (ids.empty()) continue;
        WidgetList widgets;
        for (const std::string& id : ids) {
            WidgetPtr widget;
            // This layout's own widgets are searched first, so they hide those of the same name in
            // the layout above. Widgets must be registered before this runs, or their ids will not
            // be found.
            if (_asset_index)
                if (const WidgetPtr* found = _asset_index->find(id)) widget = *found;
            if (!widget)
                if (Ptr super = _superIndexUI.lock()) widget = super->getAsset(id, true);
            // Ids that match nothing are dropped without a report, and the others keep their
            // order.
            if (widget) widgets.push_back(widget);
        }
        // The list is added even when none of its ids matched, so it can be empty.
        cursorLists->push_back(widgets);
    }
}
