// The tween manager: holds a list of tweens, advances every active one once
// per game step and completes those that reached their end. The global one
// (PixTween::globalManager) runs as an engine plugin, created by the plugin
// front end; every manager empties itself, destroying its tweens, when the
// game switches states, so no tween outlives the state that made it.
//
// The creators build, set up (which starts) and list a tween of one kind:
//   manager->tween(sprite, Dynamic::record({{"alpha", 0}}), 0.3);
//   manager->num(0, 1, 2, nullptr, [&](double v) { volume = v; });
// Changes to the list made by callbacks during the update pass take effect at
// once; removal moves the last entry into the freed slot.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "PixBasic.h"
#include "PixTween.h"

class PixTweenManager : public PixBasic {
    PIX_CLASS(PixTweenManager)
public:
    using TweenPtr = std::shared_ptr<PixTween>;

    std::vector<TweenPtr> _tweens;

    PixTweenManager() = default;
    ~PixTweenManager() override = default;

    // The constructor body: invisible, and listening for state switches.
    void init();

    // Appends the tween (twice when given twice) and starts it when asked; a
    // null tween gives null. The typed form returns the tween as given.
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& tween, bool start = false) {
        addTween(tween, start);
        return tween;
    }
    TweenPtr addTween(const TweenPtr& tween, bool start = false);
    // Deactivates the tween, destroys it when asked, and takes its first entry
    // out of the list (the last entry moves into its slot).
    TweenPtr remove(const TweenPtr& tween, bool destroy = true);
    // Deactivates and destroys every tween and empties the list.
    void clear();
    // Drives every active tween that neither loops nor ping-pongs to its end;
    // completion follows at the next update.
    void completeAll();
    void forEach(const std::function<void(const TweenPtr&)>& function);

    void update(double elapsed) override;
    // The basic-object destroy; the manager no longer empties itself at state
    // switches. Its tweens stay in place.
    void destroy() override;

    std::shared_ptr<VarTween> tween(Dynamic object, Dynamic values, double duration = 1,
                                    Dynamic options = nullptr);
    std::shared_ptr<NumTween> num(double fromValue, double toValue, double duration = 1,
                                  Dynamic options = nullptr, PixTween::NumFunction tweenFunction = nullptr);
    std::shared_ptr<AngleTween> angle(std::shared_ptr<PixSprite> sprite, double fromAngle, double toAngle,
                                      double duration = 1, Dynamic options = nullptr);
    std::shared_ptr<ColorTween> color(std::shared_ptr<PixSprite> sprite, double duration = 1,
                                      uint32_t fromColor = 0, uint32_t toColor = 0,
                                      Dynamic options = nullptr);
    std::shared_ptr<LinearMotion> linearMotion(std::shared_ptr<PixObject> object, double fromX, double fromY,
                                               double toX, double toY, double duration = 1,
                                               bool useDuration = true, Dynamic options = nullptr);
    std::shared_ptr<QuadMotion> quadMotion(std::shared_ptr<PixObject> object, double fromX, double fromY,
                                           double controlX, double controlY, double toX, double toY,
                                           double duration = 1, bool useDuration = true,
                                           Dynamic options = nullptr);
    std::shared_ptr<CubicMotion> cubicMotion(std::shared_ptr<PixObject> object, double fromX, double fromY,
                                             double aX, double aY, double bX, double bY, double toX,
                                             double toY, double duration = 1, Dynamic options = nullptr);
    std::shared_ptr<CircularMotion> circularMotion(std::shared_ptr<PixObject> object, double centerX,
                                                   double centerY, double radius, double angle,
                                                   bool clockwise, double duration = 1,
                                                   bool useDuration = true, Dynamic options = nullptr);
    std::shared_ptr<LinearPath> linearPath(std::shared_ptr<PixObject> object,
                                           const std::vector<std::shared_ptr<PixPoint>>& points,
                                           double duration = 1, bool useDuration = true,
                                           Dynamic options = nullptr);
    std::shared_ptr<QuadPath> quadPath(std::shared_ptr<PixObject> object,
                                       const std::vector<std::shared_ptr<PixPoint>>& points,
                                       double duration = 1, bool useDuration = true,
                                       Dynamic options = nullptr);

private:
    // The state-switch listener: bound weakly, so a manager dropped without
    // destroy leaves a listener that does nothing.
    PixCallback<void()> clearListener() {
        return PixCallback<void()>::bind(sharedAs<PixTweenManager>(), &PixTweenManager::clear);
    }
};
