/*
 * Records a target sprite's pose every few updates and replays the recordings on a row of sprites.
 * init sets the look and has increaseLength build the sprites; update then pushes new values onto
 * the front of parallel lists and copies entry i to member i. The lists can differ in length,
 * because a switched-off property is not recorded, so each optional list's size is checked before
 * it is read. Position and scale points come from a pool and are reused once a list is full.
 */
#include "PixTrail.h"

#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixPoint.h"

const PixClass& PixTrail::staticClass() {
    static const PixClass& cls = PixClass::define<PixTrail>("pix.addons.effects.PixTrail")
                                     .extends<PixSpriteGroup>()
                                     .field("target", &PixTrail::target)
                                     .field("delay", &PixTrail::delay)
                                     .field("xEnabled", &PixTrail::xEnabled)
                                     .field("yEnabled", &PixTrail::yEnabled)
                                     .field("rotationsEnabled", &PixTrail::rotationsEnabled)
                                     .field("scalesEnabled", &PixTrail::scalesEnabled)
                                     .field("framesEnabled", &PixTrail::framesEnabled)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixTrail)

PixTrail::PixTrail() = default;
PixTrail::~PixTrail() = default;

void PixTrail::init(Sprite Target, const PixGraphicSource& Graphic, int Length, int Delay, double Alpha,
                    double Diff) {
    _counter = 0;
    _trailLength = 0;
    xEnabled = yEnabled = rotationsEnabled = scalesEnabled = framesEnabled = true;
    PixSpriteGroup::init(0, 0, 0);

    // Target must not be null. Its origin is read here, before the pointer is moved into `target`.
    _spriteOrigin = PixPoint::get(Target->origin->x, Target->origin->y);
    target = std::move(Target);
    delay = Delay;
    _graphic = Graphic;
    _transp = Alpha;
    _difference = Diff;

    // Builds the sprites from target, _graphic, _transp and _difference, so those must be set by
    // now, and adds to _trailLength, which must start at 0.
    increaseLength(Length);
    set_solid(false);
}

void PixTrail::destroy() {
    PixDestroyUtil::putArray(_recentPositions);
    PixDestroyUtil::putArray(_recentScales);
    _recentPositions = {};
    _recentAngles = {};
    _recentScales = {};
    _recentFrames = {};
    _recentFlipX = {};
    _recentFlipY = {};
    _recentAnimations = {};
    // Dropped without going back to the pool.
    _spriteOrigin = nullptr;
    target = nullptr;
    _graphic = nullptr;
    PixSpriteGroup::destroy();
}

// The returned point still holds old values, so the caller sets it and inserts it at the front.
// With _trailLength 4 and 4 entries, the last is taken out, leaving 3, and the insertion makes 4
// again. _trailLength must be at least 1: with 0, an empty list would count as full and back()
// would have no element.
PixObject::PointPtr PixTrail::recyclePoint(std::vector<PointPtr>& list) {
    if (static_cast<int>(list.size()) == _trailLength) {
        PointPtr point = list.back();
        list.pop_back();
        return point;
    }
    return PixPoint::get();
}

void PixTrail::update(double elapsed) {
    _counter++;
    // With delay 3, recordings fall on the 3rd, 6th and 9th update. The length test also gives
    // recyclePoint the length of at least 1 that it needs.
    if (target && _counter >= delay && _trailLength >= 1) {
        _counter = 0;

        // Where the target's graphic is drawn.
        PointPtr position = recyclePoint(_recentPositions);
        position->set(target->x - target->offset->x, target->y - target->offset->y);
        _recentPositions.insert(_recentPositions.begin(), position);

        if (rotationsEnabled) cacheValue(_recentAngles, target->angle);

        if (scalesEnabled) {
            PointPtr scale = recyclePoint(_recentScales);
            scale->set(target->scale->x, target->scale->y);
            _recentScales.insert(_recentScales.begin(), scale);
        }

        // Taken once, so that recording and replaying agree within this update.
        const bool copyFrames = framesEnabled && _graphic.isNull();
        if (copyFrames) {
            cacheValue(_recentFrames, target->animation->frameIndex);
            cacheValue(_recentFlipX, target->flipX);
            cacheValue(_recentFlipY, target->flipY);
            cacheValue(_recentAnimations, target->animation->get_curAnim());
        }

        // Each recording reaches one sprite more until the history is full: with delay 3 and 4
        // sprites, the fourth first shows on the 12th update.
        const size_t count = _recentPositions.size();
        for (size_t i = 0; i < count; i++) {
            const auto& members = get_members();
            if (i >= members.size()) break;
            auto member = std::static_pointer_cast<PixSprite>(members[i]);
            if (!member) continue;

            member->set_x(_recentPositions[i]->x);
            member->set_y(_recentPositions[i]->y);

            if (rotationsEnabled) {
                member->set_angle(i < _recentAngles.size() ? _recentAngles[i] : 0);
                member->origin->set(_spriteOrigin->x, _spriteOrigin->y);
            }

            // Unlike the angle, a missing scale has no fallback: the sprite keeps the scale it
            // has.
            if (scalesEnabled && i < _recentScales.size())
                member->scale->set(_recentScales[i]->x, _recentScales[i]->y);

            if (copyFrames) {
                member->animation->set_frameIndex(i < _recentFrames.size() ? _recentFrames[i] : 0);
                member->set_flipX(i < _recentFlipX.size() && _recentFlipX[i]);
                member->set_flipY(i < _recentFlipY.size() && _recentFlipY[i]);
                // Stops the member's current animation when it differs and plays the recorded one.
                member->animation->set_curAnim(i < _recentAnimations.size() ? _recentAnimations[i] : nullptr);
            }

            // Also revives sprites killed for a zero alpha; they draw nothing.
            member->set_exists(true);
        }
    }
    PixSpriteGroup::update(elapsed);
}

// Since the counter stays, the next recording can come before a full delay: with delay 3 and
// counter 2, the very next update records and brings back the first sprite alone.
void PixTrail::resetTrail() {
    // The dropped points are not given back to the pool.
    _recentPositions.clear();
    _recentAngles.clear();
    _recentScales.clear();
    _recentFrames.clear();
    _recentFlipX.clear();
    _recentFlipY.clear();
    _recentAnimations.clear();
    const auto& members = get_members();
    for (size_t i = 0; i < members.size(); i++)
        if (members[i]) members[i]->set_exists(false);
}

void PixTrail::increaseLength(int amount) {
    if (amount <= 0) return;
    _trailLength += amount;
    for (int i = 0; i < amount; i++) {
        auto trailSprite = make<PixSprite>(0, 0);
        if (_graphic.isNull())
            trailSprite->loadGraphicFromSprite(target);
        else
            trailSprite->loadGraphic(_graphic);
        // An after-image shows only after the first recording that reaches it.
        trailSprite->set_exists(false);
        add(trailSprite);
        // With a start of 0.3 and a step of 0.069, four sprites get 0.3, 0.231, 0.162 and 0.093;
        // _transp keeps the next value for a later call.
        trailSprite->set_alpha(_transp);
        _transp -= _difference;
        trailSprite->set_solid(get_solid());
        if (trailSprite->alpha <= 0) trailSprite->kill();
    }
}

// The graphic is also stored for sprites that increaseLength makes later, and while one is set,
// update copies no frames, flips or animations.
void PixTrail::changeGraphic(const PixGraphicSource& graphic) {
    _graphic = graphic;
    const auto& members = get_members();
    for (int i = 0; i < _trailLength && i < static_cast<int>(members.size()); i++)
        if (members[i]) std::static_pointer_cast<PixSprite>(members[i])->loadGraphic(graphic);
}

void PixTrail::changeValuesEnabled(bool angle, bool x, bool y, bool scale) {
    rotationsEnabled = angle;
    xEnabled = x;
    yEnabled = y;
    scalesEnabled = scale;
}
