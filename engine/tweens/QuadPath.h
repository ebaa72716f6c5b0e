// A motion through a chain of quadratic curves: curve i starts at point 2i,
// is pulled by point 2i + 1 and ends at point 2i + 2, so the list holds
// 2n + 1 points for n curves. The progress is read as a fraction of the
// total length; within a curve it is the curve's own parameter.
#pragma once
#include <memory>
#include <vector>

#include "Motion.h"

class QuadPath : public Motion {
    PIX_CLASS(QuadPath)
public:
    using PointPtr = std::shared_ptr<PixPoint>;

    // The path's own points, taken from the point pool; destroy gives them back.
    std::vector<PointPtr> _points;
    double _distance = 0;
    double _speed = 0;
    int _index = 0;
    int _numSegs = 0;
    bool _updateCurve = true;
    // After updatePath: _curveT[i] the fraction at the start of curve i
    // (n + 1 entries, the last 1); _curveD[i] the length of curve i.
    std::vector<double> _curveT;
    std::vector<double> _curveD;
    // The current curve's start, control and end point in the order of travel.
    PointPtr _a;
    PointPtr _b;
    PointPtr _c;

    QuadPath() = default;

    std::shared_ptr<QuadPath> addPoint(double x = 0, double y = 0);
    // The point at index modulo the count (null for a negative index whose
    // remainder is not 0); throws a PixError when the path has no points.
    PointPtr getPoint(int index = 0);
    // Computes the tables, then the duration, or the speed in units per second
    // when useDuration is false; starts the run. Throws a PixError unless the
    // path has an odd number of points, at least 3.
    std::shared_ptr<QuadPath> setMotion(double durationOrSpeed, bool useDuration = true);
    void updatePath();
    double getCurveLength(const PointPtr& start, const PointPtr& control, const PointPtr& finish) const;

    std::shared_ptr<PixTween> start() override;
    void update(double elapsed) override;
    void destroy() override;

private:
    double curveT(int i) const;
    PointPtr pointAt(int i) const;
};
