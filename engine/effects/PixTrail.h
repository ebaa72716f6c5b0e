// After-images behind a moving sprite: a sprite group of trail sprites that
// copy the look of a target. Every `delay` updates the trail records the
// target's drawn position, and optionally its angle, scale, frame, flips and
// current animation, at the front of short history lists; trail sprite i then
// shows history entry i. Each trail sprite has a fixed alpha, fainter than the
// one before, so the after-images fade with age. Counted in updates, not
// seconds.
//
//   auto trail = make<PixTrail>(opponent, nullptr, 4, 24, 0.3, 0.069);
//   state->add(trail);      // before the opponent, so it is drawn behind it
//   state->add(opponent);
//
// The recorded animations are the target's own animation objects, shared and
// not copied: trail sprites play, stop and (through their updates) advance them.
#pragma once
#include <memory>
#include <vector>

#include "PixArrayUtil.h"
#include "PixTypedSpriteGroup.h"

class PixAnimation;

class PixTrail : public PixSpriteGroup {
    PIX_CLASS(PixTrail)
public:
    using AnimationPtr = std::shared_ptr<PixAnimation>;

    // The sprite that leaves the trail.
    Sprite target;
    // Updates between two recordings.
    int delay = 3;
    // Stored and settable; recorded positions are applied on both axes regardless.
    bool xEnabled = true;
    bool yEnabled = true;
    bool rotationsEnabled = true;
    bool scalesEnabled = true;
    // Frames, flips and animations; only while no fixed graphic is set.
    bool framesEnabled = true;
    // Updates since the last recording.
    int _counter = 0;
    // Number of trail sprites.
    int _trailLength = 0;
    // Fixed look of the trail sprites; none means copy the target.
    PixGraphicSource _graphic;
    // Alpha of the next trail sprite made.
    double _transp = 0.4;
    // Alpha decrease from one trail sprite to the next.
    double _difference = 0.05;
    // The histories, newest first, each at most _trailLength long.
    std::vector<PointPtr> _recentPositions;
    std::vector<double> _recentAngles;
    std::vector<PointPtr> _recentScales;
    std::vector<int> _recentFrames;
    std::vector<bool> _recentFlipX;
    std::vector<bool> _recentFlipY;
    // Entries may be null (the target had no current animation).
    std::vector<AnimationPtr> _recentAnimations;
    // The target's origin at construction, given to the trail sprites while angles are applied.
    PointPtr _spriteOrigin;

    PixTrail();
    ~PixTrail() override;
    void init(Sprite Target, const PixGraphicSource& Graphic = nullptr, int Length = 10, int Delay = 3,
              double Alpha = 0.4, double Diff = 0.05);

    void destroy() override;
    void update(double elapsed) override;

    // Empties the histories and hides every after-image until the next
    // recording; the looks, alphas and update counter stay.
    void resetTrail();
    // Puts the value at the front and drops entries beyond the trail's length.
    template <class T, class V>
    void cacheValue(std::vector<T>& list, V&& value) {
        list.insert(list.begin(), T(std::forward<V>(value)));
        PixArrayUtil::setLength(list, _trailLength);
    }
    // Adds trail sprites, continuing the alpha steps; 0 or less does nothing.
    void increaseLength(int amount);
    // Every trail sprite shows the graphic from now on (none: copy the target again).
    void changeGraphic(const PixGraphicSource& graphic);
    void changeValuesEnabled(bool angle, bool x = true, bool y = true, bool scale = true);

private:
    // The oldest point of a full history, reused, or a point from the pool.
    PointPtr recyclePoint(std::vector<PointPtr>& list);
};
