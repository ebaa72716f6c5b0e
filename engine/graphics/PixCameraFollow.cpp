// The camera's following: follow styles with their dead zones, lead and lerp,
// focusing and copying another camera's bounds and target.
#include <algorithm>

#include "PixCamera.h"
#include "PixCameraDetail.h"
#include "PixG.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"

// --- Following

void PixCamera::follow(const std::shared_ptr<PixObject>& Target, PixCameraFollowStyle Style,
                       std::optional<double> lerp) {
    style = Style;
    target = Target;
    // Without a lerp the maximum is used, which updateFollow treats as moving straight to the
    // scroll target.
    set_followLerp(lerp ? *lerp : maxFollowLerp());
    // Forgetting the old position keeps the first update from reading the jump between two targets
    // as movement and applying lead to it.
    _lastTargetPosition = nullptr;

    const double w = width;
    const double h = height;
    // The previous dead zone is dropped, not pooled: a caller may still hold it.
    deadzone = nullptr;
    switch (Style) {
        case PixCameraFollowStyle::LOCKON: {
            const double tw = Target ? Target->get_width() : 0;
            const double th = Target ? Target->get_height() : 0;
            // The zone has the target's size and sits a quarter of its height above centre. A 32
            // by 32 target in a 640 by 480 view gives x 304 and y 224 - 8 = 216. Without a target
            // the zone is an empty rectangle at the centre.
            deadzone = PixRect::get((w - tw) * 0.5, (h - th) * 0.5 - th * 0.25, tw, th);
            break;
        }
        case PixCameraFollowStyle::PLATFORMER: {
            const double zw = w / 8;
            const double zh = h / 3;
            // In a 640 by 480 view the zone is 80 by 160 at x 280 and y 160 - 40 = 120, which
            // leaves more room below it than above.
            deadzone = PixRect::get((w - zw) * 0.5, (h - zh) * 0.5 - zh * 0.25, zw, zh);
            break;
        }
        case PixCameraFollowStyle::TOPDOWN: {
            // The longer side of the view sets the square: 640 by 480 gives 160 here and 80 for
            // the tight style.
            const double side = std::max(w, h) / 4;
            deadzone = PixRect::get((w - side) * 0.5, (h - side) * 0.5, side, side);
            break;
        }
        case PixCameraFollowStyle::TOPDOWN_TIGHT: {
            const double side = std::max(w, h) / 8;
            deadzone = PixRect::get((w - side) * 0.5, (h - side) * 0.5, side, side);
            break;
        }
        case PixCameraFollowStyle::SCREEN_BY_SCREEN:
            // updateFollow takes its stepping branch from the style and does not read this
            // rectangle's values, but a null zone would send it to the centring branch first.
            deadzone = PixRect::get(0, 0, w, h);
            break;
        case PixCameraFollowStyle::NO_DEAD_ZONE:
            break;
    }
}

double PixCamera::set_followLerp(double value) {
    followLerp = std::clamp(value, 0.0, maxFollowLerp());
    return followLerp;
}

void PixCamera::updateFollow() {
    // The camera holds its target weakly. Once the object is gone the scroll stays where it is.
    std::shared_ptr<PixObject> followed = target.lock();
    if (!followed) return;

    // Centring returns early, so neither lead nor lerp applies without a dead zone.
    if (!deadzone) {
        followed->getMidpoint(_point);
        _point->addPoint(targetOffset);
        focusOn(_point);
        return;
    }

    const double tx = followed->x + targetOffset->x;
    const double ty = followed->y + targetOffset->y;

    if (style == PixCameraFollowStyle::SCREEN_BY_SCREEN) {
        // The target's offset top-left corner is tested against the current scroll, and each axis
        // moves by at most one screen per call.
        if (tx >= scroll->x + width)
            _scrollTarget->set_x(_scrollTarget->x + width);
        else if (tx < scroll->x)
            _scrollTarget->set_x(_scrollTarget->x - width);
        if (ty >= scroll->y + height)
            _scrollTarget->set_y(_scrollTarget->y + height);
        else if (ty < scroll->y)
            _scrollTarget->set_y(_scrollTarget->y - height);
    } else {
        // The two edges bound the scroll so that the target stays inside the zone. With a zone at
        // x 280 of width 80 and a 32 wide target at x 400, the scroll may lie from 72 to 120, and
        // it moves only when outside that range.
        double edge = tx - deadzone->x;
        if (_scrollTarget->x > edge) _scrollTarget->set_x(edge);
        edge = tx + followed->get_width() - deadzone->x - deadzone->width;
        if (_scrollTarget->x < edge) _scrollTarget->set_x(edge);

        edge = ty - deadzone->y;
        if (_scrollTarget->y > edge) _scrollTarget->set_y(edge);
        edge = ty + followed->get_height() - deadzone->y - deadzone->height;
        if (_scrollTarget->y < edge) _scrollTarget->set_y(edge);
    }

    // Lead applies to sprites only and adds the distance moved since the last update times
    // followLead: 4 pixels at a lead of 2 push the scroll target 8 further. The first update after
    // follow adds nothing.
    if (dynamic_cast<PixSprite*>(followed.get())) {
        if (!_lastTargetPosition) _lastTargetPosition = PixPoint::get(followed->x, followed->y);
        _scrollTarget->set_x(_scrollTarget->x + (followed->x - _lastTargetPosition->x) * followLead->x);
        _scrollTarget->set_y(_scrollTarget->y + (followed->y - _lastTargetPosition->y) * followLead->y);
        _lastTargetPosition->set(followed->x, followed->y);
    }

    if (followLerp >= maxFollowLerp()) {
        scroll->set(_scrollTarget->x, _scrollTarget->y);
    } else {
        // The scroll covers a share of the remaining gap: a lerp of 0.5 at 60 updates per second
        // closes half of it in each update.
        const double step = followLerp * PixG::updateFramerate / 60;
        scroll->set_x(scroll->x + (_scrollTarget->x - scroll->x) * step);
        scroll->set_y(scroll->y + (_scrollTarget->y - scroll->y) * step);
    }
}

// Half the view is subtracted because scroll is the top-left corner. A weak point goes back to its
// pool here, so the caller must not use it afterwards.
void PixCamera::focusOn(const PointPtr& point) {
    scroll->set(point->x - width * 0.5, point->y - height * 0.5);
    point->putWeak();
}

void PixCamera::snapToTarget() {
    // Following runs first to bring _scrollTarget up to date; the next line then skips whatever
    // distance the lerp left.
    updateFollow();
    scroll->set(_scrollTarget->x, _scrollTarget->y);
    _scrollTarget->putWeak();
}

std::shared_ptr<PixCamera> PixCamera::copyFrom(const std::shared_ptr<PixCamera>& camera) {
    setScrollBounds(camera->minScrollX, camera->maxScrollX, camera->minScrollY, camera->maxScrollY);
    target = camera->target;
    if (!target.expired()) {
        if (!camera->deadzone) {
            deadzone = nullptr;
        } else {
            if (!deadzone) deadzone = PixRect::get();
            // The values are copied into this camera's own rectangle, so later changes to one
            // camera's zone do not reach the other. With an expired target the present zone is
            // kept.
            deadzone->copyFrom(camera->deadzone);
        }
    }
    return self();
}
