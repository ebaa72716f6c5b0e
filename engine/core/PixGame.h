// The engine's root display object and frame driver. Created once by the
// game's main class and added to the display list; from the moment it is on
// the stage it owns the current state, turns each "enterFrame" into fixed
// update steps and one draw, applies requested state switches and game
// resets, and reacts to focus changes and stage resizes. Hosts the input
// container (the mouse cursor lives in it; cameras go below it) and the
// volume tray.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "displaykit/events/EventDispatcher.h"
#include "displaykit/display/Sprite.h"

class PixClass;
class PixSoundTray;
class PixState;

namespace displaykit {
class BitmapFilter;
class Event;
class Stage;
}  // namespace displaykit

class PixGame : public displaykit::Sprite {
public:
    using FilterList = std::vector<std::shared_ptr<displaykit::BitmapFilter>>;

    // Stage frame rate while focus is lost and PixG::autoPause is on.
    int focusLostFramerate = 10;
    std::shared_ptr<PixSoundTray> soundTray;
    // Milliseconds since _startTime, taken at the start of each frame.
    int ticks = 0;
    bool filtersEnabled = true;
    // The next state switch dispatches the game-start signals (and clears it).
    bool _gameJustStarted = false;
    // The state class instantiated by every game reset (PixState by default).
    const PixClass* _initialState = nullptr;
    // The current (root) state.
    std::shared_ptr<PixState> _state;
    // ticks of the previous frame.
    int _total = 0;
    int _startTime = 0;
    // Milliseconds of not yet simulated time (fixed step).
    double _accumulator = 0;
    // Whole milliseconds between the last two frames.
    double _elapsedMS = 0;
    // Written by the facade's frame-rate setters.
    double _stepMS = 0;
    double _stepSeconds = 0;
    double _maxAccumulation = 0;
    bool _lostFocus = false;
    std::optional<FilterList> _filters;
    std::shared_ptr<displaykit::Sprite> _inputContainer;
    // Makes the tray created on stage (a PixSoundTray by default).
    std::function<std::shared_ptr<PixSoundTray>()> _customSoundTray;
    bool _skipSplash = false;
    bool _startFullscreen = false;
    // The state to switch to; a switch is pending while it differs from _state.
    std::shared_ptr<PixState> _requestedState;
    // A game reset is pending; taken at the start of the next step.
    bool _resetGame = false;
    // A state switch freed the old state: the memory goes back to the system
    // at the start of the next frame.
    bool _releaseMemory = false;
    // The clock: milliseconds since program start (the kit's timer by default).
    std::function<int()> getTimer;

    PixGame();
    ~PixGame() override;

    // The construction: initialises the facade with this game object and
    // waits for the stage. A size of 0 is the stage's; no class is PixState.
    void init(int gameWidth = 0, int gameHeight = 0, const PixClass* initialState = nullptr,
              double zoom = 1.0, int updateFramerate = 60, int drawFramerate = 60, bool skipSplash = false,
              bool startFullscreen = false);

    // Listener of "addedToStage": starts the engine; the first state's create runs here.
    void create(displaykit::Event* event = nullptr);
    // One frame: update steps as the clock and frame rates allow, then one draw.
    void onEnterFrame(displaykit::Event* event = nullptr);
    void onFocus(displaykit::Event* event = nullptr);
    void onFocusLost(displaykit::Event* event = nullptr);
    void onResize(displaykit::Event* event = nullptr);
    // One update step, with a pending game reset first.
    void step();
    void update();
    void draw();
    // Applies _requestedState.
    void switchState();
    void updateElapsed();
    void updateInput();
    // Requests the initial (or splash) state and resets the facade.
    void resetGame();
    void gameStart();
    void resizeGame(int width, int height);
    int getTicks();
    // Applied at the end of the next update.
    void setFilters(std::optional<FilterList> filters);

private:
    displaykit::ListenerToken _addedToken = 0;
    struct StageListener {
        std::string type;
        displaykit::ListenerToken token;
    };
    std::vector<StageListener> _stageListeners;
    std::weak_ptr<displaykit::Stage> _listenedStage;
    int _assetsToken = -1;
    void listenOnStage(const std::string& type, std::function<void()> handler);
};
