// Placing widgets: offsets, anchors against the screen or another widget,
// centring, compass points for resizing, and "align" elements that line
// widgets up along one axis between two bounds.
#include <cmath>

#include "Anchor.h"
#include "IResizable.h"
#include "PixError.h"
#include "PixG.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixStringUtil.h"
#include "PixTrace.h"
#include "PixUI.h"
#include "U.h"

namespace {

// Casts across from the widget interface to the positioned object behind it. The result is null
// for a null widget and for one that isn't a PixObject, so callers test it before moving anything.
PixObject* objectOf(const PixUI::WidgetPtr& widget) { return dynamic_cast<PixObject*>(widget.get()); }

// Looks for a dot with a letter, digit or underscore on both sides, as in "panel.width". Digits
// count, so "1.5" passes too, while ".5" and "5." don't.
bool hasReference(const std::string& s) {
    // std::isalnum is undefined for negative values, hence the cast for bytes above 127.
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t i = 1; i + 1 < s.size(); i++)
        if (s[i] == '.' && word(s[i - 1]) && word(s[i + 1])) return true;
    return false;
}

}  // namespace

// Works from absolute to relative: the anchor sets a position, screen centring overwrites it,
// centring on another widget overwrites that, and the x and y offsets are added last. If none of
// the first three applies, the offsets move the widget from where it already stands, so a second
// call with the same node shifts it again.
void PixUI::_loadPosition(XmlNode data, const WidgetPtr& thing) {
    PixObject* object = objectOf(thing);
    if (!object) return;
    const double X = _loadX(data), Y = _loadY(data);
    if (XmlNode anchor = data.firstElement("anchor")) {
        std::string xText = U::xml_str(anchor, "x"), yText = U::xml_str(anchor, "y");
        Rounding round = getRound(anchor);
        double ax = doRound(_getAnchorPos(thing, "x", xText), round);
        double ay = doRound(_getAnchorPos(thing, "y", yText), round);
        std::string xFlush = U::xml_str(anchor, "x-flush", true),
                    yFlush = U::xml_str(anchor, "y-flush", true);
        // Flush chooses which edge of the widget sits on the anchor point; other words keep the
        // left or top edge there. On an 800-wide screen, x="right" with x-flush="right" puts a
        // 100-wide widget at 800 - 100 = 700. The rounding was done on the anchor point, before
        // this shift.
        if (!xFlush.empty() || !yFlush.empty()) {
            if (xFlush == "center")
                ax -= thing->get_width() / 2;
            else if (xFlush == "right")
                ax -= thing->get_width();
            if (yFlush == "bottom" || yFlush == "down")
                ay -= thing->get_height();
            else if (yFlush == "center")
                ay -= thing->get_height() / 2;
        }
        // _getAnchorPos gives 0 for empty text, so without this test an anchor naming one axis
        // would throw the other back to 0.
        if (!xText.empty()) object->set_x(ax);
        if (!yText.empty()) object->set_y(ay);
    }
    if (U::xml_bool(data, "center_x", false)) object->set_x((PixG::width - thing->get_width()) / 2);
    if (U::xml_bool(data, "center_y", false)) object->set_y((PixG::height - thing->get_height()) / 2);
    std::string centerOn = U::xml_str(data, "center_on");
    std::string centerOnX = U::xml_str(data, "center_on_x"), centerOnY = U::xml_str(data, "center_on_y");
    // Reads the other widget's present position, so that widget must be placed first. With the
    // other at x 100 and 200 wide, a 50-wide widget lands at 100 + 75 = 175. An id that finds no
    // positioned object changes nothing.
    auto centreOn = [&](const std::string& id, bool alongX, bool alongY) {
        WidgetPtr other = getAsset(id);
        PixObject* otherObject = objectOf(other);
        if (!otherObject) return;
        if (alongX) object->set_x(otherObject->x + (other->get_width() - thing->get_width()) / 2);
        if (alongY) object->set_y(otherObject->y + (other->get_height() - thing->get_height()) / 2);
    };
    // center_on covers both axes and takes precedence; the per-axis attributes count only when it
    // is empty.
    if (!centerOn.empty()) {
        centreOn(centerOn, true, true);
    } else {
        if (!centerOnX.empty()) centreOn(centerOnX, true, false);
        if (!centerOnY.empty()) centreOn(centerOnY, false, true);
    }
    object->set_x(object->x + X);
    object->set_y(object->y + Y);
}

// Tries side words first, then a percentage, then a reference to another widget; text matching
// none of these gives 0. The side words answer with their own screen dimension whatever the axis,
// and only "center" looks at it.
double PixUI::_getAnchorPos(const WidgetPtr&, const std::string& axis, const std::string& str) {
    if (str.empty()) return 0;
    if (str == "bottom" || str == "down") return screenHeight();
    if (str == "center") return axis == "x" ? screenWidth() / 2.0 : (axis == "y" ? screenHeight() / 2.0 : 0);
    if (str == "left" || str == "top" || str == "up") return 0;
    if (str == "right") return screenWidth();
    // NaN marks text that is no percentage, which leaves 0 free as a real result. A fraction of
    // 0.25 on an 800-wide screen gives 200.
    double perc = U::perc_to_float(str);
    if (!std::isnan(perc))
        return axis == "x" ? perc * screenWidth() : (axis == "y" ? perc * screenHeight() : 0);
    if (hasReference(str)) {
        std::string target = axis == "x" ? "w" : (axis == "y" ? "h" : "");
        // A reference that yields no value becomes -1 here, not 0.
        return _getStretch(1, target, str).value_or(-1);
    }
    return 0;
}

// Resolves nothing, unlike _loadPosition: the side and flush texts go into the Anchor as text
// along with the offsets. Returns null when the node has no anchor element.
std::shared_ptr<Anchor> PixUI::_loadAnchor(XmlNode data) {
    const double X = _loadX(data), Y = _loadY(data);
    XmlNode anchor = data.firstElement("anchor");
    if (!anchor) return nullptr;
    return std::make_shared<Anchor>(X, Y, U::xml_str(anchor, "x", true, std::string("right")),
                                    U::xml_str(anchor, "y", true, std::string("top")),
                                    U::xml_str(anchor, "x-flush", true, std::string("left")),
                                    U::xml_str(anchor, "y-flush", true, std::string("top")));
}

// Turns a compass word into fractions of a box, with 0,0 at the top left and 1,1 at the bottom
// right, so "e" gives 1, 0.5. "nw" has no branch of its own: it, and any word not listed, keeps
// the initial 0,0.
std::shared_ptr<PixPoint> PixUI::_loadCompass(XmlNode data, const std::string& att) {
    std::string word = U::xml_str(data, att, true, std::string("nw"));
    PixPoint::Ptr point = PixPoint::get(0, 0);
    double x = 0, y = 0;
    if (word == "n" || word == "u")
        x = 0.5;
    else if (word == "ne" || word == "ur")
        x = 1;
    else if (word == "e" || word == "r")
        x = 1, y = 0.5;
    else if (word == "se" || word == "lr")
        x = 1, y = 1;
    else if (word == "s")
        x = 0.5, y = 1;
    else if (word == "sw" || word == "ll")
        y = 1;
    else if (word == "w")
        y = 0.5;
    else if (word == "c" || word == "center" || word == "m" || word == "mid")
        x = 0.5, y = 0.5;
    point->set_x(x);
    point->set_y(y);
    return point;
}

PixUI::WidgetPtr PixUI::_center(const WidgetPtr& thing, bool X, bool Y) {
    if (PixObject* object = objectOf(thing)) {
        if (X) object->set_x((PixG::width - thing->get_width()) / 2);
        if (Y) object->set_y((PixG::height - thing->get_height()) / 2);
    }
    return thing;
}

// Handles each objects list separately against the same bounds. A missing list or a bad axis
// throws, but bad bounds are only traced and that list's alignment is skipped.
void PixUI::_alignThing(XmlNode data) {
    std::vector<XmlNode> objectLists = data.elements("objects");
    if (objectLists.empty()) throw PixError("PixUI._alignThing(): <objects> node not found!");
    for (const XmlNode& objects : objectLists) {
        std::vector<std::string> ids = PixStringUtil::split(U::xml_str(objects, "value", true), ",");
        std::string axis = U::xml_str(data, "axis", true);
        if (axis != "horizontal" && axis != "vertical")
            throw PixError("PixUI._alignThing(): axis must be \"horizontal\" or \"vertical\"!");
        const bool horizontal = axis == "horizontal";
        const std::string target = horizontal ? "w" : "h";
        double spacing = _getDataSize(target, U::xml_str(data, "spacing", true), -1);
        bool resize = U::xml_bool(data, "resize", false);
        bool grow = U::xml_bool(data, "grow", true), shrink = U::xml_bool(data, "shrink", true);
        // Used as a range, not a place: x holds the low end and y the high end along the chosen
        // axis. Since -1 stands for missing, a bound that works out to exactly -1 is treated as
        // absent.
        PixPoint::Ptr boundsPoint = PixPoint::get(-1, -1);
        PixPoint& bounds = *boundsPoint;
        if (XmlNode boundsNode = data.firstElement("bounds")) {
            bounds.set_x(_getDataSize(target, U::xml_str(boundsNode, horizontal ? "left" : "top"), -1));
            bounds.set_y(_getDataSize(target, U::xml_str(boundsNode, horizontal ? "right" : "bottom"), -1));
        }
        if (bounds.x == -1 || bounds.y == -1)
            PIX_TRACE("missing bound!");
        else if (bounds.y <= bounds.x)
            PIX_TRACE("bounds max must be > bounds min! (max=" + PixNumber::toString(bounds.y) +
                      " min=" + PixNumber::toString(bounds.x) + ")");
        else
            _doAlign(ids, axis, spacing, resize, bounds, grow, shrink);
        // Has to follow _doAlign, because _loadPosition adds x and y to the coordinates the
        // alignment has just set. It also runs when the alignment was skipped.
        if (data.firstElement("anchor") || data.hasAttribute("x") || data.hasAttribute("y"))
            for (const std::string& id : ids)
                if (WidgetPtr widget = getAsset(id)) _loadPosition(data, widget);
    }
}

// Without resize, widgets keep their sizes and the passed spacing is replaced by an even gap:
// three 60-wide widgets in 0 to 300 get (300 - 180) / 2 = 60 and stand at 0, 120 and 240. With
// resize, the spacing is kept and the size is worked out instead.
void PixUI::_doAlign(const std::vector<std::string>& objects, const std::string& axis, double spacing,
                     bool resize, const PixPoint& bounds, bool allowGrow, bool allowShrink) {
    const bool vertical = axis == "vertical";
    auto sizeOf = [&](const WidgetPtr& widget) {
        return vertical ? widget->get_height() : widget->get_width();
    };
    const double n = static_cast<double>(objects.size());
    double total = 0;
    for (const std::string& id : objects)
        if (WidgetPtr widget = getAsset(id)) total += sizeOf(widget);
    double objectSize = 0;
    if (!resize)
        // A single object has no gap to spread the room over.
        spacing = n > 1 ? (bounds.y - bounds.x - total) / (n - 1) : 0;
    else
        objectSize = (bounds.y - bounds.x - (n - 1) * spacing) / n;
    // Whole numbers keep the widgets off fractional coordinates, at the cost of a small remainder
    // at the far end. Three widgets in 0 to 300 with spacing 10 get 280 / 3, cut to 93, and end at
    // 299.
    spacing = PixNumber::toInt(spacing);
    objectSize = PixNumber::toInt(objectSize);
    double position = bounds.x;
    for (const std::string& id : objects) {
        WidgetPtr widget = getAsset(id);
        PixObject* object = objectOf(widget);
        if (!object) continue;
        // Keeps this widget's start, since position moves on to the next one before the coordinate
        // is written.
        double at = position;
        if (!resize) {
            position += sizeOf(widget);
        } else {
            if (auto* resizable = dynamic_cast<IResizable*>(widget.get())) {
                // Compared with the dimension that changes.
                double current = vertical ? resizable->get_height() : resizable->get_width();
                // allowGrow and allowShrink each block one direction only; a widget already at the
                // target size still goes through resize.
                bool change = objectSize > current ? allowGrow : (objectSize < current ? allowShrink : true);
                if (change) {
                    if (vertical)
                        resizable->resize(resizable->get_width(), objectSize);
                    else
                        resizable->resize(objectSize, resizable->get_height());
                }
            }
            // Advances by the shared size even if the widget couldn't or wasn't allowed to take
            // it, so the starts stay evenly spaced.
            position += objectSize;
        }
        position += spacing;
        if (vertical)
            object->set_y(at);
        else
            object->set_x(at);
    }
}
