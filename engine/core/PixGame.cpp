/*
 * Startup runs in two stages: init fills the facade and waits, then create, once a stage exists,
 * makes the first state and hooks up the stage events. From then on each frame measures the time
 * passed, may stop early for lost focus or a paused replay, runs update steps and draws. State
 * changes are deferred: a request only sets _requestedState, and update compares it with _state
 * before anything else moves. Most work is passed to the front ends held by PixG, so the order of
 * those calls is the real content here.
 */
#include "PixGame.h"

#include <algorithm>

#include "BaseScaleMode.h"
#include "BitmapFrontEnd.h"
#include "CameraFrontEnd.h"
#include "InputFrontEnd.h"
#include "PixClass.h"
#include "PixDrawBaseItem.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSoundTray.h"
#include "PixSplash.h"
#include "PixState.h"
#include "PluginFrontEnd.h"
#include "SignalFrontEnd.h"
#include "SoundFrontEnd.h"
#include "VCRFrontEnd.h"
#include "displaykit/events/Event.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Assets.h"
#include "windowkit/MemoryRelease.h"

PixGame::PixGame() {
    _customSoundTray = [] { return make<PixSoundTray>(); };
    getTimer = [] { return displaykit::Lib::getTimer(); };
    if (PixG::updateFramerate != 0) {
        _stepMS = std::abs(1000.0 / PixG::updateFramerate);
        _stepSeconds = _stepMS / 1000;
    }
    // Caps the backlog at just under two draw frames, but never below one step. At 60 draws the
    // cap is 32.33 ms; at 144 it would be 12.89 ms, less than a 16.67 ms step, and the update loop
    // could never run.
    if (PixG::drawFramerate != 0) _maxAccumulation = std::max(2000.0 / PixG::drawFramerate - 1, _stepMS);
    _accumulator = _stepMS;
}

// The stage can outlive this object, so its listeners are taken off here. It is held weakly
// because it may already be gone.
PixGame::~PixGame() {
    if (_addedToken) removeEventListener(displaykit::Event::ADDED_TO_STAGE, _addedToken);
    if (auto stage = _listenedStage.lock())
        for (const auto& l : _stageListeners) stage->removeEventListener(l.type, l.token);
    if (_assetsToken >= 0) windowkit::Assets::removeChangeListener(_assetsToken);
}

void PixGame::init(int gameWidth, int gameHeight, const PixClass* initialState, double zoom,
                   int updateFramerate, int drawFramerate, bool skipSplash, bool startFullscreen) {
    _startFullscreen = startFullscreen;
    _inputContainer = std::make_shared<displaykit::Sprite>();
    auto rootStage = displaykit::Lib::current()->get_stage();
    if (gameWidth == 0) gameWidth = rootStage ? rootStage->get_stageWidth() : 0;
    if (gameHeight == 0) gameHeight = rootStage ? rootStage->get_stageHeight() : 0;
    // shared_from_this needs an owning shared_ptr, so this setup cannot run in the constructor.
    PixG::init(std::static_pointer_cast<PixGame>(shared_from_this()), gameWidth, gameHeight, zoom);
    PixG::set_updateFramerate(updateFramerate);
    PixG::set_drawFramerate(drawFramerate);
    // The rate setters may have changed the step, so the accumulator is filled again with one full
    // step and the first frame updates at once.
    _accumulator = _stepMS;
    _skipSplash = skipSplash;
    _initialState = initialState ? initialState : &PixState::staticClass();
    std::weak_ptr<PixGame> weak = std::static_pointer_cast<PixGame>(shared_from_this());
    // The listener is stored in this object, so capturing a shared_ptr would keep the game alive
    // forever.
    _addedToken = addEventListener(displaykit::Event::ADDED_TO_STAGE, [weak](displaykit::Event& e) {
        if (auto self = weak.lock()) self->create(&e);
    });
}

void PixGame::listenOnStage(const std::string& type, std::function<void()> handler) {
    displaykit::Stage* stage = get_stage();
    auto token =
        stage->addEventListener(type, [handler = std::move(handler)](displaykit::Event&) { handler(); });
    _stageListeners.push_back({type, token});
}

void PixGame::create(displaykit::Event*) {
    displaykit::Stage* stage = get_stage();
    if (!stage) return;
    if (_addedToken) {
        removeEventListener(displaykit::Event::ADDED_TO_STAGE, _addedToken);
        _addedToken = 0;
    }
    _listenedStage = std::static_pointer_cast<displaykit::Stage>(stage->shared_from_this());
    std::weak_ptr<PixGame> weak = std::static_pointer_cast<PixGame>(shared_from_this());

    _startTime = getTimer();
    _total = getTimer() - _startTime;

    PixG::set_fullscreen(_startFullscreen);

    stage->set_scaleMode(displaykit::StageScaleMode::NO_SCALE);
    stage->set_align(displaykit::StageAlign::TOP_LEFT);
    stage->set_frameRate(PixG::drawFramerate);

    addChild(_inputContainer);
    soundTray = _customSoundTray();
    if (soundTray) addChild(soundTray);

    listenOnStage(displaykit::Event::DEACTIVATE, [weak] {
        if (auto self = weak.lock()) self->onFocusLost();
    });
    listenOnStage(displaykit::Event::ACTIVATE, [weak] {
        if (auto self = weak.lock()) self->onFocus();
    });

    // The first switch is made directly: update returns early while _state is null and would never
    // apply the request. Frame events are hooked up only afterwards, so the first frame finds a
    // state.
    resetGame();
    switchState();

    listenOnStage(displaykit::Event::ENTER_FRAME, [weak] {
        if (auto self = weak.lock()) self->onEnterFrame();
    });
    listenOnStage(displaykit::Event::RESIZE, [weak] {
        if (auto self = weak.lock()) self->onResize();
    });

    resizeGame(stage->get_stageWidth(), stage->get_stageHeight());

    _assetsToken = windowkit::Assets::addChangeListener([] {
        if (PixG::bitmap) PixG::bitmap->onAssetsReload();
    });
}

void PixGame::onEnterFrame(displaykit::Event*) {
    // The allocator would keep what the last state freed, in pieces between
    // what lives on that the next screen's images and buffers of other sizes
    // do not fill, and an evening of songs would grow from screen to screen.
    // It goes back on a thread of its own, not in a frame, and only after
    // the new state's first frame, which took again what it needed of it.
    if (_releaseMemory) {
        _releaseMemory = false;
        windowkit::MemoryRelease::shared().request();
    }
    // The clock advances before the pause checks below, so time spent paused is not handed to the
    // game as one huge step on return.
    ticks = getTimer() - _startTime;
    _elapsedMS = ticks - _total;
    _total = ticks;

    if (soundTray && soundTray->active) soundTray->update(_elapsedMS);

    if (_lostFocus && PixG::autoPause) return;

    // A paused replay lets a frame through for a requested step, which is used up here, or for a
    // pending state switch.
    if (PixG::vcr && PixG::vcr->paused) {
        if (PixG::vcr->stepRequested) {
            PixG::vcr->stepRequested = false;
        } else if (_state == _requestedState) {
            return;
        }
    }

    if (PixG::fixedTimestep) {
        // With 60 updates and draws, 5 ms left over plus a 20 ms frame gives 25: one step runs and
        // 8.33 stays. A 500 ms stall is cut to 32.33, so the game slows down instead of catching
        // up.
        _accumulator = std::min(_accumulator + _elapsedMS, _maxAccumulation);
        while (_accumulator >= _stepMS) {
            step();
            _accumulator -= _stepMS;
        }
    } else {
        step();
    }

    draw();
}

void PixGame::step() {
    if (_resetGame) {
        resetGame();
        _resetGame = false;
    }
    update();
}

void PixGame::update() {
    // An inactive or non-existing state also holds back a pending switch, since this check comes
    // first.
    if (!_state || !_state->active || !_state->exists) return;

    // Switching before the rest lets the new state receive its first update in this same step.
    if (_requestedState != _state) switchState();

    updateElapsed();

    PixG::signals->preUpdate.dispatch();

    updateInput();

    PixG::sound->update(PixG::elapsed);
    PixG::plugins->update(PixG::elapsed);

    // Held for the step: the state may request its own replacement.
    std::shared_ptr<PixState> state = _state;
    state->tryUpdate(PixG::elapsed);

    PixG::cameras->update(PixG::elapsed);

    PixG::signals->postUpdate.dispatch();

    while (!PixG::swipes.empty()) PixG::swipes.pop_back();

    // Switching filters off passes an empty list but keeps _filters, so they return when
    // filtersEnabled is set again.
    set_filters(filtersEnabled && _filters ? *_filters : FilterList{});
}

void PixGame::updateElapsed() {
    if (PixG::fixedTimestep) {
        PixG::elapsed = PixG::timeScale * _stepSeconds;
    } else {
        PixG::elapsed = _elapsedMS / 1000 * PixG::timeScale;
        // The cap is scaled too, so it limits real time. With maxElapsed 0.1 and timeScale 0.5, a
        // 250 ms frame gives 0.125 and is cut to 0.05.
        double max = PixG::maxElapsed * PixG::timeScale;
        if (PixG::elapsed > max) PixG::elapsed = max;
    }
}

void PixGame::updateInput() { PixG::inputs->update(); }

void PixGame::draw() {
    if (!_state || !_state->visible || !_state->exists) return;

    PixG::signals->preDraw.dispatch();

    if (PixG::renderTile) PixDrawBaseItem::drawCalls = 0;

    // Plugins and the state draw between lock and unlock; in tile mode the cameras render after
    // both have drawn and before the unlock.
    PixG::cameras->lock();

    PixG::plugins->draw();

    std::shared_ptr<PixState> state = _state;
    state->draw();

    if (PixG::renderTile) PixG::cameras->render();

    PixG::cameras->unlock();

    PixG::signals->postDraw.dispatch();
}

void PixGame::switchState() {
    PixG::cameras->reset();
    PixG::inputs->onStateSwitch();
    PixG::sound->destroy(false);

    PixG::signals->preStateSwitch.dispatch();

    if (std::shared_ptr<PixState> old = _state) old->destroy();

    // The cache is cleared after the old state is destroyed and before the new one is created, so
    // graphics loaded in create survive.
    PixG::bitmap->clearCache();

    _state = _requestedState;

    // What the old state held goes back to the system once the new one has
    // drawn its first frame (see onEnterFrame).
    _releaseMemory = true;

    if (_gameJustStarted) PixG::signals->preGameStart.dispatch();

    PixG::signals->preStateCreate.dispatch(_state);

    // The local reference keeps the state alive while its create runs. A switch requested in there
    // waits for a later update.
    std::shared_ptr<PixState> state = _state;
    state->create();

    if (_gameJustStarted) gameStart();

    PixG::signals->postStateSwitch.dispatch();
}

// Only prepares _requestedState; the caller or the next update performs the switch. The initial
// class must produce a PixState, because switchState calls create on the result.
void PixGame::resetGame() {
    PixG::signals->preGameReset.dispatch();

    if (_skipSplash || PixSplash::nextState != nullptr) {
        _requestedState = std::dynamic_pointer_cast<PixState>(_initialState->create());
        if (PixSplash::nextState == nullptr) _gameJustStarted = true;
    } else {
        // The first reset without skipSplash goes to the splash and hands it the initial class.
        // Setting _skipSplash makes later resets go straight to the initial state.
        PixSplash::nextState = _initialState;
        _requestedState = make<PixSplash>();
        _skipSplash = true;
    }

    PixG::reset();

    PixG::signals->postGameReset.dispatch();
}

void PixGame::gameStart() {
    PixG::signals->postGameStart.dispatch();
    // Cleared after the dispatch, so listeners still see the flag set.
    _gameJustStarted = false;
}

void PixGame::onResize(displaykit::Event*) {
    displaykit::Stage* stage = get_stage();
    // Stage listeners stay registered until destruction, so a resize can arrive while the game is
    // off the display list.
    if (!stage) stage = displaykit::Lib::stage().get();
    int width = stage->get_stageWidth();
    int height = stage->get_stageHeight();
    if (PixG::renderTile) PixG::bitmap->onContext();
    resizeGame(width, height);
}

void PixGame::resizeGame(int width, int height) {
    PixG::scaleMode->onMeasure(width, height);
    if (_state) _state->onResize(width, height);
    PixG::cameras->resize();
    PixG::signals->gameResized.dispatch(width, height);
    if (soundTray) soundTray->screenCenter();
}

void PixGame::onFocusLost(displaykit::Event*) {
    // Recorded even without autoPause; onEnterFrame tests both before it stops updating and
    // drawing.
    _lostFocus = true;
    PixG::signals->focusLost.dispatch();
    if (_state) _state->onFocusLost();
    if (PixG::autoPause) {
        if (displaykit::Stage* stage = get_stage()) stage->set_frameRate(focusLostFramerate);
        PixG::sound->onFocusLost();
        PixG::inputs->onFocusLost();
    }
}

void PixGame::onFocus(displaykit::Event*) {
    _lostFocus = false;
    PixG::signals->focusGained.dispatch();
    if (_state) _state->onFocus();
    if (PixG::autoPause) {
        if (displaykit::Stage* stage = get_stage()) stage->set_frameRate(PixG::drawFramerate);
        PixG::sound->onFocus();
        PixG::inputs->onFocus();
    }
}

// Reads the clock now, whereas the ticks field stays fixed for the whole frame.
int PixGame::getTicks() { return getTimer() - _startTime; }

void PixGame::setFilters(std::optional<FilterList> filters) { _filters = std::move(filters); }
