/*
 * Builds named animations from frame numbers or frame names, keeps at most one of them current and
 * puts frames on the sprite. The building methods resolve their input to positions in the sprite's
 * frame list and end in addList, which stores the animation; the append methods write into the
 * list an animation already holds. Playback calls are passed to the current animation, and update
 * advances it or, when there is none, hands the sprite's angle to the pre-rotated animation.
 * set_frameIndex is where a frame is set on the sprite and the frame callback fires. Name lookups
 * need the sprite to have its frame collection first, since without one they add nothing.
 */
#include "PixAnimationController.h"

#include <algorithm>

#include "PixAnimation.h"
#include "PixClass.h"
#include "PixFrame.h"
#include "PixFramesCollection.h"
#include "PixG.h"
#include "PixNumber.h"
#include "PixPrerotatedAnimation.h"
#include "PixRandom.h"
#include "PixSprite.h"
#include "PixUnicodeUtil.h"

const PixClass& PixAnimationController::staticClass() {
    // frameIndex is a stored field whose writes go through its setter; the other entries are
    // computed from the current animation or the sprite. frames has a getter alone.
    static const PixClass& cls =
        PixClass::define<PixAnimationController>("pix.animation.PixAnimationController")
            .implements<IPixDestroyable>()
            .field("frameIndex", &PixAnimationController::frameIndex, &PixAnimationController::set_frameIndex)
            .property("frameName", &PixAnimationController::get_frameName,
                      &PixAnimationController::set_frameName)
            .property("name", &PixAnimationController::get_name, &PixAnimationController::set_name)
            .property("paused", &PixAnimationController::get_paused, &PixAnimationController::set_paused)
            .property("finished", &PixAnimationController::get_finished,
                      &PixAnimationController::set_finished)
            .property("frames", &PixAnimationController::get_frames)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixAnimationController)

void PixAnimationController::init(PixSprite* sprite) { _sprite = sprite; }

// Without a sprite or its frames the limit is 0, so ordinary indices are dropped and an animation
// with nothing left is not stored. When no index is dropped, the animation shares the list passed
// in, and later appends change that list as well.
void PixAnimationController::add(const std::string& name, std::shared_ptr<std::vector<int>> frames,
                                 double frameRate, bool looped, bool flipX, bool flipY) {
    if (!frames) return;
    const int numFrames = _sprite ? _sprite->numFrames : 0;
    const bool hasFrames = _sprite && _sprite->frames;
    auto list = frames;
    // Runs from the back so that an erase does not shift entries still to be checked. With 4
    // frames, 0, 5, 2, 9 loses 9, then 5, and leaves 0, 2.
    for (int i = static_cast<int>(frames->size()) - 1; i >= 0; --i) {
        if ((*list)[i] >= (hasFrames ? numFrames : 0)) {
            // list equals frames only until the first drop, so the copy is made at most once.
            if (list == frames) list = std::make_shared<std::vector<int>>(*frames);
            list->erase(list->begin() + i);
        }
    }
    addList(name, list, frameRate, looped, flipX, flipY);
}

void PixAnimationController::addList(const std::string& name, std::shared_ptr<std::vector<int>> frames,
                                     double frameRate, bool looped, bool flipX, bool flipY) {
    if (!frames || frames->empty()) return;
    // A name already in use gets the new animation. If the old one is current, _curAnim still
    // holds it, and it stays current until playback moves on.
    _animations[name] = make<PixAnimation>(this, name, frames, frameRate, looped, flipX, flipY);
}

void PixAnimationController::addByPrefix(const std::string& name, const std::string& prefix, int frameRate,
                                         bool looped, bool flipX, bool flipY) {
    if (!_sprite || !_sprite->frames) return;
    // The atlas keeps each prefix's frames, so sprites sharing it do not scan it again.
    auto indices = _sprite->frames->framesByPrefix(prefix);
    if (indices->empty()) return;
    // Copied because the indices belong to the atlas's cache: appending to the animation would
    // otherwise change what other sprites get for this prefix.
    addList(name, std::make_shared<std::vector<int>>(*indices), frameRate, looped, flipX, flipY);
}

void PixAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                          const std::vector<int>& indices, const std::string& postfix,
                                          int frameRate, bool looped, bool flipX, bool flipY) {
    if (!_sprite || !_sprite->frames) return;
    auto list = std::make_shared<std::vector<int>>();
    // Numbers without a matching frame are left out, so the list can be shorter than indices, or
    // empty, in which case addList stores nothing.
    byIndicesHelper(*list, prefix, indices, postfix);
    addList(name, list, frameRate, looped, flipX, flipY);
}

void PixAnimationController::addByStringIndices(const std::string& name, const std::string& prefix,
                                                const std::vector<std::string>& indices,
                                                const std::string& postfix, int frameRate, bool looped,
                                                bool flipX, bool flipY) {
    if (!_sprite || !_sprite->frames) return;
    auto list = std::make_shared<std::vector<int>>();
    byStringIndicesHelper(*list, prefix, indices, postfix);
    addList(name, list, frameRate, looped, flipX, flipY);
}

void PixAnimationController::addByNames(const std::string& name, const std::vector<std::string>& frameNames,
                                        int frameRate, bool looped, bool flipX, bool flipY) {
    if (!_sprite || !_sprite->frames) return;
    auto list = std::make_shared<std::vector<int>>();
    byNamesHelper(*list, frameNames);
    addList(name, list, frameRate, looped, flipX, flipY);
}

// Writes into the list the animation holds. Clones, and copies made by copyFrom without dropped
// indices, share that list and grow with it. Indices at or beyond the frame count are skipped.
void PixAnimationController::append(const std::string& name, const std::vector<int>& frames) {
    auto animation = getByName(name);
    if (!animation || !animation->frames) return;
    const int numFrames = get_frames();
    for (int index : frames)
        if (index < numFrames) animation->frames->push_back(index);
}

void PixAnimationController::appendByPrefix(const std::string& name, const std::string& prefix) {
    auto animation = getByName(name);
    if (!animation || !animation->frames || !_sprite || !_sprite->frames) return;
    std::vector<std::shared_ptr<PixFrame>> animFrames;
    // Searches the collection's frames directly, where addByPrefix takes the indices the atlas
    // keeps; findByPrefix passes on named frames only, which byPrefixHelper relies on.
    findByPrefix(animFrames, prefix);
    if (animFrames.empty()) return;
    byPrefixHelper(*animation->frames, animFrames, prefix);
}

void PixAnimationController::appendByIndices(const std::string& name, const std::string& prefix,
                                             const std::vector<int>& indices, const std::string& postfix) {
    auto animation = getByName(name);
    if (!animation || !animation->frames || !_sprite || !_sprite->frames) return;
    byIndicesHelper(*animation->frames, prefix, indices, postfix);
}

void PixAnimationController::appendByStringIndices(const std::string& name, const std::string& prefix,
                                                   const std::vector<std::string>& indices,
                                                   const std::string& postfix) {
    auto animation = getByName(name);
    if (!animation || !animation->frames || !_sprite || !_sprite->frames) return;
    byStringIndicesHelper(*animation->frames, prefix, indices, postfix);
}

void PixAnimationController::appendByNames(const std::string& name,
                                           const std::vector<std::string>& frameNames) {
    auto animation = getByName(name);
    if (!animation || !animation->frames || !_sprite || !_sprite->frames) return;
    byNamesHelper(*animation->frames, frameNames);
}

void PixAnimationController::findByPrefix(std::vector<std::shared_ptr<PixFrame>>& animFrames,
                                          const std::string& prefix) const {
    if (!_sprite || !_sprite->frames) return;
    for (const auto& frame : _sprite->frames->frames)
        if (frame && frame->name && frame->name->starts_with(prefix)) animFrames.push_back(frame);
}

// Reorders animFrames in place, and each of its frames must have a name. The postfix is taken from
// the first frame before sorting, since another frame may be first afterwards. For prefix "run"
// and name "run2.png" the search starts at offset 3, finds the dot at 4 and gives ".png"; dots
// inside the prefix are thus ignored. Without a dot the postfix is empty.
void PixAnimationController::byPrefixHelper(std::vector<int>& addTo,
                                            std::vector<std::shared_ptr<PixFrame>>& animFrames,
                                            const std::string& prefix) const {
    if (animFrames.empty()) return;
    // The postfix runs from the first "." after the prefix to the end of the first name.
    const std::string& first = *animFrames[0]->name;
    const size_t dot = first.find('.', prefix.size());
    const std::string postfix = dot == std::string::npos ? std::string() : first.substr(dot);
    PixFrame::sort(animFrames, PixUnicodeUtil::uLength(prefix), PixUnicodeUtil::uLength(postfix));
    for (const auto& frame : animFrames) addTo.push_back(getFrameIndex(frame));
}

void PixAnimationController::byIndicesHelper(std::vector<int>& addTo, const std::string& prefix,
                                             const std::vector<int>& indices,
                                             const std::string& postfix) const {
    // Each number starts a fresh search from the first frame, so the result follows the order of
    // indices, not that of the collection.
    for (int index : indices) {
        const int frameIndex = findSpriteFrame(prefix, index, postfix);
        if (frameIndex != -1) addTo.push_back(frameIndex);
    }
}

void PixAnimationController::byStringIndicesHelper(std::vector<int>& addTo, const std::string& prefix,
                                                   const std::vector<std::string>& indices,
                                                   const std::string& postfix) const {
    if (!_sprite || !_sprite->frames) return;
    const auto& hash = _sprite->frames->framesHash;
    for (const auto& index : indices) {
        // The index is matched as text, so "02" and "2" name different frames here, while
        // findSpriteFrame compares numbers.
        auto it = hash.find(prefix + index + postfix);
        if (it != hash.end()) addTo.push_back(getFrameIndex(it->second));
    }
}

void PixAnimationController::byNamesHelper(std::vector<int>& addTo,
                                           const std::vector<std::string>& frameNames) const {
    if (!_sprite || !_sprite->frames) return;
    const auto& hash = _sprite->frames->framesHash;
    for (const auto& frameName : frameNames) {
        auto it = hash.find(frameName);
        // Names that are not in the collection are skipped, and the others keep the order given.
        if (it != hash.end()) addTo.push_back(getFrameIndex(it->second));
    }
}

int PixAnimationController::findSpriteFrame(const std::string& prefix, int index,
                                            const std::string& postfix) const {
    if (!_sprite || !_sprite->frames) return -1;
    const auto& list = _sprite->frames->frames;
    // Bounded by both counts, so a result is below numFrames and also a real position in the list.
    const int count = std::min(_sprite->numFrames, static_cast<int>(list.size()));
    for (int i = 0; i < count; ++i) {
        const auto& frame = list[i];
        if (!frame || !frame->name) continue;
        const std::string& name = *frame->name;
        // For "run007.png" with prefix "run" and postfix ".png", start is 3 and end is 6; the text
        // "007" then matches index 7.
        if (!name.starts_with(prefix) || !name.ends_with(postfix)) continue;
        // The middle text; a prefix and postfix that overlap give the text between them, exchanged.
        size_t start = prefix.size(), end = name.size() - postfix.size();
        // Without the exchange, end - start would wrap round to a huge unsigned length.
        if (start > end) std::swap(start, end);
        auto number = PixNumber::parseInt(std::string_view(name).substr(start, end - start));
        if (number && *number == index) return i;
    }
    return -1;
}

void PixAnimationController::add(const std::string& name, const std::vector<int>& frames, double frameRate,
                                 bool looped, bool flipX, bool flipY) {
    add(name, std::make_shared<std::vector<int>>(frames), frameRate, looped, flipX, flipY);
}

void PixAnimationController::add(const std::string& name, std::initializer_list<int> frames, double frameRate,
                                 bool looped, bool flipX, bool flipY) {
    add(name, std::make_shared<std::vector<int>>(frames), frameRate, looped, flipX, flipY);
}

// Compares pointers, not names: a frame of another collection gives -1 even when its name matches.
int PixAnimationController::getFrameIndex(const std::shared_ptr<PixFrame>& frame) const {
    if (!_sprite || !_sprite->frames) return -1;
    const auto& list = _sprite->frames->frames;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == frame) return static_cast<int>(i);
    return -1;
}

// An unknown name leaves the current animation running. Naming the current animation again passes
// the call on to it, where force decides whether a run under way restarts.
void PixAnimationController::play(const std::optional<std::string>& name, bool force, bool reversed,
                                  int frame) {
    if (!name) {
        if (_curAnim) _curAnim->stop();
        _curAnim = nullptr;
        return;
    }
    auto it = _animations.find(*name);
    if (it == _animations.end()) return;
    bool oldFlipX = false;
    bool oldFlipY = false;
    // The old flips matter only when switching between animations; otherwise the new ones are
    // compared with false. Going from flipX true to flipX true leaves the sprite as it is, but
    // starting a flipped animation from nothing marks it dirty.
    if (_curAnim && _curAnim->name != name) {
        oldFlipX = _curAnim->flipX;
        oldFlipY = _curAnim->flipY;
        // stop marks the outgoing animation as finished, so a later unforced play starts it over
        // instead of only unpausing it.
        _curAnim->stop();
    }
    // Made current before it plays, because the controller shows an animation's frame only while
    // that animation is current, and callbacks during play then read the new name.
    _curAnim = it->second;
    _curAnim->play(force, reversed, frame);
    if (_sprite && (oldFlipX != _curAnim->flipX || oldFlipY != _curAnim->flipY)) _sprite->dirty = true;
}

void PixAnimationController::pause() {
    if (_curAnim) _curAnim->pause();
}
void PixAnimationController::resume() {
    if (_curAnim) _curAnim->resume();
}
void PixAnimationController::stop() {
    if (_curAnim) _curAnim->stop();
}
void PixAnimationController::reset() {
    if (_curAnim) _curAnim->reset();
}
void PixAnimationController::finish() {
    if (_curAnim) _curAnim->finish();
}
void PixAnimationController::reverse() {
    if (_curAnim) _curAnim->reverse();
}

void PixAnimationController::randomFrame() {
    if (_curAnim) _curAnim->stop();
    // With no current animation left, update does not step on from the random frame.
    _curAnim = nullptr;
    set_frameIndex(PixG::random->int_(0, get_frames() - 1));
}

PixAnimationController::AnimationPtr PixAnimationController::getByName(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second;
}

void PixAnimationController::remove(const std::string& name) {
    auto it = _animations.find(name);
    if (it == _animations.end()) return;
    // Keeps the animation alive past the erase, which may release the last other reference.
    auto animation = it->second;
    _animations.erase(it);
    // A destroyed animation must not stay current: the next update would run it.
    if (animation == _curAnim) {
        _curAnim->stop();
        _curAnim = nullptr;
    }
    animation->destroy();
}

void PixAnimationController::clearAnimations() {
    // The map is emptied before the animations are destroyed, so a lookup during the loop cannot
    // find one that is half gone. The assignment is needed because a moved-from map has no
    // guaranteed content.
    auto animations = std::move(_animations);
    _animations = {};
    for (auto& [name, animation] : animations) animation->destroy();
    _curAnim = nullptr;
}

void PixAnimationController::destroyAnimations() {
    clearAnimations();
    clearPrerotated();
}

void PixAnimationController::clearPrerotated() {
    if (_prerotated) _prerotated->destroy();
    _prerotated = nullptr;
}

// The parent, this controller by default, supplies the baked angle, while the starting angle comes
// from this controller's own sprite. Everything held before is destroyed first, including an
// earlier pre-rotated animation.
void PixAnimationController::createPrerotated(PixAnimationController* parent) {
    destroyAnimations();
    if (!parent) parent = this;
    _prerotated =
        make<PixPrerotatedAnimation>(parent, parent->_sprite ? parent->_sprite->bakedRotationAngle : 0);
    _prerotated->set_angle(_sprite ? _sprite->angle : 0);
}

std::shared_ptr<PixAnimationController> PixAnimationController::copyFrom(
    const std::shared_ptr<PixAnimationController>& other) {
    destroyAnimations();
    // add checks the indices against this sprite's frame count, so a sprite with fewer frames can
    // end up with shorter animations, or lack some.
    for (const auto& [name, animation] : other->_animations)
        add(name, animation->frames, animation->frameRate, animation->looped, animation->flipX,
            animation->flipY);
    if (other->_prerotated) createPrerotated();
    if (other->_curAnim && other->_curAnim->name) play(other->_curAnim->name);
    // Comes after play, which starts the animation at its first frame; this puts the source's
    // frame index back on show. The callbacks are not carried over.
    set_frameIndex(other->frameIndex);
    return sharedAs<PixAnimationController>();
}

void PixAnimationController::update(double elapsed) {
    // A current animation takes precedence even when paused or finished; the angle is followed
    // only once there is none.
    if (_curAnim)
        _curAnim->update(elapsed);
    else if (_prerotated && _sprite)
        _prerotated->set_angle(_sprite->angle);
}

void PixAnimationController::destroy() {
    destroyAnimations();
    _animations.clear();
    callback = nullptr;
    // With no sprite, later calls to set_frameIndex change nothing and get_frames gives 0.
    _sprite = nullptr;
}

void PixAnimationController::fireCallback() {
    // The second argument is the position within the current animation, the third the index in the
    // sprite's frame list. Without a current animation both are frameIndex.
    if (callback)
        callback(_curAnim ? _curAnim->name : std::nullopt, _curAnim ? _curAnim->curFrame : frameIndex,
                 frameIndex);
}

void PixAnimationController::fireFinishCallback(const std::optional<std::string>& name) {
    if (finishCallback) finishCallback(name);
}

// Setting the animation that is already current neither stops nor restarts it; null stops the
// current one and leaves none.
PixAnimationController::AnimationPtr PixAnimationController::set_curAnim(AnimationPtr value) {
    if (value != _curAnim) {
        if (_curAnim) _curAnim->stop();
        if (value) value->play();
    }
    _curAnim = value;
    return value;
}

int PixAnimationController::set_frameIndex(int value) {
    if (_sprite && _sprite->frames && _sprite->numFrames > 0) {
        // With 8 frames, 10 becomes 2 and -3 stays -3, for which the sprite is given a null frame.
        value %= _sprite->numFrames;
        const auto& list = _sprite->frames->frames;
        _sprite->set_frame(value >= 0 && value < static_cast<int>(list.size()) ? list[value] : nullptr);
        // Stored before the callback fires, since fireCallback passes frameIndex on.
        frameIndex = value;
        fireCallback();
    }
    return frameIndex;
}

// Reads the frame on the sprite itself, so the name can differ from the one at frameIndex if the
// sprite's frame was set in another way.
std::optional<std::string> PixAnimationController::get_frameName() const {
    if (!_sprite || !_sprite->frame) return std::nullopt;
    return _sprite->frame->name;
}

std::optional<std::string> PixAnimationController::set_frameName(const std::optional<std::string>& value) {
    if (value && _sprite && _sprite->frames) {
        auto it = _sprite->frames->framesHash.find(*value);
        if (it != _sprite->frames->framesHash.end()) {
            // Done only once the name is found, so an unknown name does not interrupt playback.
            // Clearing the current animation keeps update from replacing the chosen frame.
            if (_curAnim) _curAnim->stop();
            _curAnim = nullptr;
            set_frameIndex(getFrameIndex(it->second));
        }
    }
    return value;
}

std::optional<std::string> PixAnimationController::get_name() const {
    return _curAnim ? _curAnim->name : std::nullopt;
}

// Plays without force: naming the animation already running forwards lets it go on, and no name
// stops playback.
std::optional<std::string> PixAnimationController::set_name(const std::optional<std::string>& value) {
    play(value);
    return value;
}

bool PixAnimationController::get_paused() const { return _curAnim ? _curAnim->paused : false; }

// Has no effect without a current animation, and the value is not kept for the next one.
bool PixAnimationController::set_paused(bool value) {
    if (_curAnim) {
        if (value)
            _curAnim->pause();
        else
            _curAnim->resume();
    }
    return value;
}

// True without a current animation, whereas get_paused is then false.
bool PixAnimationController::get_finished() const { return _curAnim ? _curAnim->finished : true; }

bool PixAnimationController::set_finished(bool value) {
    // Only true acts, jumping to the end of the run; false does not restart a finished animation.
    if (value && _curAnim) _curAnim->finish();
    return value;
}

int PixAnimationController::get_frames() const { return _sprite ? _sprite->numFrames : 0; }
