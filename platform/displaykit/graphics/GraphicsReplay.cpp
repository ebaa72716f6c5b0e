/*
 * Turns replayed calls into paths: points gather in contours for the fill and in strokes for the
 * pen, and a flush hands them to the target. Changing the fill or line style flushes first, so a
 * path is drawn with the styles it was gathered under. Moving the pen only ends the open runs; the
 * next line starts new ones from the pen's position.
 */
#include "displaykit/graphics/GraphicsReplay.h"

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
    strokeOpen_ = false;
}

void GraphicsReplay::lineTo(double x, double y) {
    if (fill.active()) {
        if (!contourOpen_) {
            contours.push_back({pen});
            contourOpen_ = true;
        }
        contours.back().push_back(Point(x, y));
    }
    if (line.active) {
        if (!strokeOpen_) {
            strokes.push_back({pen});
            strokeOpen_ = true;
        }
        strokes.back().push_back(Point(x, y));
    }
    pen = Point(x, y);
}

void GraphicsReplay::addContour(std::vector<Point> contour) {
    if (contour.empty()) return;
    pen = contour.front();
    contourOpen_ = false;
    strokeOpen_ = false;
    if (line.active) {
        std::vector<Point> closed = contour;
        // The stroke repeats the first point to close the outline, so four corners give five
        // points.
        closed.push_back(contour.front());
        strokes.push_back(std::move(closed));
    }
    if (fill.active()) contours.push_back(std::move(contour));
}

void GraphicsReplay::setLineStyle(const LineStyle& style) {
    flush();
    line = style;
}

void GraphicsReplay::flushStrokes() {
    strokeOpen_ = false;
    if (line.active && !strokes.empty()) target.strokePath(strokes, line, blendOverride);
    strokes.clear();
}

void GraphicsReplay::flush() {
    contourOpen_ = false;
    if (!fill.active() || contours.empty()) {
        contours.clear();
        flushStrokes();
        return;
    }
    // A contour needs three points to cover anything.
    bool any = false;
    // One long enough contour sends the whole set, shorter ones included.
    for (auto& c : contours)
        if (c.size() >= 3) any = true;
    if (any) target.fillPath(contours, fill, blendOverride);
    contours.clear();
    // Lines lie over the fill they were drawn with.
    flushStrokes();
}

}  // namespace displaykit
