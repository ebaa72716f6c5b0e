// The object's collision side: overlap tests against objects, groups, tile maps
// and points in world or screen space, the separation of two overlapping
// objects along x and then y with the exchange of their velocities, the
// touching flags, and the facade's collide on top of the quad tree.
#include <cmath>

#include "PixCamera.h"
#include "PixError.h"
#include "PixG.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStartup.h"
#include "PixTypedGroup.h"

double PixObject::SEPARATE_BIAS = 4.0;
std::shared_ptr<PixRect> PixObject::_firstSeparatePixRect;
std::shared_ptr<PixRect> PixObject::_secondSeparatePixRect;
// Stays null until a tile-map base installs its function; tilemapPair throws if a pair needs it
// before that.
PixObject::TilemapPairTest PixObject::_tilemapOverlapsWithCallback = nullptr;

namespace {
// Two rectangles are needed because both swept boxes are compared at once. computeOverlapX and
// computeOverlapY dereference them unchecked, so this must run before the first separation.
void initSeparateRects() {
    PixObject::_firstSeparatePixRect = PixRect::get();
    PixObject::_secondSeparatePixRect = PixRect::get();
}
void dropSeparateRects() {
    PixObject::_firstSeparatePixRect.reset();
    PixObject::_secondSeparatePixRect.reset();
}

constexpr int TILEMAP = 3;

// 1 for a positive value, -1 for anything else (0 and NaN included).
double sign(double v) { return v > 0 ? 1 : -1; }

// A pair with a tile map on either side is the tile map's to test.
bool tilemapPair(const PixObject::ObjectPtr& tilemap, const PixObject::ObjectPtr& object,
                 const PixObject::PairTest& callback, bool flip) {
    // The tile map is passed first whichever side it was on; flip is true when it was the second
    // of the pair, so that the callback can get the original order.
    if (!PixObject::_tilemapOverlapsWithCallback) throw PixError("overlapsWithCallback must be implemented");
    return PixObject::_tilemapOverlapsWithCallback(tilemap, object, callback, flip);
}

// Whether the boxes (ax, ay, aw, ah) and (bx, by, bw, bh) overlap, all strict.
bool boxesOverlap(double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh) {
    // Boxes that share only an edge do not overlap: one from 0 to 10 and one starting at 10 fail,
    // since 10 > 10 is false.
    return ax + aw > bx && bx + bw > ax && ay + ah > by && by + bh > ay;
}
}  // namespace
PIX_STARTUP(PixStartup::CORE, 5, "PixObject", initSeparateRects, dropSeparateRects)

bool PixObject::overlaps(BasicPtr objectOrGroup, bool inScreenSpace, CameraPtr camera) {
    if (std::shared_ptr<PixGroup> group = PixGroup::resolveGroup(objectOrGroup)) {
        // The two zeros only fill the signature; overlapsCallback drops the coordinates and tests
        // this object where it stands.
        return PixGroup::overlaps(
            [this](BasicPtr m, double X, double Y, bool s, CameraPtr c) {
                return overlapsCallback(std::move(m), X, Y, s, std::move(c));
            },
            group, 0, 0, inScreenSpace, std::move(camera));
    }
    // Overlap is symmetric, so the question is turned round and the tile map's own overlaps
    // answers it with this object as the argument.
    if (objectOrGroup && objectOrGroup->pixType == TILEMAP)
        return std::static_pointer_cast<PixObject>(objectOrGroup)
            ->overlaps(sharedAs<PixObject>(), inScreenSpace, std::move(camera));

    // Anything that is not positioned overlaps nothing.
    auto* o = dynamic_cast<PixObject*>(objectOrGroup.get());
    // The cast also yields null for a null argument, so that case returns false as well.
    if (!o) return false;
    PixObject& other = *o;
    if (!inScreenSpace)
        return other.x + other.get_width() > x && other.x < x + get_width() &&
               other.y + other.get_height() > y && other.y < y + get_height();

    if (!camera) camera = PixG::camera;
    // The other object's position goes into a pooled point of its own rather than a scratch point:
    // if the object is tested against itself, a shared _point would serve both sides.
    const PointPtr q = other.getScreenPosition(nullptr, camera);
    const PointPtr p = getScreenPosition(_point, camera);
    const bool result = q->x + other.get_width() > p->x && q->x < p->x + get_width() &&
                        q->y + other.get_height() > p->y && q->y < p->y + get_height();
    // Returned only after the comparison has read it; this function took the point from the pool,
    // so it has to give it back.
    q->put();
    return result;
}

bool PixObject::overlapsAt(double X, double Y, BasicPtr objectOrGroup, bool inScreenSpace, CameraPtr camera) {
    if (std::shared_ptr<PixGroup> group = PixGroup::resolveGroup(objectOrGroup)) {
        return PixGroup::overlaps(
            [this](BasicPtr m, double mx, double my, bool s, CameraPtr c) {
                return overlapsAtCallback(std::move(m), mx, my, s, std::move(c));
            },
            group, X, Y, inScreenSpace, std::move(camera));
    }
    if (objectOrGroup && objectOrGroup->pixType == TILEMAP) {
        // The tile map is shifted by the opposite of the offset this object is tested at.
        auto tilemap = std::static_pointer_cast<PixObject>(objectOrGroup);
        // Only the relative position counts. With this object at x 10 tested at 15 and the tile
        // map at 100, the map is tested at 100 - 5 = 95: the distance of 85 is the same as from 15
        // to 100.
        return tilemap->overlapsAt(tilemap->x - (X - x), tilemap->y - (Y - y), sharedAs<PixObject>(),
                                   inScreenSpace, std::move(camera));
    }

    auto* o = dynamic_cast<PixObject*>(objectOrGroup.get());
    if (!o) return false;
    PixObject& other = *o;
    if (!inScreenSpace)
        return X < other.x + other.get_width() && other.x < X + get_width() &&
               Y < other.y + other.get_height() && other.y < Y + get_height();

    if (!camera) camera = PixG::camera;
    const PointPtr q = other.getScreenPosition(nullptr, camera);
    // The screen position this object would have at (X, Y).
    _point->set(X, Y);
    // Repeats the steps of PixObject::getScreenPosition, which cannot be used here because it
    // reads x and y. The two must stay in step, and an override of getScreenPosition has no effect
    // on this object's side of the test.
    if (pixelPerfectPosition) _point->floor();
    _point->subtract(camera->scroll->x * scrollFactor->x, camera->scroll->y * scrollFactor->y);
    const PointPtr& p = _point;
    const bool result = q->x + other.get_width() > p->x && q->x < p->x + get_width() &&
                        q->y + other.get_height() > p->y && q->y < p->y + get_height();
    q->put();
    return result;
}

bool PixObject::overlapsCallback(BasicPtr object, double, double, bool inScreenSpace, CameraPtr camera) {
    return overlaps(std::move(object), inScreenSpace, std::move(camera));
}

bool PixObject::overlapsAtCallback(BasicPtr object, double X, double Y, bool inScreenSpace,
                                   CameraPtr camera) {
    return overlapsAt(X, Y, std::move(object), inScreenSpace, std::move(camera));
}

// direction may combine several sides, and contact on one of them is enough: isTouching(WALL) is
// true with only LEFT set.
bool PixObject::isTouching(int direction) const { return (touching & direction) > 0; }

bool PixObject::justTouched(int direction) const {
    // For a combined mask the earlier contact may be on another side: with LEFT touched in the
    // last step and RIGHT in this one, justTouched(WALL) is false.
    return (touching & direction) > 0 && (wasTouching & direction) <= 0;
}

bool PixObject::separate(const ObjectPtr& a, const ObjectPtr& b) {
    // Both axes are evaluated before the results are joined, so a separation on x does not skip y.
    // The y pass also relies on x having been corrected already.
    const bool separatedX = separateX(a, b);
    const bool separatedY = separateY(a, b);
    return separatedX || separatedY;
}

bool PixObject::separateX(const ObjectPtr& a, const ObjectPtr& b) {
    // Comes before the tile-map branches, so two immovable sides never reach the tile map's test.
    if (a->immovable && b->immovable) return false;
    if (a->pixType == TILEMAP) return tilemapPair(a, b, &PixObject::separateX, false);
    if (b->pixType == TILEMAP) return tilemapPair(b, a, &PixObject::separateX, true);

    const double overlap = computeOverlapX(a, b);
    if (overlap == 0) return false;

    // Both velocities are copied before either is written, since each new one depends on the
    // other's old one.
    const double va = a->velocity->x;
    const double vb = b->velocity->x;
    if (!a->immovable && !b->immovable) {
        const double half = overlap * 0.5;
        a->set_x(a->x - half);
        b->set_x(b->x + half);
        // Each object gets the speed that carries the other's kinetic energy; sqrt loses the
        // direction, so sign puts it back. With equal masses, va 100 and vb -50, na is -50, nb is
        // 100 and the mean is 25. Elasticity 0 leaves both at 25, elasticity 1 gives -50 and 100.
        // The masses are divisors, so both must be above 0.
        const double na = std::sqrt(vb * vb * b->mass / a->mass) * sign(vb);
        const double nb = std::sqrt(va * va * a->mass / b->mass) * sign(va);
        const double mean = (na + nb) * 0.5;
        a->velocity->set_x(mean + (na - mean) * a->elasticity);
        b->velocity->set_x(mean + (nb - mean) * b->elasticity);
    } else if (!a->immovable) {
        a->set_x(a->x - overlap);
        // Only a gives way, taking the whole overlap. At velocity 100 with elasticity 0.5 against
        // a wall at rest it leaves with 0 - 50 = -50; with elasticity 0 it takes on the wall's
        // velocity.
        a->velocity->set_x(vb - va * a->elasticity);
    } else {
        // The overlap is signed from a's side, so b moves by plus the amount where a would move by
        // minus.
        b->set_x(b->x + overlap);
        b->velocity->set_x(va - vb * b->elasticity);
    }
    return true;
}

bool PixObject::separateY(const ObjectPtr& a, const ObjectPtr& b) {
    if (a->immovable && b->immovable) return false;
    if (a->pixType == TILEMAP) return tilemapPair(a, b, &PixObject::separateY, false);
    if (b->pixType == TILEMAP) return tilemapPair(b, a, &PixObject::separateY, true);

    const double overlap = computeOverlapY(a, b);
    if (overlap == 0) return false;

    // Movement of this step, before the correction.
    const double da = a->y - a->last->y;
    // da and db have to be taken before set_y changes y. They later decide who stands on whom: da
    // > db is the case in which computeOverlapY records DOWN for a and UP for b.
    const double db = b->y - b->last->y;
    const double va = a->velocity->y;
    const double vb = b->velocity->y;
    if (!a->immovable && !b->immovable) {
        const double half = overlap * 0.5;
        a->set_y(a->y - half);
        b->set_y(b->y + half);
        const double na = std::sqrt(vb * vb * b->mass / a->mass) * sign(vb);
        const double nb = std::sqrt(va * va * a->mass / b->mass) * sign(va);
        const double mean = (na + nb) * 0.5;
        a->velocity->set_y(mean + (na - mean) * a->elasticity);
        b->velocity->set_y(mean + (nb - mean) * b->elasticity);
    } else if (!a->immovable) {
        // After this correction a may also ride on b: if b moved 3 to the right in this step, a is
        // shifted by 3 too. That needs collisonXDrag on a, and b active and moving.
        a->set_y(a->y - overlap);
        a->velocity->set_y(vb - va * a->elasticity);
        // Standing on a moving platform carries the object sideways with it.
        if (a->collisonXDrag && b->active && b->moves && da > db) a->set_x(a->x + b->x - b->last->x);
    } else {
        b->set_y(b->y + overlap);
        b->velocity->set_y(va - vb * b->elasticity);
        // The same ride with the roles swapped, so the comparison is reversed: b must be the one
        // coming down on a.
        if (b->collisonXDrag && a->active && a->moves && db > da) b->set_x(b->x + a->x - a->last->x);
    }
    return true;
}

double PixObject::computeOverlapX(const ObjectPtr& a, const ObjectPtr& b, bool checkMaxOverlap) {
    const double da = a->x - a->last->x;
    const double db = b->x - b->last->x;
    // Without relative movement on this axis there is no side to push towards, so two objects that
    // overlap at rest, or move together, are left as they are.
    if (da == db) return 0;

    // The vertical extent is the previous one, so that movement on y in the
    // same step does not count as a side hit.
    PixRect& ra = *_firstSeparatePixRect;
    PixRect& rb = *_secondSeparatePixRect;
    // The box covers the old and the new place. With width 10, a move from 5 to 8 gives a box from
    // 5 to 18; a move from 5 to 2 gives one from 2 to 15. Only a rightward move has to pull the
    // left edge back, hence the max with 0.
    ra.set(a->x - PixNumber::max(da, 0), a->last->y, a->get_width() + std::fabs(da), a->get_height());
    rb.set(b->x - PixNumber::max(db, 0), b->last->y, b->get_width() + std::fabs(db), b->get_height());
    if (!boxesOverlap(ra.x, ra.y, ra.width, ra.height, rb.x, rb.y, rb.width, rb.height)) return 0;

    // Movements of 3 and -2 with a bias of 4 give a limit of 9, so an overlap of 10 is dropped
    // when checkMaxOverlap is set. That keeps objects already deep inside each other from being
    // thrown apart in one step.
    const double limit = std::fabs(da) + std::fabs(db) + SEPARATE_BIAS;
    double overlap = 0;
    if (da > db) {
        overlap = a->x + a->get_width() - b->x;
        // Both sides must agree: a needs RIGHT and b needs LEFT in allowCollisions. If either
        // refuses, the overlap becomes 0 and no touching flag is set.
        if ((checkMaxOverlap && overlap > limit) || !(a->allowCollisions & RIGHT) ||
            !(b->allowCollisions & LEFT)) {
            overlap = 0;
        } else {
            a->touching |= RIGHT;
            b->touching |= LEFT;
        }
    } else if (da < db) {
        // Here the value comes out negative. With a at 18 moving left onto b at 10, width 10, it
        // is 18 - 10 - 10 = -2; separateX subtracts half of it from a and adds half to b, so a
        // goes to 19 and b to 9.
        overlap = a->x - b->get_width() - b->x;
        // Negated because the overlap is below zero in this direction while the limit is positive.
        if ((checkMaxOverlap && -overlap > limit) || !(a->allowCollisions & LEFT) ||
            !(b->allowCollisions & RIGHT)) {
            overlap = 0;
        } else {
            a->touching |= LEFT;
            b->touching |= RIGHT;
        }
    }
    return overlap;
}

double PixObject::computeOverlapY(const ObjectPtr& a, const ObjectPtr& b, bool checkMaxOverlap) {
    const double da = a->y - a->last->y;
    const double db = b->y - b->last->y;
    if (da == db) return 0;

    // The horizontal extent is the current one (after any x correction).
    PixRect& ra = *_firstSeparatePixRect;
    PixRect& rb = *_secondSeparatePixRect;
    // Using the corrected x is what makes the order in separate matter: objects just pushed apart
    // sideways no longer share a horizontal extent, so a wall hit is not taken for a landing as
    // well.
    ra.set(a->x, a->y - PixNumber::max(da, 0), a->get_width(), a->get_height() + std::fabs(da));
    rb.set(b->x, b->y - PixNumber::max(db, 0), b->get_width(), b->get_height() + std::fabs(db));
    if (!boxesOverlap(ra.x, ra.y, ra.width, ra.height, rb.x, rb.y, rb.width, rb.height)) return 0;

    const double limit = std::fabs(da) + std::fabs(db) + SEPARATE_BIAS;
    double overlap = 0;
    if (da > db) {
        overlap = a->y + a->get_height() - b->y;
        if ((checkMaxOverlap && overlap > limit) || !(a->allowCollisions & DOWN) ||
            !(b->allowCollisions & UP)) {
            overlap = 0;
        } else {
            a->touching |= DOWN;
            b->touching |= UP;
        }
    } else if (da < db) {
        // Negative like its counterpart on x, so that separateY can use the same minus for a and
        // plus for b in both directions.
        overlap = a->y - b->get_height() - b->y;
        if ((checkMaxOverlap && -overlap > limit) || !(a->allowCollisions & UP) ||
            !(b->allowCollisions & DOWN)) {
            overlap = 0;
        } else {
            a->touching |= UP;
            b->touching |= DOWN;
        }
    }
    return overlap;
}

bool PixObject::updateTouchingFlags(const ObjectPtr& a, const ObjectPtr& b) {
    // Both calls run whatever the first returns, so contacts on both axes are recorded. Nothing
    // moves in between, so y is tested with x uncorrected and one pair can be flagged on both
    // axes.
    const bool touchedX = updateTouchingFlagsX(a, b);
    const bool touchedY = updateTouchingFlagsY(a, b);
    return touchedX || touchedY;
}

bool PixObject::updateTouchingFlagsX(const ObjectPtr& a, const ObjectPtr& b) {
    if (a->pixType == TILEMAP) return tilemapPair(a, b, &PixObject::updateTouchingFlagsX, false);
    if (b->pixType == TILEMAP) return tilemapPair(b, a, &PixObject::updateTouchingFlagsX, true);
    // Passing false drops the depth limit, so a deep overlap still counts as contact. There is no
    // immovable test either: two immovable objects can flag each other here, whereas separateX
    // returns before looking at them.
    return computeOverlapX(a, b, false) != 0;
}

bool PixObject::updateTouchingFlagsY(const ObjectPtr& a, const ObjectPtr& b) {
    if (a->pixType == TILEMAP) return tilemapPair(a, b, &PixObject::updateTouchingFlagsY, false);
    if (b->pixType == TILEMAP) return tilemapPair(b, a, &PixObject::updateTouchingFlagsY, true);
    return computeOverlapY(a, b, false) != 0;
}

// The quad tree only ever pairs objects, so the pair can be taken as objects.
bool PixG::collide(Basic objectOrGroup1, Basic objectOrGroup2, PairCallback notifyCallback) {
    // Collision is an overlap query with separate handed over as the test for each pair; its
    // result says whether either axis was separated.
    return overlap(std::move(objectOrGroup1), std::move(objectOrGroup2), std::move(notifyCallback),
                   [](Basic a, Basic b) {
                       return PixObject::separate(std::static_pointer_cast<PixObject>(a),
                                                  std::static_pointer_cast<PixObject>(b));
                   });
}
