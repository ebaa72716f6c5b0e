// Size bounds from "exact_size", "min_size" and "max_size" elements, resize
// ratios, smoothing, and the choice of a scaled image variant that fits the
// game's aspect ratio.
#include <cmath>
#include <limits>

#include "IResizable.h"
#include "PixError.h"
#include "PixG.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixStringUtil.h"
#include "PixUI.h"
#include "U.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/KitError.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// The unscaled image of an id, or null when it can't be had.
std::shared_ptr<displaykit::BitmapData> imageOf(const std::string& id) {
    // Only KitError becomes null; other exceptions still reach the caller.
    try {
        return U::registryBitmap(U::gfx(id));
    } catch (const displaykit::KitError&) {
        return nullptr;
    }
}

}  // namespace

// Uses one kind of element only: exact_size comes before min_size, and min_size before max_size,
// so a max_size next to a min_size is not read. With none of them, the result is nullopt.
std::optional<SizeBounds> PixUI::calcMaxMinSize(XmlNode data, std::optional<double> width,
                                                std::optional<double> height) {
    SizeBounds bounds;
    // The default stands in for a side that isn't given: 0 for minimums and infinity for maximums,
    // so that a missing side doesn't tighten the bound.
    auto read = [&](const XmlNode& node, double default_, double& w, double& h) {
        Rounding round = getRound(node);
        w = doRound(_getDataSize("w", U::xml_str(node, "width"), default_), round);
        h = doRound(_getDataSize("h", U::xml_str(node, "height"), default_), round);
    };
    double w = 0, h = 0;
    if (std::vector<XmlNode> exact = data.elements("exact_size"); !exact.empty()) {
        for (const XmlNode& node : exact) {
            read(node, 0, w, h);
            // Each exact_size overwrites the one before, so the last wins. Among several min_size
            // elements the largest value wins on each side, and among max_size elements the
            // smallest.
            bounds.min_width = bounds.max_width = w;
            bounds.min_height = bounds.max_height = h;
        }
    } else if (std::vector<XmlNode> minimum = data.elements("min_size"); !minimum.empty()) {
        for (const XmlNode& node : minimum) {
            read(node, 0, w, h);
            bounds.min_width = PixNumber::max(bounds.min_width, w);
            bounds.min_height = PixNumber::max(bounds.min_height, h);
        }
    } else if (std::vector<XmlNode> maximum = data.elements("max_size"); !maximum.empty()) {
        for (const XmlNode& node : maximum) {
            read(node, INF, w, h);
            bounds.max_width = PixNumber::min(bounds.max_width, w);
            bounds.max_height = PixNumber::min(bounds.max_height, h);
        }
    } else {
        return std::nullopt;
    }
    // A given width pulls both limits towards it, raising a lower minimum and cutting a higher
    // maximum. With a minimum of 50, a maximum of 200 and a width of 120, both become 120.
    if (width) {
        if (*width > bounds.min_width) bounds.min_width = *width;
        if (bounds.max_width > *width) bounds.max_width = *width;
    }
    if (height) {
        if (*height > bounds.min_height) bounds.min_height = *height;
        if (bounds.max_height > *height) bounds.max_height = *height;
    }
    // A maximum of zero or less means no limit. An exact_size without a width reads as 0, and this
    // step keeps it from squeezing the widget to nothing. It comes last so that it also catches a
    // zero brought in by the width or height argument.
    if (bounds.max_width <= 0) bounds.max_width = INF;
    if (bounds.max_height <= 0) bounds.max_height = INF;
    return bounds;
}

// Clamps each side separately, so the proportions may change. Both sides go into a single resize
// call, which is left out when the widget already fits.
void PixUI::_resizeThing(IResizable& widget, const SizeBounds& bounds) {
    const double w = widget.get_width(), h = widget.get_height();
    double nw = w, nh = h;
    if (w < bounds.min_width)
        nw = bounds.min_width;
    else if (w > bounds.max_width)
        nw = bounds.max_width;
    if (h < bounds.min_height)
        nh = bounds.min_height;
    else if (h > bounds.max_height)
        nh = bounds.max_height;
    if (nw != w || nh != h) widget.resize(nw, nh);
}

// Returns a pair, not a place: x is the ratio and y the axis, 0 or 1. The first attribute present
// decides, so resize_ratio_y="2" gives 2, 1 unless resize_ratio_x is set. The plain resize_ratio
// uses defaultAxis, with -1 as the ratio when it is missing.
std::shared_ptr<PixPoint> PixUI::getResizeRatio(XmlNode data, int defaultAxis) {
    std::string x = U::xml_str(data, "resize_ratio_x", true);
    if (!x.empty()) return PixPoint::get(U::parseFloatText(x), 0);
    std::string y = U::xml_str(data, "resize_ratio_y", true);
    if (!y.empty()) return PixPoint::get(U::parseFloatText(y), 1);
    return PixPoint::get(U::xml_f(data, "resize_ratio", -1), defaultAxis);
}

bool PixUI::loadSmooth(XmlNode data, bool default_) {
    const std::string fallback = default_ ? "true" : "false";
    std::string word = U::xml_str(data, "smooth", true, fallback);
    if (data.hasAttribute("smooth") && word.empty()) word = U::xml_str(data, "antialias", true, fallback);
    return word == "true" || word == "1";
}

// Picks one scale element, works out a target size, and returns the name of the scaled image made
// for it. When no element matches or no scaled image results, it falls back to the plain source.
// Throughout, -1 means that a value wasn't given.
std::string PixUI::loadScaledSrc(XmlNode data, const std::string& attName, const std::string& scaleName,
                                 int tileCols, int tileRows) {
    const std::string src = U::xml_str(data, attName);
    // The cast keeps the fraction: 1280 by 720 must give about 1.78, not 1.
    const double ratio = static_cast<double>(PixG::width) / PixG::height;
    XmlNode scale;
    for (const XmlNode& candidate : data.elements(scaleName)) {
        double screenRatio = U::xml_f(candidate, "screen_ratio", -1);
        // The first match wins. An element without screen_ratio matches every screen, so it hides
        // whatever follows it and belongs at the end. With the default tolerance of 0.1, a ratio
        // of 1.77 matches a 1280 by 720 screen but not an 800 by 600 one, which is about 1.33.
        if (screenRatio < 0 ||
            (screenRatio > 0 && std::fabs(screenRatio - ratio) <= U::xml_f(candidate, "tolerance", 0.1))) {
            scale = candidate;
            break;
        }
    }
    if (scale) {
        const std::string key = src + U::xml_str(scale, "suffix");
        const bool smooth = loadSmooth(scale, true);
        double sx = -1, sy = -1;
        double toHeight = _loadHeight(scale, -1, "to_height");
        // A target height sets both factors, which keeps the proportions: 360 for a 720-high image
        // gives 0.5 on each axis. If the image can't be had or has no height, the separate x and y
        // scales are read instead.
        if (toHeight != -1) {
            if (auto image = imageOf(src); image && image->get_height() > 0) {
                sx = sy = toHeight / image->get_height();
            } else {
                sx = _loadScaleX(scale, -1);
                sy = _loadScaleY(scale, -1);
            }
        } else {
            // Looks for a uniform scale first, then for the same under "value", and only then for
            // separate x and y scales.
            double s = _loadScale(scale, -1);
            if (s == -1) s = _loadScale(scale, -1, "value");
            if (s != -1) {
                sx = sy = s;
            } else {
                sx = _loadScaleX(scale, -1);
                sy = _loadScaleY(scale, -1);
            }
        }
        double width = _loadWidth(scale, -1), height = _loadHeight(scale, -1);
        bool usable = true;
        if (sx > 0 && sy > 0) {
            // One missing side is enough to take both from the image, so a lone width is discarded
            // when a scale is set. A 200 by 100 image at 0.5 then becomes 100 by 50. If both sides
            // are given, the scale multiplies those.
            if (width == -1 || height == -1) {
                if (auto image = imageOf(src)) {
                    width = image->get_width();
                    height = image->get_height();
                } else {
                    usable = false;
                }
            }
            width *= sx;
            height *= sy;
        }
        if (usable && width != 0 && height != 0) {
            _boundBitmap(width, height);
            std::optional<std::string> result;
            if (tileCols <= 1 && tileRows <= 1) {
                result = U::loadScaledImage(key, width, height, smooth);
            } else if (auto image = imageOf(src)) {
                // Either count may be below 1 while the other asks for tiles; raising it to 1
                // avoids dividing by zero.
                const int cols = std::max(tileCols, 1), rows = std::max(tileRows, 1);
                // Sizes are handed over per tile and as whole numbers, so that tile edges fall on
                // whole pixels. A 128-wide sheet of 4 columns scaled to 64 goes from 32-wide tiles
                // to 16-wide ones.
                result = U::scaleAndStoreTileset(
                    U::gfx(key), sy, PixNumber::toInt(image->get_width() / static_cast<double>(cols)),
                    PixNumber::toInt(image->get_height() / static_cast<double>(rows)),
                    PixNumber::toInt(width / cols), PixNumber::toInt(height / rows), smooth);
            }
            if (result) {
                addToScaledAssets(*result);
                return *result;
            }
        }
    }
    return src.empty() ? "" : U::gfx(src);
}

// Cuts a rectangle such as "0,0,16,16" out of an image into a new bitmap. Unlike loadScaledSrc, it
// has no fallback: bad text, an absent image or an empty area throws PixError, and a KitError from
// the lookup passes through.
std::shared_ptr<displaykit::BitmapData> PixUI::_loadBitmapRect(const std::string& source,
                                                               const std::string& rectText) {
    std::optional<std::vector<int>> rect = PixStringUtil::toIntArray(rectText);
    if (!rect || rect->size() != 4)
        throw PixError("PixUI._loadBitmapRect(): \"" + rectText + "\" is not x,y,width,height");
    std::shared_ptr<displaykit::BitmapData> image = U::registryBitmap(U::gfx(source));
    if (!image) throw PixError("PixUI._loadBitmapRect(): no image \"" + source + "\"");
    const int x = (*rect)[0], y = (*rect)[1], w = (*rect)[2], h = (*rect)[3];
    // Stops zero and negative sizes before they reach the bitmap constructor.
    if (w <= 0 || h <= 0) throw PixError("PixUI._loadBitmapRect(): \"" + rectText + "\" has no area");
    auto out = std::make_shared<displaykit::BitmapData>(w, h, true, 0x00FFFFFF);
    out->copyPixels(*image, displaykit::Rectangle(x, y, w, h), displaykit::Point(0, 0));
    return out;
}
