// The state of one replay of a Graphics command list: the current fill, the
// pen, the path gathered for the fill and the blend-mode override. A fill is
// drawn when it ends: at `endFill`, at the next fill, or at the end of the list.
#pragma once
#include <optional>
#include <vector>

#include "displaykit/graphics/FillStyle.h"
#include "displaykit/graphics/GraphicsTarget.h"
#include "displaykit/graphics/LineStyle.h"
#include "displaykit/geom/Point.h"

namespace displaykit {

class GraphicsReplay {
public:
    explicit GraphicsReplay(GraphicsTarget& target) : target(target) {}

    GraphicsTarget& target;
    FillStyle fill;
    std::optional<BlendMode> blendOverride;
    Point pen;
    // Closed contours of the current fill and the open one being drawn.
    std::vector<std::vector<Point>> contours;
    // The pen and the lines drawn with it since the last flush.
    LineStyle line;
    std::vector<std::vector<Point>> strokes;

    // A new pen: the lines of the old one are drawn first.
    void setLineStyle(const LineStyle& style);

    void beginFill(const FillStyle& style);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // A contour that is complete in itself (a rectangle, a circle); the pen moves to its first point.
    void addContour(std::vector<Point> contour);
    // Draws the current fill's path, if any, and empties it.
    void flush();
    // Ends the replay: an open fill is drawn.
    void finish() { flush(); }

private:
    void flushStrokes();
    bool contourOpen_ = false;
    bool strokeOpen_ = false;
};

}  // namespace displaykit
