// A sprite's keeper of named frame animations: the animations by name, the
// current one, the frame index shown through the controller and the frame
// and finish callbacks. Instead of named animations it can drive one
// pre-rotated animation, which picks a pre-rendered rotation tile from the
// sprite's angle while no named animation is current.
//
// A frame index is a position in the list of the sprite's frame collection.
#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IPixDestroyable.h"
#include "PixCallback.h"
#include "PixReflectable.h"

class PixAnimation;
class PixFrame;
class PixPrerotatedAnimation;
class PixSprite;

class PixAnimationController : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixAnimationController)
public:
    using AnimationPtr = std::shared_ptr<PixAnimation>;
    using FrameCallback = PixCallback<void(const std::optional<std::string>&, int, int)>;
    using FinishCallback = PixCallback<void(const std::optional<std::string>&)>;

    // The frame index last shown through the controller; -1 until then.
    int frameIndex = -1;
    // Called on every frame change made through set_frameIndex: animation name, frame number, frame index.
    FrameCallback callback;
    // Called with the animation's name when an animation finishes.
    FinishCallback finishCallback;
    // The owning sprite (not owned).
    PixSprite* _sprite = nullptr;
    AnimationPtr _curAnim;
    std::map<std::string, AnimationPtr> _animations;
    std::shared_ptr<PixPrerotatedAnimation> _prerotated;

    PixAnimationController() = default;
    void init(PixSprite* sprite);

    // --- Building. A new animation is made only when its index list is not empty.

    // Drops indices at or beyond the frame count (from a copy; the caller's list is not changed).
    void add(const std::string& name, std::shared_ptr<std::vector<int>> frames, double frameRate = 30,
             bool looped = true, bool flipX = false, bool flipY = false);
    void add(const std::string& name, const std::vector<int>& frames, double frameRate = 30,
             bool looped = true, bool flipX = false, bool flipY = false);
    void add(const std::string& name, std::initializer_list<int> frames, double frameRate = 30,
             bool looped = true, bool flipX = false, bool flipY = false);
    // Every frame whose name starts with the prefix, ordered by the number
    // after the prefix (a "." after the prefix starts a postfix, as in run2.png).
    void addByPrefix(const std::string& name, const std::string& prefix, int frameRate = 30,
                     bool looped = true, bool flipX = false, bool flipY = false);
    // For each number in turn (repeats kept), the first frame named prefix,
    // the number (leading zeros allowed) and postfix.
    void addByIndices(const std::string& name, const std::string& prefix, const std::vector<int>& indices,
                      const std::string& postfix, int frameRate = 30, bool looped = true, bool flipX = false,
                      bool flipY = false);
    // The frames named exactly prefix + index + postfix.
    void addByStringIndices(const std::string& name, const std::string& prefix,
                            const std::vector<std::string>& indices, const std::string& postfix,
                            int frameRate = 30, bool looped = true, bool flipX = false, bool flipY = false);
    // The frames of exactly these names.
    void addByNames(const std::string& name, const std::vector<std::string>& frameNames, int frameRate = 30,
                    bool looped = true, bool flipX = false, bool flipY = false);

    // The append forms add to an existing animation's frame list (unknown names
    // do nothing), without changing its current frame or timing.
    void append(const std::string& name, const std::vector<int>& frames);
    void appendByPrefix(const std::string& name, const std::string& prefix);
    void appendByIndices(const std::string& name, const std::string& prefix, const std::vector<int>& indices,
                         const std::string& postfix);
    void appendByStringIndices(const std::string& name, const std::string& prefix,
                               const std::vector<std::string>& indices, const std::string& postfix);
    void appendByNames(const std::string& name, const std::vector<std::string>& frameNames);

    // Appends every frame of the sprite's collection whose name starts with the prefix.
    void findByPrefix(std::vector<std::shared_ptr<PixFrame>>& animFrames, const std::string& prefix) const;
    // Sorts the frames by the number after the prefix and appends their indices.
    void byPrefixHelper(std::vector<int>& addTo, std::vector<std::shared_ptr<PixFrame>>& animFrames,
                        const std::string& prefix) const;
    void byIndicesHelper(std::vector<int>& addTo, const std::string& prefix, const std::vector<int>& indices,
                         const std::string& postfix) const;
    void byStringIndicesHelper(std::vector<int>& addTo, const std::string& prefix,
                               const std::vector<std::string>& indices, const std::string& postfix) const;
    void byNamesHelper(std::vector<int>& addTo, const std::vector<std::string>& frameNames) const;
    // The first frame index whose name is prefix + a number equal to index + postfix, or -1.
    int findSpriteFrame(const std::string& prefix, int index, const std::string& postfix) const;
    // The frame's position in the sprite's frame list, or -1.
    int getFrameIndex(const std::shared_ptr<PixFrame>& frame) const;

    // --- Playback.

    // Makes the named animation current and plays it; none stops the current one.
    void play(const std::optional<std::string>& name, bool force = false, bool reversed = false,
              int frame = 0);
    void pause();
    void resume();
    void stop();
    void reset();
    void finish();
    void reverse();
    // Stops the current animation and shows a random frame.
    void randomFrame();

    // --- Lookup and upkeep.

    AnimationPtr getByName(const std::string& name) const;
    // Removes and destroys the named animation (stopping and clearing it first when it is current).
    void remove(const std::string& name);
    void clearAnimations();
    void destroyAnimations();
    void clearPrerotated();
    // Drops every animation and installs a pre-rotated one for the parent
    // controller (this one when none) with the parent's sprite's baked angle.
    void createPrerotated(PixAnimationController* parent = nullptr);
    std::shared_ptr<PixAnimationController> copyFrom(const std::shared_ptr<PixAnimationController>& other);
    void update(double elapsed);
    void destroy() override;
    void fireCallback();
    void fireFinishCallback(const std::optional<std::string>& name = std::nullopt);

    // --- Properties.

    AnimationPtr get_curAnim() const { return _curAnim; }
    AnimationPtr set_curAnim(AnimationPtr value);
    // Shows the frame at index modulo the frame count (keeping a negative
    // index's sign); nothing without frames. Returns frameIndex.
    int set_frameIndex(int value);
    std::optional<std::string> get_frameName() const;
    std::optional<std::string> set_frameName(const std::optional<std::string>& value);
    std::optional<std::string> get_name() const;
    std::optional<std::string> set_name(const std::optional<std::string>& value);
    bool get_paused() const;
    bool set_paused(bool value);
    bool get_finished() const;
    bool set_finished(bool value);
    int get_frames() const;

private:
    // Stores a new animation over the list when it is not empty.
    void addList(const std::string& name, std::shared_ptr<std::vector<int>> frames, double frameRate,
                 bool looped, bool flipX, bool flipY);
};
