// The global facade: the one place through which the game and the engine
// reach the running game object, the stage, the current state, the engine's
// services (signals, inputs, plugins, sounds, cameras, the graphic cache, the
// save slot, the random generator) and the global settings of time, frame
// rates, rendering and collision. Statics only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PixReflectable.h"
#include "PixRenderMethod.h"

class BaseScaleMode;
class BitmapFrontEnd;
class BitmapLogFrontEnd;
class CameraFrontEnd;
class ConsoleFrontEnd;
class DebuggerFrontEnd;
class InputFrontEnd;
class LogFrontEnd;
class PixBasic;
class PixCamera;
class PixGame;
class PixGamepadManager;
class PixKeyboard;
class PixMouse;
class PixRandom;
class PixRect;
class PixSave;
class PixSprite;
class PixState;
class PixSwipe;
class PixTouchManager;
class PixVersion;
class PluginFrontEnd;
class PostProcess;
class SignalFrontEnd;
class SoundFrontEnd;
class VCRFrontEnd;
class WatchFrontEnd;

namespace displaykit {
class DisplayObject;
class Stage;
}  // namespace displaykit

class PixG {
    PIX_STATICS(PixG)
public:
    PixG() = delete;

    using Basic = std::shared_ptr<PixBasic>;
    using PairCallback = std::function<void(Basic, Basic)>;
    using ProcessCallback = std::function<bool(Basic, Basic)>;

    static bool autoPause;
    static bool fixedTimestep;
    static double timeScale;
    static int worldDivisions;
    // The main camera, set by the camera front end.
    static std::shared_ptr<PixCamera> camera;
    static std::shared_ptr<PixVersion> VERSION;
    static std::shared_ptr<PixGame> game;
    // Written through set_updateFramerate and set_drawFramerate.
    static int updateFramerate;
    static int drawFramerate;
    static PixRenderMethod renderMethod;
    static bool renderBlit;
    static bool renderTile;
    // Seconds of game time of the current update step.
    static double elapsed;
    static double maxElapsed;
    static int width;
    static int height;
    // Written through set_scaleMode.
    static std::shared_ptr<BaseScaleMode> scaleMode;
    static std::shared_ptr<PixRect> worldBounds;
    static std::shared_ptr<PixSave> save;
    static std::shared_ptr<PixRandom> random;
    // Written through set_mouse.
    static std::shared_ptr<PixMouse> mouse;
    static std::shared_ptr<PixTouchManager> touches;
    static std::vector<std::shared_ptr<PixSwipe>> swipes;
    static std::shared_ptr<PixKeyboard> keys;
    static std::shared_ptr<PixGamepadManager> gamepads;
    static std::shared_ptr<InputFrontEnd> inputs;
    static std::shared_ptr<ConsoleFrontEnd> console;
    static std::shared_ptr<LogFrontEnd> log;
    static std::shared_ptr<BitmapLogFrontEnd> bitmapLog;
    static std::shared_ptr<WatchFrontEnd> watch;
    static std::shared_ptr<DebuggerFrontEnd> debugger;
    static std::shared_ptr<VCRFrontEnd> vcr;
    static std::shared_ptr<BitmapFrontEnd> bitmap;
    static std::shared_ptr<CameraFrontEnd> cameras;
    static std::shared_ptr<PluginFrontEnd> plugins;
    static int initialWidth;
    static int initialHeight;
    static double initialZoom;
    static std::shared_ptr<SoundFrontEnd> sound;
    static std::shared_ptr<SignalFrontEnd> signals;

    // The static initialiser, run by the ordered start-up (and again by tests
    // that start afresh); drops any game object of an earlier run.
    static void staticInit();
    // Called once by the game object's construction.
    static void init(std::shared_ptr<PixGame> game, int width, int height, double zoom);
    static void initRenderMethod();
    // Called by every game reset: seed, graphic cache, inputs, sounds, time and world settings.
    static void reset();

    // Requests a switch to nextState at the next update step, when the current state agrees.
    static void switchState(std::shared_ptr<PixState> nextState);
    // switchState with a new instance of the current state's class.
    static void resetState();
    static void resetGame();
    static void resizeGame(int width, int height);
    static void resizeWindow(int width, int height);

    // Overlap tests over the quad tree of worldBounds (defined with the quad
    // tree); collide separates the pairs (defined with the separation).
    static bool overlap(Basic objectOrGroup1 = nullptr, Basic objectOrGroup2 = nullptr,
                        PairCallback notifyCallback = nullptr, ProcessCallback processCallback = nullptr);
    static bool collide(Basic objectOrGroup1 = nullptr, Basic objectOrGroup2 = nullptr,
                        PairCallback notifyCallback = nullptr);
    static bool pixelPerfectOverlap(std::shared_ptr<PixSprite> sprite1, std::shared_ptr<PixSprite> sprite2,
                                    int alphaTolerance = 255, std::shared_ptr<PixCamera> camera = nullptr);

    static std::shared_ptr<displaykit::DisplayObject> addChildBelowMouse(
        std::shared_ptr<displaykit::DisplayObject> child, int indexModifier = 0);
    static std::shared_ptr<displaykit::DisplayObject> removeChild(
        std::shared_ptr<displaykit::DisplayObject> child);
    static std::shared_ptr<PostProcess> addPostProcess(std::shared_ptr<PostProcess> postProcess);
    static void removePostProcess(std::shared_ptr<PostProcess> postProcess);
    // Opens the page in the system browser; "http://" is put before an address without a scheme.
    static void openURL(const std::string& url, const std::string& target = "_blank");

    static int set_updateFramerate(int value);
    static int set_drawFramerate(int value);
    static std::shared_ptr<BaseScaleMode> set_scaleMode(std::shared_ptr<BaseScaleMode> value);
    static std::shared_ptr<PixMouse> set_mouse(std::shared_ptr<PixMouse> newMouse);
    static bool set_fullscreen(bool value);
    static bool get_fullscreen();
    static std::shared_ptr<displaykit::Stage> get_stage();
    // The root state, never a sub-state.
    static std::shared_ptr<PixState> get_state();
    static bool get_onMobile() { return false; }
};
