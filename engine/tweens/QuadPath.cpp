/*
 * Turns the tween's scale into a curve number and a position on that curve, and so moves along a
 * chain of quadratic curves. Points are added first; setMotion then has updatePath build the
 * length tables, derives duration or speed from the total length and starts the run. Each update
 * only reads those tables. Adding a point marks them stale, and they stay as they are until the
 * next updatePath.
 */
#include "QuadPath.h"

#include "PixClass.h"
#include "PixError.h"
#include "PixPoint.h"
#include "QuadMotion.h"

const PixClass& QuadPath::staticClass() {
    static const PixClass& cls =
        PixClass::define<QuadPath>("pix.tweens.motion.QuadPath").extends<Motion>().build();
    return cls;
}
PIX_REGISTER_CLASS(QuadPath)

std::shared_ptr<QuadPath> QuadPath::addPoint(double x, double y) {
    _updateCurve = true;
    _points.push_back(PixPoint::get(x, y));
    return sharedAs<QuadPath>();
}

// With three points, index 4 gives the second one, -3 the first and -1 null, because % keeps the
// sign of the dividend.
QuadPath::PointPtr QuadPath::getPoint(int index) {
    if (_points.empty()) throw PixError("No points have been added to the path yet.");
    int i = index % static_cast<int>(_points.size());
    if (i < 0) return nullptr;
    return _points[i];
}

std::shared_ptr<QuadPath> QuadPath::setMotion(double durationOrSpeed, bool useDuration) {
    // Must come first: both branches divide _distance, which is filled in here.
    updatePath();
    if (useDuration) {
        duration = durationOrSpeed;
        _speed = _distance / durationOrSpeed;
    } else {
        duration = _distance / durationOrSpeed;
        _speed = durationOrSpeed;
    }
    start();
    return sharedAs<QuadPath>();
}

void QuadPath::updatePath() {
    size_t count = _points.size();
    if (count % 2 == 0 || count < 3)
        throw PixError(
            "A QuadPath must have at least 3 points to operate and number of points must be a odd.");
    if (!_updateCurve) return;
    _distance = 0;
    _updateCurve = false;
    int n = _numSegs = static_cast<int>((count - 1) / 2);

    if (_curveD.size() < static_cast<size_t>(n)) _curveD.resize(n, 0);
    for (int i = 0; i < n; i++) {
        _curveD[i] = getCurveLength(_points[2 * i], _points[2 * i + 1], _points[2 * i + 2]);
        _distance += _curveD[i];
    }
    if (_curveT.size() < static_cast<size_t>(n)) _curveT.resize(n, 0);
    double d = 0;
    // This first stores the fraction at the end of each curve: lengths 30 and 10 give 0.75 and 1.
    // The 0 inserted in front afterwards shifts them, leaving 0, 0.75, 1.
    for (int i = 0; i < n; i++) {
        d += _curveD[i];
        // Coincident points leave no length to share out: every fraction is 0.
        _curveT[i] = _distance > 0 ? d / _distance : 0;
    }
    // Set outright, so that neither rounding in the sum nor a path of length 0 leaves the last
    // fraction short of 1.
    _curveT[n - 1] = 1;
    _curveT.insert(_curveT.begin(), 0);
}

double QuadPath::getCurveLength(const PointPtr& start, const PointPtr& control,
                                const PointPtr& finish) const {
    return QuadMotion::curveLength(start->x, start->y, control->x, control->y, finish->x, finish->y);
}

double QuadPath::curveT(int i) const {
    return i >= 0 && static_cast<size_t>(i) < _curveT.size() ? _curveT[i] : 0;
}

QuadPath::PointPtr QuadPath::pointAt(int i) const {
    return i >= 0 && static_cast<size_t>(i) < _points.size() ? _points[i] : nullptr;
}

std::shared_ptr<PixTween> QuadPath::start() {
    // update searches from _index in the direction of travel only, so a run has to begin at that
    // direction's first curve.
    _index = backward ? _numSegs - 1 : 0;
    return PixTween::start();
}

void QuadPath::update(double elapsed) {
    Motion::update(elapsed);
    if (_numSegs < 1) return;
    if (_index > _numSegs - 1) _index = _numSegs - 1;
    if (_index < 0) _index = 0;
    double td, span;
    int i;
    if (!backward) {
        if (_index < _numSegs - 1) {
            while (scale > curveT(_index + 1)) {
                _index++;
                if (_index == _numSegs - 1) break;
            }
        }
        i = _index;
        td = curveT(i);
        span = curveT(i + 1) - td;
        _a = pointAt(2 * i);
        _b = pointAt(2 * i + 1);
        _c = pointAt(2 * i + 2);
    } else {
        if (_index > 0) {
            while (scale < curveT(_index)) {
                _index--;
                if (_index == 0) break;
            }
        }
        i = _index;
        // Travelling backward, the curve is entered at its end. With fractions 0, 0.75, 1 and a
        // scale of 0.9, td is 1 and span is -0.25, so u is 0.4 along the reversed curve.
        td = curveT(i + 1);
        span = curveT(i) - td;
        _a = pointAt(2 * i + 2);
        _b = pointAt(2 * i + 1);
        _c = pointAt(2 * i);
    }
    if (!_a || !_b || !_c) return;
    // A curve of length 0 is a point: stand on it.
    double u = span != 0 ? (scale - td) / span : 0;
    double r = 1 - u;
    x = _a->x * r * r + 2 * _b->x * r * u + _c->x * u * u;
    y = _a->y * r * r + 2 * _b->y * r * u + _c->y * u * u;
    postUpdate();
}

void QuadPath::destroy() {
    Motion::destroy();
    for (const auto& p : _points)
        if (p) p->put();
    if (_a) _a->put();
    if (_b) _b->put();
    if (_c) _c->put();
    _a = _b = _c = nullptr;
}
