/*
 * Turns one stored game-pixel position into screen, world and view coordinates, and tests it
 * against objects. The owner sets _globalScreenX and _globalScreenY and then runs updatePositions,
 * which refreshes the integer screenX, screenY, x and y for the main camera. The camera queries
 * work from the global values at the time of the call, while getPosition and overlaps read the
 * stored x and y, which are as old as the last update. Pointers share the scratch point
 * _cachedPoint, so what it holds lasts only until the next call that writes to it.
 */
#include "PixPointer.h"

#include "BaseScaleMode.h"
#include "LabelValuePair.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixStartup.h"
#include "PixStringUtil.h"
#include "PixTypedGroup.h"

std::shared_ptr<PixPoint> PixPointer::_cachedPoint;

namespace {
// The start-up step has to run before a pointer is placed, because updatePositions and
// getWorldPosition write through this point without a null test.
void initPointerStatics() { PixPointer::_cachedPoint = make<PixPoint>(); }
void dropPointerStatics() { PixPointer::_cachedPoint.reset(); }
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 1, "PixPointer", initPointerStatics, dropPointerStatics)

const PixClass& PixPointer::staticClass() {
    static const PixClass& cls = PixClass::define<PixPointer>("pix.input.PixPointer")
                                     .field("x", &PixPointer::x)
                                     .field("y", &PixPointer::y)
                                     .field("screenX", &PixPointer::screenX)
                                     .field("screenY", &PixPointer::screenY)
                                     .field("_globalScreenX", &PixPointer::_globalScreenX)
                                     .field("_globalScreenY", &PixPointer::_globalScreenY)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixPointer)

namespace {
std::shared_ptr<PixCamera> orMain(std::shared_ptr<PixCamera> camera) {
    return camera ? camera : PixG::camera;
}
std::shared_ptr<PixPoint> orPooled(std::shared_ptr<PixPoint> point) {
    return point ? point : PixPoint::get();
}
}  // namespace

std::shared_ptr<PixPoint> PixPointer::getScreenPosition(std::shared_ptr<PixCamera> camera,
                                                        std::shared_ptr<PixPoint> point) const {
    camera = orMain(std::move(camera));
    point = orPooled(std::move(point));
    // Zoom beyond the initial zoom is taken about the centre of the view.
    const double zoom = camera->zoom;
    const double extra = zoom - camera->initialZoom;
    // With width 640, camera x 0, initialZoom 1 and zoom 2, global x 100 gives (1 * 320 + 100) / 2
    // = 210, while the centre, 320, stays at 320. When zoom equals initialZoom the centre term
    // vanishes and only the camera offset and the division remain.
    point->set((extra * (camera->width * 0.5) + (_globalScreenX - camera->x)) / zoom,
               (extra * (camera->height * 0.5) + (_globalScreenY - camera->y)) / zoom);
    return point;
}

std::shared_ptr<PixPoint> PixPointer::getWorldPosition(std::shared_ptr<PixCamera> camera,
                                                       std::shared_ptr<PixPoint> point) const {
    camera = orMain(std::move(camera));
    point = orPooled(std::move(point));
    getScreenPosition(camera, _cachedPoint);
    // The caller may pass _cachedPoint itself as the output, as updatePositions does: both sums
    // are worked out before set writes to it.
    point->set(_cachedPoint->x + camera->scroll->x, _cachedPoint->y + camera->scroll->y);
    return point;
}

std::shared_ptr<PixPoint> PixPointer::getPositionInCameraView(std::shared_ptr<PixCamera> camera,
                                                              std::shared_ptr<PixPoint> point) const {
    camera = orMain(std::move(camera));
    point = orPooled(std::move(point));
    // The centre term of getScreenPosition is absent here; the camera's view offset takes its
    // place. With zoom 2, camera x 0 and viewOffsetX 160, global x 100 gives 50 + 160 = 210.
    point->set((_globalScreenX - camera->x) / camera->zoom + camera->viewOffsetX,
               (_globalScreenY - camera->y) / camera->zoom + camera->viewOffsetY);
    return point;
}

std::shared_ptr<PixPoint> PixPointer::getPosition(std::shared_ptr<PixPoint> point) const {
    point = orPooled(std::move(point));
    point->set(x, y);
    return point;
}

// A group is searched by calling this method again on its members, so nested groups are covered. A
// hit only ever sets result to true and does not end the walk. Null, or something that is neither
// group nor object, gives false.
bool PixPointer::overlaps(const std::shared_ptr<PixBasic>& objectOrGroup, std::shared_ptr<PixCamera> camera) {
    bool result = false;
    if (!objectOrGroup) return result;
    auto group = PixGroup::resolveGroup(objectOrGroup);
    if (group) {
        group->forEachExists([&](const std::shared_ptr<PixBasic>& member) {
            if (overlaps(member, camera)) result = true;
        });
    } else if (auto object = std::dynamic_pointer_cast<PixObject>(objectOrGroup)) {
        // The point tested is the stored main-camera position whichever camera is given; the
        // camera is only handed on to overlapsPoint.
        getPosition(_cachedPoint);
        result = object->overlapsPoint(_cachedPoint, true, camera);
    }
    return result;
}

void PixPointer::setGlobalScreenPositionUnsafe(double newX, double newY) {
    // The scale converts window pixels to game pixels: 300 at scale 1.5 becomes 200. Both
    // coordinates must be stored before updatePositions derives the rest from them.
    _globalScreenX = PixNumber::toInt(newX / PixG::scaleMode->scale->x);
    _globalScreenY = PixNumber::toInt(newY / PixG::scaleMode->scale->y);
    updatePositions();
}

void PixPointer::updatePositions() {
    getScreenPosition(PixG::camera, _cachedPoint);
    screenX = PixNumber::toInt(_cachedPoint->x);
    screenY = PixNumber::toInt(_cachedPoint->y);
    // The world position is truncated from the unrounded sum.
    getWorldPosition(PixG::camera, _cachedPoint);
    // An unrounded screen x of 10.6 with a scroll of 0.6 gives 11.2 and so 11; adding the scroll
    // to the truncated screenX would give 10.
    x = PixNumber::toInt(_cachedPoint->x);
    y = PixNumber::toInt(_cachedPoint->y);
}

std::string PixPointer::toString() const {
    return PixStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}
