/*
 * Collects path points into contours and hands them to the target as one fill. A contour takes
 * shape only while a fill is active, and flush draws and empties the collected ones, so it must
 * run before the fill changes.
 */
#include "displaykit/GraphicsReplay.h"

namespace displaykit {

void GraphicsReplay::beginFill(const FillStyle& style) {
    flush();
    fill = style;
}

void GraphicsReplay::endFill() {
    flush();
    fill = FillStyle();
}

void GraphicsReplay::moveTo(double x, double y) {
    pen = Point(x, y);
    contourOpen_ = false;
}

void GraphicsReplay::lineTo(double x, double y) {
    if (fill.active()) {
        if (!contourOpen_) {
            // The pen becomes the first point, so moveTo followed by two lineTo calls gives three
            // points, enough to fill.
            contours.push_back({pen});
            contourOpen_ = true;
        }
        contours.back().push_back(Point(x, y));
    }
    pen = Point(x, y);
}

void GraphicsReplay::addContour(std::vector<Point> contour) {
    if (contour.empty()) return;
    pen = contour.front();
    contourOpen_ = false;
    if (fill.active()) contours.push_back(std::move(contour));
}

void GraphicsReplay::flush() {
    contourOpen_ = false;
    if (!fill.active() || contours.empty()) {
        contours.clear();
        return;
    }
    // A contour needs three points to cover anything.
    bool any = false;
    for (auto& c : contours)
        if (c.size() >= 3) any = true;
    if (any) target.fillPath(contours, fill, blendOverride);
    contours.clear();
}

}  // namespace displaykit
