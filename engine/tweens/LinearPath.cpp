/*
 * Follows a chain of straight segments at a pace set by length, not by the number of points.
 * addPoint gathers the points and running lengths, setMotion turns those into fractions and starts
 * the run, and update finds the segment that holds the current scale and interpolates inside it.
 * Points have to be added before setMotion.
 */
#include "LinearPath.h"

#include <cmath>

#include "PixClass.h"
#include "PixError.h"
#include "PixPoint.h"

const PixClass& LinearPath::staticClass() {
    static const PixClass& cls = PixClass::define<LinearPath>("pix.tweens.motion.LinearPath")
                                     .extends<Motion>()
                                     .field("distance", &LinearPath::distance)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(LinearPath)

std::shared_ptr<LinearPath> LinearPath::addPoint(double x, double y) {
    if (_last) {
        distance += std::sqrt((x - _last->x) * (x - _last->x) + (y - _last->y) * (y - _last->y));
        // The size before the push is the new point's index. Adding (0, 0), (30, 40) and (30, 90)
        // makes _pointD 0, 50, 100.
        size_t n = points.size();
        if (_pointD.size() <= n) _pointD.resize(n + 1, 0);
        _pointD[n] = distance;
    }
    _last = PixPoint::get(x, y);
    points.push_back(_last);
    return sharedAs<LinearPath>();
}

LinearPath::PointPtr LinearPath::getPoint(int index) {
    if (points.empty()) throw PixError("No points have been added to the path yet.");
    // With 3 points, index 4 gives point 1 and -3 gives point 0, but -1 keeps its sign in C++ and
    // gives null.
    int i = index % static_cast<int>(points.size());
    if (i < 0) return nullptr;
    return points[i];
}

std::shared_ptr<LinearPath> LinearPath::setMotion(double durationOrSpeed, bool useDuration) {
    // Runs first because it rejects a path that is too short before the duration or speed changes.
    updatePath();
    if (useDuration) {
        duration = durationOrSpeed;
        _speed = distance / durationOrSpeed;
    } else {
        duration = distance / durationOrSpeed;
        _speed = durationOrSpeed;
    }
    start();
    return sharedAs<LinearPath>();
}

void LinearPath::updatePath() {
    if (points.size() < 2) throw PixError("A LinearPath must have at least 2 points to operate.");
    // Equal sizes mean the fractions are up to date, since each point after the first lengthens
    // only _pointD. Lengths 0, 50, 100 become fractions 0, 0.5, 1.
    if (_pointD.size() == _pointT.size()) return;
    _pointT.resize(points.size(), 0);
    for (size_t i = 0; i < points.size(); i++) {
        double d = i < _pointD.size() ? _pointD[i] : 0;
        // Coincident points leave no length to share out: every fraction is 0.
        _pointT[i] = distance > 0 ? d / distance : 0;
    }
}

double LinearPath::pointT(int i) const {
    // A point that has no fraction yet, such as one added since the last updatePath, reads as 0
    // instead of running past the table.
    return i >= 0 && static_cast<size_t>(i) < _pointT.size() ? _pointT[i] : 0;
}

std::shared_ptr<PixTween> LinearPath::start() {
    // A backward run walks from the last point down, so its index starts at that end.
    _index = backward ? static_cast<int>(points.size()) - 1 : 0;
    return PixTween::start();
}

void LinearPath::update(double elapsed) {
    Motion::update(elapsed);
    int count = static_cast<int>(points.size());
    if (count < 2) return;
    // The walk keeps the index on a segment; this only matters when the
    // direction or the points changed without a new start.
    if (_index > count - 1) _index = count - 1;
    if (_index < 0) _index = 0;
    double td, tt;
    if (!backward) {
        if (_index > count - 2) _index = count - 2;
        if (_index < count - 1) {
            // With fractions 0, 0.5, 1 and a scale of 0.7, the index moves to 1; then td = 0.5, tt
            // = 0.5 and u = 0.4, which is 40 % along the second segment.
            while (scale > pointT(_index + 1)) {
                _index++;
                if (_index == count - 1) {
                    // A scale above 1 stays on the last segment, so an overshooting ease runs on
                    // in a straight line past the end point.
                    _index = count - 2;
                    break;
                }
            }
        }
        td = pointT(_index);
        tt = pointT(_index + 1) - td;
        _prevPoint = points[_index];
        _nextPoint = points[_index + 1];
    } else {
        if (_index < 1) _index = 1;
        if (_index > 0) {
            while (scale < pointT(_index - 1)) {
                _index--;
                if (_index == 0) {
                    _index = 1;
                    break;
                }
            }
        }
        // Backwards, tt is negative and so is scale - td, which keeps u positive: at 0.7 from the
        // last point, u = -0.3 / -0.5 = 0.6.
        td = pointT(_index);
        tt = pointT(_index - 1) - td;
        _prevPoint = points[_index];
        _nextPoint = points[_index - 1];
    }
    // A segment of length 0 is a point: stand on it.
    double u = tt != 0 ? (scale - td) / tt : 0;
    x = _prevPoint->x + (_nextPoint->x - _prevPoint->x) * u;
    y = _prevPoint->y + (_nextPoint->y - _prevPoint->y) * u;
    // Called on every update, not just the finishing one: setMotion sets no x or y, so the base
    // update can't place the object at the start point.
    postUpdate();
}

void LinearPath::destroy() {
    Motion::destroy();
    for (const auto& p : points)
        if (p) p->put();
    if (_last) _last->put();
    if (_prevPoint) _prevPoint->put();
    if (_nextPoint) _nextPoint->put();
    _last = _prevPoint = _nextPoint = nullptr;
}
