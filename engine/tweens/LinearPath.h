// A motion through a list of points along the straight segments between
// them. The progress is read as a fraction of the total length: a table holds
// the fraction reached at each point, and each update walks on from the
// segment of the update before. A path whose points all coincide holds the
// object at that point.
#pragma once
#include <memory>
#include <vector>

#include "Motion.h"

class LinearPath : public Motion {
    PIX_CLASS(LinearPath)
public:
    using PointPtr = std::shared_ptr<PixPoint>;

    double distance = 0;
    // The path's own points, taken from the point pool; destroy gives them back.
    std::vector<PointPtr> points;
    // _pointD[i]: length from point 0 to point i; _pointT[i]: that as a fraction.
    std::vector<double> _pointD{0};
    std::vector<double> _pointT{0};
    double _speed = 0;
    int _index = 0;
    PointPtr _last;
    PointPtr _prevPoint;
    PointPtr _nextPoint;

    LinearPath() = default;

    std::shared_ptr<LinearPath> addPoint(double x = 0, double y = 0);
    // The point at index modulo the count (null for a negative index whose
    // remainder is not 0); throws a PixError when the path has no points.
    PointPtr getPoint(int index = 0);
    // Computes the tables, then the duration, or the speed in units per second
    // when useDuration is false; starts the run. Throws a PixError with fewer
    // than 2 points.
    std::shared_ptr<LinearPath> setMotion(double durationOrSpeed, bool useDuration = true);
    void updatePath();

    std::shared_ptr<PixTween> start() override;
    void update(double elapsed) override;
    void destroy() override;

private:
    double pointT(int i) const;
};
