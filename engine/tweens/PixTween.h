// The base of every tween: a timed run that turns elapsed time into a progress
// value `scale` (0 to 1) over `duration` seconds, after an optional start
// delay, shaped by an optional easing function, with callbacks at the start,
// at every update and at the end of each run. `type` decides what happens at
// the end of a run (persist, one shot, loop, ping-pong, each optionally
// backward). Tweens can be chained: when one ends, the next one starts.
//
// PixTween animates nothing itself; its kinds apply `scale` after the base
// update. Every tween belongs to a PixTweenManager, which updates it each game
// step and completes it. The static creators build a tween of one kind on the
// global manager (the engine's plugin), start it and return it:
//   PixTween::tween(sprite, Dynamic::record({{"x", 100}}), 0.5, TweenOptions().ease(PixEase::quadOut));
//
// Tweens are made with make<Kind>(options, manager) (the constructor body is
// init), set up with their kind's set-up, and live in their manager's list.
// A zero-duration run is not left hanging: it ends at its first update past
// the delay, with the end values applied.
#pragma once
#include <memory>
#include <vector>

#include "Dynamic.h"
#include "IPixDestroyable.h"
#include "PixEase.h"
#include "PixReflectable.h"
#include "TweenOptions.h"

class PixTweenManager;
class PixSprite;
class PixObject;
class PixPoint;
class VarTween;
class NumTween;
class AngleTween;
class ColorTween;
class LinearMotion;
class QuadMotion;
class CubicMotion;
class CircularMotion;
class LinearPath;
class QuadPath;

class PixTween : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixTween)
public:
    using Ptr = std::shared_ptr<PixTween>;
    using TweenList = std::vector<Ptr>;
    // The function a number tween hands each new value to.
    using NumFunction = PixCallback<void(double)>;

    // Type flags, combined with bitwise or.
    static constexpr int PERSIST = 1;
    static constexpr int LOOPING = 2;
    static constexpr int PINGPONG = 4;
    static constexpr int ONESHOT = 8;
    static constexpr int BACKWARD = 16;

    // The engine's manager, created with the plugin front end.
    static std::shared_ptr<PixTweenManager> globalManager;

    // The manager whose list holds the tween (not owned).
    std::weak_ptr<PixTweenManager> manager;
    bool active = false;
    double duration = 0;
    EaseFunction ease;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    int type = ONESHOT;
    bool finished = false;
    double scale = 0;
    bool backward = false;
    int executions = 0;
    double startDelay = 0;
    double loopDelay = 0;

    double _secondsSinceStart = 0;
    double _delayToUse = 0;
    bool _running = false;
    bool _waitingForRestart = false;
    std::shared_ptr<TweenList> _chainedTweens;
    Ptr _nextTweenInChain;

    PixTween() = default;
    ~PixTween() override = default;

    // The constructor body: options (a record, TweenOptions or null) and the
    // manager (null for the global manager). Neither adds nor starts the tween.
    void init(Dynamic options = nullptr, std::shared_ptr<PixTweenManager> manager = nullptr);

    // Virtual operations, in slot order.
    void destroy() override;
    virtual void update(double elapsed);
    virtual Ptr start();
    virtual void onEnd();

    void finish();
    void cancel();
    void cancelChain();
    Ptr then(Ptr tween);
    Ptr wait(double delay);
    void restart();
    Ptr setDelays(double startDelay = 0, double loopDelay = 0);
    void setVarsOnEnd();
    void setChain(std::shared_ptr<TweenList> chain);
    Ptr addChainedTween(Ptr tween);
    void processTweenChain();
    void doNextTween(Ptr tween);
    Dynamic resolveTweenOptions(Dynamic options);

    double get_percent() const;
    double set_percent(double value);
    bool set_active(bool value);
    int set_type(int value);
    double set_startDelay(double value);
    double set_loopDelay(double value);

    // Static creators on the global manager (see PixTweenManager for each kind).
    static std::shared_ptr<VarTween> tween(Dynamic object, Dynamic values, double duration = 1,
                                           Dynamic options = nullptr);
    static std::shared_ptr<NumTween> num(double fromValue, double toValue, double duration = 1,
                                         Dynamic options = nullptr, NumFunction tweenFunction = nullptr);
    static std::shared_ptr<AngleTween> angle(std::shared_ptr<PixSprite> sprite, double fromAngle,
                                             double toAngle, double duration = 1, Dynamic options = nullptr);
    static std::shared_ptr<ColorTween> color(std::shared_ptr<PixSprite> sprite, double duration = 1,
                                             uint32_t fromColor = 0, uint32_t toColor = 0,
                                             Dynamic options = nullptr);
    static std::shared_ptr<LinearMotion> linearMotion(std::shared_ptr<PixObject> object, double fromX,
                                                      double fromY, double toX, double toY,
                                                      double duration = 1, bool useDuration = true,
                                                      Dynamic options = nullptr);
    static std::shared_ptr<QuadMotion> quadMotion(std::shared_ptr<PixObject> object, double fromX,
                                                  double fromY, double controlX, double controlY, double toX,
                                                  double toY, double duration = 1, bool useDuration = true,
                                                  Dynamic options = nullptr);
    static std::shared_ptr<CubicMotion> cubicMotion(std::shared_ptr<PixObject> object, double fromX,
                                                    double fromY, double aX, double aY, double bX, double bY,
                                                    double toX, double toY, double duration = 1,
                                                    Dynamic options = nullptr);
    static std::shared_ptr<CircularMotion> circularMotion(std::shared_ptr<PixObject> object, double centerX,
                                                          double centerY, double radius, double angle,
                                                          bool clockwise, double duration = 1,
                                                          bool useDuration = true, Dynamic options = nullptr);
    static std::shared_ptr<LinearPath> linearPath(std::shared_ptr<PixObject> object,
                                                  const std::vector<std::shared_ptr<PixPoint>>& points,
                                                  double duration = 1, bool useDuration = true,
                                                  Dynamic options = nullptr);
    static std::shared_ptr<QuadPath> quadPath(std::shared_ptr<PixObject> object,
                                              const std::vector<std::shared_ptr<PixPoint>>& points,
                                              double duration = 1, bool useDuration = true,
                                              Dynamic options = nullptr);

protected:
    Ptr self() { return sharedAs<PixTween>(); }
    // Calls a callback held in a field with this tween; a copy is called, so
    // the callback may clear the field (destroy) while it runs.
    void call(const TweenCallback& callback);
};
