/*
 * Runs one tile of a transition as a sprite with animations for empty, growing, full and
 * shrinking. Starting it stores the wanted status and resets the clock; updates add up time until
 * the delay has passed, and then the stored status is played. When a growing or shrinking run
 * ends, the finish callback moves the tile on to full or empty. The current status tells what is
 * shown, while the new one holds what is still waiting.
 */
#include "PixTransitionSprite.h"

#include <vector>

#include "BitmapFrontEnd.h"
#include "GraphicTransTileDiamond.h"
#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixGraphic.h"
#include "PixTrace.h"

const PixClass& PixTransitionSprite::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixTransitionSprite>("pix.addons.transition.PixTransitionSprite")
            .extends<PixSprite>()
            .field("_delay", &PixTransitionSprite::_delay)
            .field("_count", &PixTransitionSprite::_count)
            .field("_starting", &PixTransitionSprite::_starting)
            .field("_finished", &PixTransitionSprite::_finished)
            .field("status", &PixTransitionSprite::status)
            .field("_newStatus", &PixTransitionSprite::_newStatus)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixTransitionSprite)

void PixTransitionSprite::init(double X, double Y, double Delay, const PixGraphicSource& Graphic,
                               int GraphicWidth, int GraphicHeight, int FrameRate) {
    _newStatus = EffectStatus::NONE;
    // The tile begins in the waiting state with no status chosen, so if it is updated without a
    // call to start it turns empty once the count reaches the delay.
    _starting = true;
    _finished = false;
    PixSprite::init(X, Y);

    PixGraphicSource source = Graphic;
    if (source.isNull()) {
        source = PixGraphic::fromClass(GraphicTransTileDiamond::bitmapClass());
        // The built-in sheet has frames of 32 × 32, so the caller's frame size must be replaced
        // too.
        GraphicWidth = 32;
        GraphicHeight = 32;
    }
    _delay = Delay;
    loadGraphic(source, true, GraphicWidth, GraphicHeight);
    if (!graphic) {
        // A sheet that cannot be loaded would leave the tile without animations, and
        // the transition (and the state switch behind it) waiting for it for ever.
        PIX_TRACE("Could not load the tile sheet \"", source.toString(), "\"; using the diamond tiles.");
        loadGraphic(PixGraphic::fromClass(GraphicTransTileDiamond::bitmapClass()), true, 32, 32);
    }
    // Every tile shares the sheet; it outlives the cache clearing of state switches.
    if (graphic) {
        graphic->persist = true;
        graphic->set_destroyOnNoUse(false);
    }

    const int n = numFrames;
    std::vector<int> growing, shrinking;
    // The first and last frames belong to "empty" and "full". With 17 frames, "in" plays 1 to 15
    // and "out" plays 15 to 1.
    for (int i = 1; i <= n - 2; i++) growing.push_back(i);
    for (int i = n - 2; i >= 1; i--) shrinking.push_back(i);
    animation->add("empty", std::vector<int>{0}, 0, false);
    animation->add("in", growing, FrameRate, false);
    animation->add("full", std::vector<int>{n - 1}, 0, false);
    animation->add("out", shrinking, FrameRate, false);
    animation->play(std::string("full"));
    animation->finishCallback = PixAnimationController::FinishCallback::bind(
        sharedAs<PixTransitionSprite>(), &PixTransitionSprite::onFinishAnim);
    status = EffectStatus::FULL;
}

void PixTransitionSprite::setStatus(int Status) {
    // For a number that is none of the known statuses the name stays without a value, yet status
    // still takes that number.
    std::optional<std::string> name;
    switch (Status) {
        case EffectStatus::IN:
            name = "in";
            break;
        case EffectStatus::OUT:
            name = "out";
            break;
        case EffectStatus::EMPTY:
        case EffectStatus::NONE:
            name = "empty";
            break;
        case EffectStatus::FULL:
            name = "full";
            break;
        default:
            break;
    }
    animation->play(name);
    animation->finishCallback = PixAnimationController::FinishCallback::bind(
        sharedAs<PixTransitionSprite>(), &PixTransitionSprite::onFinishAnim);
    status = Status;
}

// Applies the status at once, without the delay, and leaves a wait that is already running
// untouched.
void PixTransitionSprite::startStatus(int Status) { setStatus(Status); }

void PixTransitionSprite::start(int NewStatus) {
    _starting = true;
    // Must be cleared for each run, or onFinishAnim would ignore the end of the next animation and
    // the tile would stay at IN or OUT.
    _finished = false;
    _count = 0;
    _newStatus = NewStatus;
}

void PixTransitionSprite::update(double elapsed) {
    PixSprite::update(elapsed);
    if (_starting) {
        _count += elapsed;
        // The time of this update counts too: a delay of 0.05 with steps of 0.02 ends on the third
        // update, and a delay of 0 on the first.
        if (_count >= _delay) endWait();
    }
}

void PixTransitionSprite::endWait() {
    _starting = false;
    _count = 0;
    // The waiting status has to be applied before it is reset to NONE, which would show the tile
    // as empty.
    setStatus(_newStatus);
    _newStatus = EffectStatus::NONE;
}

void PixTransitionSprite::onFinishAnim(const std::optional<std::string>&) {
    if (_finished) return;
    // Set before the next status is played, so that if the one-frame animation reports its own
    // end, that call returns at once. One end is handled per start.
    _finished = true;
    if (status == EffectStatus::IN)
        setStatus(EffectStatus::FULL);
    else if (status == EffectStatus::OUT)
        setStatus(EffectStatus::EMPTY);
}

// Ends the wait when a timer fires, whether or not the counted delay has passed.
void PixTransitionSprite::onTime(std::shared_ptr<PixTimer>) { endWait(); }
