// The builders of drawn shapes: hollow boxes (sharing one cached bitmap per
// size, colour and thickness), straight lines and progress bars.
#include <algorithm>
#include <limits>

#include "BitmapFrontEnd.h"
#include "PixBasic.h"
#include "PixError.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixUI.h"
#include "PixUIBar.h"
#include "PixUIBarStyle.h"
#include "PixUILine.h"
#include "PixUISprite.h"
#include "U.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/KitError.h"
#include "displaykit/geom/Rectangle.h"

namespace {

// Each builder reads its node's attributes, settles the size to whole pixels of at least one, and
// makes its widget at 0, 0. Boxes and lines both clamp their size to the node's limits and take
// their colour from shapeColour. A bar has no such limits; it looks up an optional parent widget,
// gathers a style, and falls back to plain colours when an image is refused. Boxes also depend on
// the shared bitmap cache, where the key decides whether anything is drawn at all.
constexpr double INF = std::numeric_limits<double>::infinity();

// The "color" of a box or line: lower-cased, opaque black by default, "" transparent.
PixColor shapeColour(const PixUI::XmlNode& data) {
    std::string text = U::xml_str(data, "color", true, std::string("0xff000000"));
    if (text.empty()) return 0;
    std::optional<PixColor> colour = PixColor::fromString(text);
    // Text that is present but not a colour stops the build with an error, while a blank one has
    // already returned above.
    if (!colour) throw PixError("U.parseHex() unable to parse hex String " + text);
    return *colour;
}

// The word is matched whole against the table; a missing or unknown word is no error and gives
// left to right.
PixBarFillDirection fillDirection(const PixUI::XmlNode& data) {
    static const std::pair<const char*, PixBarFillDirection> words[] = {
        {"bottom_to_top", PixBarFillDirection::BOTTOM_TO_TOP},
        {"horizontal_inside_out", PixBarFillDirection::HORIZONTAL_INSIDE_OUT},
        {"horizontal_outside_in", PixBarFillDirection::HORIZONTAL_OUTSIDE_IN},
        {"left_to_right", PixBarFillDirection::LEFT_TO_RIGHT},
        {"right_to_left", PixBarFillDirection::RIGHT_TO_LEFT},
        {"top_to_bottom", PixBarFillDirection::TOP_TO_BOTTOM},
        {"vertical_inside_out", PixBarFillDirection::VERTICAL_INSIDE_OUT},
        {"vertical_outside_in", PixBarFillDirection::VERTICAL_OUTSIDE_IN},
    };
    const std::string word = U::xml_str(data, "fill_direction", true);
    for (const auto& [name, direction] : words)
        if (word == name) return direction;
    return PixBarFillDirection::LEFT_TO_RIGHT;
}

}  // namespace

std::shared_ptr<PixUISprite> PixUI::_loadBox(XmlNode data) {
    const int t = PixNumber::toInt(_loadWidth(data, 1, "thickness"));
    // Without limits in the node the bounds are infinite both ways, so the clamp below changes
    // nothing.
    SizeBounds bounds = calcMaxMinSize(data).value_or(SizeBounds{-INF, -INF, INF, INF});
    int w = PixNumber::toInt(_loadWidth(data));
    int h = PixNumber::toInt(_loadHeight(data));
    bounds.clamp(w, h);
    // A box always has at least one pixel.
    w = std::max(w, 1);
    // The floor comes after the clamp, so even a maximum size of 0 still ends as 1.
    h = std::max(h, 1);
    const PixColor colour = shapeColour(data);

    auto sprite = make<PixUISprite>(0, 0);
    // The key holds everything that decides the pixels, so equal keys mean equal boxes. A 20 by 10
    // box of thickness 2 starts with "20x10:", then has the colour as a number, then ":2".
    // Anything new that changes the drawing must join the key, or boxes that differ would share
    // one bitmap.
    const std::string key =
        std::to_string(w) + "x" + std::to_string(h) + ":" + std::to_string(colour.toInt()) + ":" + std::to_string(t);
    // A hit reuses the finished hollow bitmap and skips the drawing; without a bitmap cache the
    // box is drawn each time.
    if (PixG::bitmap && PixG::bitmap->get(key)) {
        sprite->loadGraphic(key);
    } else {
        // The whole area is painted first and the inside cleared afterwards, which leaves the
        // frame. For 20 by 10 with thickness 2 the cleared part is 16 by 6 at 2, 2.
        sprite->makeGraphic(w, h, colour, false, key);
        if (sprite->graphic && sprite->graphic->bitmap)
            sprite->graphic->bitmap->fillRect(displaykit::Rectangle(t, t, w - 2 * t, h - 2 * t), 0x00000000);
    }
    return sprite;
}

std::shared_ptr<PixUILine> PixUI::_loadLine(XmlNode data) {
    const std::string word = U::xml_str(data, "axis", true, std::string("horizontal"));
    // The default of -1 means no thickness was given; values below 1 are treated the same way.
    const int t = PixNumber::toInt(_loadWidth(data, -1, "thickness"));
    SizeBounds bounds = calcMaxMinSize(data).value_or(SizeBounds{1, 1, INF, INF});
    const bool horizontal = word == "h" || word == "horz" || word == "horizontal";
    const bool vertical = word == "v" || word == "vert" || word == "vertical";
    // The thickness fixes the side across the line only when it is a real one.
    if (t >= 1) {
        // Equal minimum and maximum force this side in the clamp, whatever the node says. A
        // horizontal line of width 200, height 50 and thickness 3 becomes 200 by 3.
        if (horizontal) bounds.min_height = bounds.max_height = t;
        if (vertical) bounds.min_width = bounds.max_width = t;
    }
    int w = PixNumber::toInt(_loadWidth(data));
    int h = PixNumber::toInt(_loadHeight(data));
    bounds.clamp(w, h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    const PixColor colour = shapeColour(data);
    // A word that is neither horizontal nor vertical ends up here as vertical, but its thickness
    // has not fixed the width in the bounds.
    const LineAxis axis = horizontal ? LineAxis::HORIZONTAL : LineAxis::VERTICAL;
    const double length = horizontal ? w : h;
    // Without a real thickness, the side across the line serves as one: a horizontal line of
    // height 4 is 4 thick.
    const double thickness = t >= 1 ? t : (horizontal ? h : w);
    return make<PixUILine>(0, 0, axis, length, thickness, colour);
}

std::shared_ptr<PixUIBar> PixUI::_loadBar(XmlNode data) {
    auto style = std::make_shared<PixUIBarStyle>();
    // The image names start as empty strings, not as unset values, because the checks below read
    // them even when loading a name has thrown before assigning it.
    style->filledImgSrc = std::string();
    style->emptyImgSrc = std::string();
    // Here -1 marks a side that was not given; it is replaced by the default just before the bar
    // is made.
    int w = PixNumber::toInt(_loadWidth(data, -1));
    int h = PixNumber::toInt(_loadHeight(data, -1));
    const PixBarFillDirection direction = fillDirection(data);

    std::shared_ptr<PixBasic> parent;
    if (std::string ref = U::xml_str(data, "parent_ref", true); !ref.empty()) {
        WidgetPtr found;
        if (_asset_index)
            if (const WidgetPtr* entry = _asset_index->find(ref)) found = *entry;
        // The layout above is asked only when this layout's own index has no widget of that name.
        if (!found)
            if (Ptr super = _superIndexUI.lock()) found = super->getAsset(ref, true);
        // A name found nowhere, or a widget that is not a PixBasic, leaves the parent null, and
        // the bar is then made without one.
        parent = std::dynamic_pointer_cast<PixBasic>(found);
    }
    const std::string variable = U::xml_str(data, "variable");
    double value = U::xml_f(data, "value", -1);
    const double min = U::xml_f(data, "min", 0);
    const double max = U::xml_f(data, "max", 100);
    // A value of -1 stands for none given, so the bar starts full: with the default range that is
    // 100. An explicit -1 is read the same way.
    if (value == -1) value = max;

    style->borderColor = U::xml_color(data, "border_color");
    style->filledColor = U::xml_color(data, "filled_color");
    if (!style->filledColor) style->filledColor = U::xml_color(data, "color");
    style->emptyColor = U::xml_color(data, "empty_color");
    style->filledColors = U::xml_colorArray(data, "filled_colors");
    style->emptyColors = U::xml_colorArray(data, "empty_colors");
    if (!style->filledColors) style->filledColors = U::xml_colorArray(data, "colors");
    std::optional<std::string> refused;
    // The first name that fails ends this block, and its message is kept so that the bar can still
    // be built and the refusal reported afterwards.
    try {
        style->filledImgSrc = loadScaledSrc(data, "src_filled");
        style->emptyImgSrc = loadScaledSrc(data, "src_empty");
        if (style->filledImgSrc->empty()) style->filledImgSrc = loadScaledSrc(data, "src");
    } catch (const displaykit::KitError& e) {
        refused = e.what();
    }
    // A "scale" child's copy lives in the bitmap cache under its key, and the
    // bar finds it there before it asks the asset lookup.
    for (std::optional<std::string>* image : {&style->filledImgSrc, &style->emptyImgSrc})
        if (!refused && !(*image)->empty() && !(PixG::bitmap && PixG::bitmap->get(**image)))
            refused = _imageRefusal(**image);
    style->chunkSize = U::xml_i(data, "chunk_size", 1);
    style->gradRotation = U::xml_i(data, "rotation", 90);
    // With no image, colour or gradient for the filled part, it is drawn in opaque red.
    if (style->filledImgSrc->empty() && !style->filledColor && !style->filledColors)
        style->filledColor = PixColor(0xffff0000);

    // A side not given takes the bar's default; none is below one pixel.
    if (w < 1) w = w == -1 ? 100 : 1;
    // Only -1 takes the default of 10; a height of 0 or -5 becomes 1.
    if (h < 1) h = h == -1 ? 10 : 1;
    auto bar = make<PixUIBar>(0, 0, direction, w, h, parent ? Dynamic(parent) : Dynamic(), variable, min, max,
                              style->borderColor.has_value());
    if (!refused) {
        // Applying the style can still fail on an image that passed the checks above, so this
        // failure takes the same fallback.
        try {
            bar->set_style(style);
        } catch (const displaykit::KitError& e) {
            refused = e.what();
        }
    }
    if (refused) {
        // Images the lookup refused leave the bar drawn in its colours.
        _assetRefused(*refused);
        // Both images are dropped even if only one was refused, so the second set_style asks for
        // neither.
        style->filledImgSrc = std::string();
        style->emptyImgSrc = std::string();
        // The red default has to be tried again, because the earlier test skipped it while an
        // image name was still set.
        if (!style->filledColor && !style->filledColors) style->filledColor = PixColor(0xffff0000);
        bar->set_style(style);
    }
    // The value is set last, once the bar has its final style on either path.
    bar->set_value(value);
    return bar;
}
