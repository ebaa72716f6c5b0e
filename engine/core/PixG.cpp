/*
 * Holds the engine's global state as static members and passes requests on to the game, the stage
 * and the front ends. staticInit first drops what an earlier run left and makes the services that
 * need no game; init then takes the game and adds the render choice, input devices, plugins,
 * recorder and sound. Most later calls rely on both having run, because they use these pointers
 * without a test. State changes and game resets are only noted in the game object, while frame
 * rates are converted into its timing values. The class table offers the same members to scripts.
 */
#include "PixG.h"

// Has to stand before the include: it makes the unsuffixed pcre2 names mean the 8-bit library,
// which fits the bytes of a std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdlib>

#include "BaseScaleMode.h"
#include "BitmapFrontEnd.h"
#include "BitmapLogFrontEnd.h"
#include "CameraFrontEnd.h"
#include "ConsoleFrontEnd.h"
#include "DebuggerFrontEnd.h"
#include "InputFrontEnd.h"
#include "LogFrontEnd.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixCollision.h"
#include "PixFunction.h"
#include "PixGame.h"
#include "PixGamepadManager.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixMath.h"
#include "PixMouse.h"
#include "PixObject.h"
#include "PixRandom.h"
#include "PixRect.h"
#include "PixSave.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "PixState.h"
#include "PixStringUtil.h"
#include "PixSwipe.h"
#include "PixTimer.h"
#include "PixTimerManager.h"
#include "PixTouchManager.h"
#include "PixTween.h"
#include "PixTweenManager.h"
#include "PixVersion.h"
#include "PluginFrontEnd.h"
#include "PostProcess.h"
#include "RatioScaleMode.h"
#include "SignalFrontEnd.h"
#include "SoundFrontEnd.h"
#include "VCRFrontEnd.h"
#include "WatchFrontEnd.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "displaykit/storage/URLRequest.h"
#include "windowkit/Window.h"

bool PixG::autoPause = true;
bool PixG::fixedTimestep = true;
double PixG::timeScale = 1.0;
int PixG::worldDivisions = 6;
std::shared_ptr<PixCamera> PixG::camera;
std::shared_ptr<PixVersion> PixG::VERSION;
std::shared_ptr<PixGame> PixG::game;
// Both rates stay 0 until their setters run. Assigning them directly would leave the game's step
// and accumulation limit unchanged.
int PixG::updateFramerate = 0;
int PixG::drawFramerate = 0;
// The method and the two flags below it agree only after initRenderMethod; before that both flags
// are false.
PixRenderMethod PixG::renderMethod = PixRenderMethod::DRAW_TILES;
bool PixG::renderBlit = false;
bool PixG::renderTile = false;
double PixG::elapsed = 0;
double PixG::maxElapsed = 0.1;
int PixG::width = 0;
int PixG::height = 0;
std::shared_ptr<BaseScaleMode> PixG::scaleMode;
std::shared_ptr<PixRect> PixG::worldBounds;
std::shared_ptr<PixSave> PixG::save;
std::shared_ptr<PixRandom> PixG::random;
std::shared_ptr<PixMouse> PixG::mouse;
std::shared_ptr<PixTouchManager> PixG::touches;
std::vector<std::shared_ptr<PixSwipe>> PixG::swipes;
std::shared_ptr<PixKeyboard> PixG::keys;
std::shared_ptr<PixGamepadManager> PixG::gamepads;
std::shared_ptr<InputFrontEnd> PixG::inputs;
std::shared_ptr<ConsoleFrontEnd> PixG::console;
std::shared_ptr<LogFrontEnd> PixG::log;
std::shared_ptr<BitmapLogFrontEnd> PixG::bitmapLog;
std::shared_ptr<WatchFrontEnd> PixG::watch;
std::shared_ptr<DebuggerFrontEnd> PixG::debugger;
std::shared_ptr<VCRFrontEnd> PixG::vcr;
std::shared_ptr<BitmapFrontEnd> PixG::bitmap;
std::shared_ptr<CameraFrontEnd> PixG::cameras;
std::shared_ptr<PluginFrontEnd> PixG::plugins;
int PixG::initialWidth = 0;
int PixG::initialHeight = 0;
double PixG::initialZoom = 0;
std::shared_ptr<SoundFrontEnd> PixG::sound;
std::shared_ptr<SignalFrontEnd> PixG::signals;

namespace {
// A script's function value as the facade's pair callbacks.
PixG::PairCallback pairCallback(const Dynamic& fn) {
    // Anything that is not a function gives an empty callback, so a script may leave the argument
    // out or pass null.
    if (!PixFunction::isFunction(fn)) return nullptr;
    // fn is captured by copy, so the callback does not depend on the argument list it was taken
    // from.
    return [fn](PixG::Basic a, PixG::Basic b) { PixFunction::call(fn, {Dynamic(a), Dynamic(b)}); };
}
PixG::ProcessCallback processCallback(const Dynamic& fn) {
    if (!PixFunction::isFunction(fn)) return nullptr;
    return [fn](PixG::Basic a, PixG::Basic b) {
        // The script's answer is turned into a bool, as this callback decides something about the
        // pair while the one above only reports it.
        return PixFunction::call(fn, {Dynamic(a), Dynamic(b)}).asBool();
    };
}
// Reads past the end as an empty Dynamic, which lets the script bodies below treat trailing
// arguments as optional.
Dynamic arg(const PixFunction::Args& a, size_t i) { return i < a.size() ? a[i] : Dynamic(); }
std::shared_ptr<displaykit::DisplayObject> displayArg(const PixFunction::Args& a, size_t i) {
    return arg(a, i).opaqueAs<displaykit::DisplayObject>();
}
Dynamic displayValue(std::shared_ptr<displaykit::DisplayObject> o) { return Dynamic::opaque(std::move(o)); }
// Builds the script body for both pair tests. With separate set it calls collide and reads three
// arguments; otherwise it calls overlap, which also takes a process callback as the fourth.
PixFunction::Body overlapBody(bool separate) {
    return [separate](const PixFunction::Args& a) {
        auto first = arg(a, 0).as<PixBasic>(), second = arg(a, 1).as<PixBasic>();
        if (separate) return Dynamic(PixG::collide(first, second, pairCallback(arg(a, 2))));
        return Dynamic(PixG::overlap(first, second, pairCallback(arg(a, 2)), processCallback(arg(a, 3))));
    };
}
}  // namespace

const PixClass& PixG::staticClass() {
    // Built once, on the first call. Members listed with a setter, such as mouse or scaleMode,
    // need it because changing them also touches the inputs or the game; the others are bound to
    // the bare variable. Functions that take or return display objects are wrapped by hand, since
    // those objects travel as opaque values.
    static const PixClass& cls =
        PixClass::define<PixG>("pix.PixG")
            .staticField("autoPause", &PixG::autoPause)
            .staticField("fixedTimestep", &PixG::fixedTimestep)
            .staticField("timeScale", &PixG::timeScale)
            .staticField("worldDivisions", &PixG::worldDivisions)
            .staticField("camera", &PixG::camera)
            .staticField("VERSION", &PixG::VERSION)
            .staticField("game", &PixG::game)
            .staticField("updateFramerate", &PixG::updateFramerate, &PixG::set_updateFramerate)
            .staticField("drawFramerate", &PixG::drawFramerate, &PixG::set_drawFramerate)
            .staticField("renderMethod", &PixG::renderMethod)
            .staticField("renderBlit", &PixG::renderBlit)
            .staticField("renderTile", &PixG::renderTile)
            .staticField("elapsed", &PixG::elapsed)
            .staticField("maxElapsed", &PixG::maxElapsed)
            .staticField("width", &PixG::width)
            .staticField("height", &PixG::height)
            .staticField("scaleMode", &PixG::scaleMode, &PixG::set_scaleMode)
            .staticField("worldBounds", &PixG::worldBounds)
            .staticField("save", &PixG::save)
            .staticField("random", &PixG::random)
            .staticField("mouse", &PixG::mouse, &PixG::set_mouse)
            .staticField("touches", &PixG::touches)
            .staticField("swipes", &PixG::swipes)
            .staticField("keys", &PixG::keys)
            .staticField("gamepads", &PixG::gamepads)
            .staticField("inputs", &PixG::inputs)
            .staticField("console", &PixG::console)
            .staticField("log", &PixG::log)
            .staticField("bitmapLog", &PixG::bitmapLog)
            .staticField("watch", &PixG::watch)
            .staticField("debugger", &PixG::debugger)
            .staticField("vcr", &PixG::vcr)
            .staticField("bitmap", &PixG::bitmap)
            .staticField("cameras", &PixG::cameras)
            .staticField("plugins", &PixG::plugins)
            .staticField("initialWidth", &PixG::initialWidth)
            .staticField("initialHeight", &PixG::initialHeight)
            .staticField("initialZoom", &PixG::initialZoom)
            .staticField("sound", &PixG::sound)
            .staticField("signals", &PixG::signals)
            .staticProperty("fullscreen", &PixG::get_fullscreen, &PixG::set_fullscreen)
            .customStatic(
                "stage", [] { return displayValue(PixG::get_stage()); }, nullptr)
            .staticProperty("state", &PixG::get_state)
            .staticProperty("onMobile", &PixG::get_onMobile)
            .staticMethod("staticInit", &PixG::staticInit)
            .staticMethod("initRenderMethod", &PixG::initRenderMethod)
            .staticMethod("reset", &PixG::reset)
            .staticMethod("switchState", &PixG::switchState)
            .staticMethod("resetState", &PixG::resetState)
            .staticMethod("resetGame", &PixG::resetGame)
            .staticMethod("resizeGame", &PixG::resizeGame)
            .staticMethod("resizeWindow", &PixG::resizeWindow)
            .customStatic(
                "overlap", [] { return PixFunction::value(overlapBody(false), "overlap"); }, nullptr)
            .customStatic(
                "collide", [] { return PixFunction::value(overlapBody(true), "collide"); }, nullptr)
            .staticMethod("pixelPerfectOverlap", &PixG::pixelPerfectOverlap)
            .customStatic(
                "addChildBelowMouse",
                [] {
                    return PixFunction::value(
                        [](const PixFunction::Args& a) {
                            return displayValue(
                                PixG::addChildBelowMouse(displayArg(a, 0), arg(a, 1).asInt()));
                        },
                        "addChildBelowMouse");
                },
                nullptr)
            .customStatic(
                "removeChild",
                [] {
                    return PixFunction::value(
                        [](const PixFunction::Args& a) {
                            return displayValue(PixG::removeChild(displayArg(a, 0)));
                        },
                        "removeChild");
                },
                nullptr)
            .staticMethod("addPostProcess", &PixG::addPostProcess)
            .staticMethod("removePostProcess", &PixG::removePostProcess)
            .staticMethod("openURL", &PixG::openURL)
            .staticMethod("set_updateFramerate", &PixG::set_updateFramerate)
            .staticMethod("set_drawFramerate", &PixG::set_drawFramerate)
            .staticMethod("set_scaleMode", &PixG::set_scaleMode)
            .staticMethod("set_mouse", &PixG::set_mouse)
            .staticMethod("set_fullscreen", &PixG::set_fullscreen)
            .staticMethod("get_fullscreen", &PixG::get_fullscreen)
            .staticMethod("get_state", &PixG::get_state)
            .staticMethod("get_onMobile", &PixG::get_onMobile)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixG)

namespace {
// Declared ahead because staticInit calls it before its body appears below; both unnamed
// namespaces are the same one within a source file.
void shutdownStatics();
}

void PixG::staticInit() {
    // Comes first so that a second start does not mix old objects with new ones. It leaves keys,
    // mouse, touches, gamepads, plugins, vcr and sound null, and they stay so until init.
    shutdownStatics();
    timeScale = 1.0;
    autoPause = true;
    fixedTimestep = true;
    worldDivisions = 6;
    VERSION = make<PixVersion>(4, 8, 1);
    elapsed = 0;
    maxElapsed = 0.1;
    // Assigned directly because set_scaleMode calls game->onResize, and game is null at this
    // point.
    scaleMode = make<RatioScaleMode>(false);
    worldBounds = PixRect::get(0, 0, 0, 0);
    save = make<PixSave>();
    random = make<PixRandom>();
    swipes.clear();
    inputs = make<InputFrontEnd>();
    console = make<ConsoleFrontEnd>();
    log = make<LogFrontEnd>();
    bitmapLog = make<BitmapLogFrontEnd>();
    watch = make<WatchFrontEnd>();
    debugger = make<DebuggerFrontEnd>();
    bitmap = make<BitmapFrontEnd>();
    cameras = make<CameraFrontEnd>();
    initialZoom = 0;
    initialWidth = 0;
    initialHeight = 0;
    signals = make<SignalFrontEnd>();
    // The lambda looks at debugger on each call, so a changed precision takes effect at once;
    // without a debugger it answers 3.
    PixStringUtil::precisionSource = [] { return debugger ? debugger->precision : 3; };
}

namespace {
// Drops what an earlier run made (tests start the facade afresh).
void shutdownStatics() {
    // Members not dropped here, such as inputs, save, log and debugger, keep their object until
    // staticInit assigns a new one.
    PixG::game = nullptr;
    PixG::camera = nullptr;
    PixG::keys = nullptr;
    PixG::mouse = nullptr;
    PixG::touches = nullptr;
    PixG::gamepads = nullptr;
    PixG::plugins = nullptr;
    // The timers and tweens still running hold game objects in their
    // callbacks: they go now, with the game, and not with the statics at the
    // program's exit, after the pools those objects give their points back to.
    PixTimer::globalManager = nullptr;
    PixTween::globalManager = nullptr;
    PixG::vcr = nullptr;
    PixG::sound = nullptr;
    PixG::swipes.clear();
    PixG::scaleMode = nullptr;
    PixG::worldBounds = nullptr;
    // Written directly, not through the setters, which would divide by the 0 and write into the
    // game that was just released.
    PixG::updateFramerate = 0;
    PixG::drawFramerate = 0;
    PixG::width = PixG::height = 0;
    // A new empty list takes the place of the old one, so an object that still shares the old list
    // keeps its cameras.
    PixCamera::defaultCameras = std::make_shared<PixCamera::CameraList>();
    PixCamera::defaultZoom = 1.0;
}

void startStatics() { PixG::staticInit(); }
void stopStatics() {
    shutdownStatics();
    // Unhooks the lambda set by staticInit, so that text formatted later, while the program ends,
    // does not reach for the static debugger.
    PixStringUtil::precisionSource = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::CORE, 10, "PixG", startStatics, stopStatics)

void PixG::init(std::shared_ptr<PixGame> Game, int Width, int Height, double Zoom) {
    // Set first because lines below use it: set_mouse is given game->_inputContainer. staticInit
    // must have run already, since scaleMode, inputs and save are used without a test.
    game = std::move(Game);
    // A negative size counts as its positive value, so -640 becomes 640; the initial sizes below
    // are copied from the corrected ones.
    width = std::abs(Width);
    height = std::abs(Height);
    // Runs before the devices and front ends are made, so the render flags are already settled if
    // any of them looks.
    initRenderMethod();
    initialWidth = width;
    initialHeight = height;
    PixCamera::defaultZoom = initialZoom = Zoom;
    // Without a stage there is no size to measure, and the scale mode waits for a later onMeasure,
    // for instance from resizeGame.
    if (auto stage = get_stage()) scaleMode->onMeasure(stage->get_stageWidth(), stage->get_stageHeight());
    keys = inputs->add(make<PixKeyboard>());
    // Goes through set_mouse so that a mouse left from an earlier init is replaced and destroyed;
    // after staticInit there is none, and this one is simply added.
    set_mouse(make<PixMouse>(game->_inputContainer));
    touches = inputs->add(make<PixTouchManager>());
    gamepads = inputs->add(make<PixGamepadManager>());
    save->bind("pix");
    plugins = make<PluginFrontEnd>();
    vcr = make<VCRFrontEnd>();
    sound = make<SoundFrontEnd>();
}

void PixG::initRenderMethod() {
    // Blitting is the fallback: it stays when there is no stage, no window, or a context type
    // other than the three tested below.
    renderMethod = PixRenderMethod::BLITTING;
    auto stage = get_stage();
    windowkit::Window* window = stage ? stage->get_window() : nullptr;
    if (window) {
        const std::string& type = window->context().type;
        if (type == "opengl" || type == "opengles" || type == "webgl")
            renderMethod = PixRenderMethod::DRAW_TILES;
    }
    // Exactly one of the two flags is true from here on. They are copies, so code that assigns
    // renderMethod alone leaves them behind.
    renderBlit = renderMethod == PixRenderMethod::BLITTING;
    renderTile = renderMethod == PixRenderMethod::DRAW_TILES;
    // The default follows the renderer: on for blitting, off for tiles.
    PixObject::defaultPixelPerfectPosition = renderBlit;
}

void PixG::reset() {
    // Puts the settings back to their staticInit values while keeping the service objects. It
    // needs init to have run, because sound is used without a test. The frame rates and the scale
    // mode are not touched.
    random->resetInitialSeed();
    bitmap->reset();
    inputs->reset();
    sound->destroy(true);
    elapsed = 0;
    timeScale = 1.0;
    maxElapsed = 0.1;
    autoPause = true;
    fixedTimestep = true;
    // The world reaches 10 beyond the screen on each side, hence 20 more in size: with a width of
    // 640 it starts at -10, is 660 wide and ends at 650.
    worldBounds->set(-10, -10, width + 20, height + 20);
    worldDivisions = 6;
}

// Only records the wish in _requestedState; the running state is not replaced here. If switchTo
// answers false, nothing is stored and an earlier request stays in place.
void PixG::switchState(std::shared_ptr<PixState> nextState) {
    // Before the first state exists there is nobody to decline the request.
    if (!game->_state || game->_state->switchTo(nextState)) game->_requestedState = nextState;
}

void PixG::resetState() {
    if (!game->_state) return;
    // Makes a new object of the running state's actual class through the class table. No arguments
    // are passed, so values the old state was constructed with are not carried over.
    auto next = std::dynamic_pointer_cast<PixState>(game->_state->pixClass().create());
    switchState(next);
}

// Sets a flag only, so the caller's code goes on with the present game and state still in place.
void PixG::resetGame() { game->_resetGame = true; }

// Tells the scale mode alone and leaves the window's size as it is; resizeWindow does the reverse
// and asks only the window.
void PixG::resizeGame(int Width, int Height) { scaleMode->onMeasure(Width, Height); }

void PixG::resizeWindow(int Width, int Height) {
    auto stage = get_stage();
    if (windowkit::Window* window = stage ? stage->get_window() : nullptr) window->resize(Width, Height);
}

bool PixG::pixelPerfectOverlap(std::shared_ptr<PixSprite> sprite1, std::shared_ptr<PixSprite> sprite2,
                               int alphaTolerance, std::shared_ptr<PixCamera> camera) {
    return PixCollision::pixelPerfectCheck(sprite1, sprite2, alphaTolerance, camera);
}

std::shared_ptr<displaykit::DisplayObject> PixG::addChildBelowMouse(
    std::shared_ptr<displaykit::DisplayObject> child, int indexModifier) {
    int index = game->getChildIndex(game->_inputContainer);
    int max = game->get_numChildren();
    // Inserting at the input container's own index puts the child directly below it and moves the
    // container up by one: at index 2 with modifier 0 the child takes 2 and the container 3. max
    // is the child count, the highest index at which a child can still be inserted.
    index = PixMath::maxAdd(index, indexModifier, max);
    game->addChildAt(child, index);
    return child;
}

std::shared_ptr<displaykit::DisplayObject> PixG::removeChild(
    std::shared_ptr<displaykit::DisplayObject> child) {
    // Only a direct child of the game is taken out. Null, or an object that sits in another
    // parent, is returned without any change.
    if (child && child->get_parent() == game.get()) game->removeChild(child);
    return child;
}

std::shared_ptr<PostProcess> PixG::addPostProcess(std::shared_ptr<PostProcess> postProcess) {
    return postProcess;
}

void PixG::removePostProcess(std::shared_ptr<PostProcess>) {}

namespace {
bool hasWebScheme(const std::string& url) {
    // Compiled on the first call and kept for the rest of the program, so later calls pay only for
    // the match.
    static pcre2_code* re = [] {
        int err = 0;
        PCRE2_SIZE offset = 0;
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>("^https?://"), PCRE2_ZERO_TERMINATED, 0, &err,
                             &offset, nullptr);
    }();
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
    int rc = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(url.data()), url.size(), 0, 0, md, nullptr);
    pcre2_match_data_free(md);
    // A match without capture groups returns 1 and no match returns a negative code. Zero would
    // mean too little room for the result, which cannot occur with match data sized from the
    // pattern.
    return rc > 0;
}
}  // namespace

void PixG::openURL(const std::string& url, const std::string& target) {
    std::string address = hasWebScheme(url) ? url : "http://" + url;
    displaykit::Lib::getURL(address, target);
}

int PixG::set_updateFramerate(int value) {
    updateFramerate = value;
    // Length of one step: a rate of 50 gives 1000 / 50 = 20 ms, or 0.02 s. The rate must not be 0.
    game->_stepMS = std::abs(1000.0 / value);
    game->_stepSeconds = game->_stepMS / 1000;
    // Keeps the accumulation limit at one full step or more; a smaller limit could keep the
    // gathered time from ever filling a step. The limit is only raised here, not lowered.
    if (game->_maxAccumulation < game->_stepMS) game->_maxAccumulation = game->_stepMS;
    return value;
}

int PixG::set_drawFramerate(int value) {
    drawFramerate = std::abs(value);
    if (game->get_stage()) game->get_stage()->set_frameRate(drawFramerate);
    // Allows just under two drawn frames of time: a rate of 50 gives 2000 / 50 - 1 = 39 ms. The
    // next line lifts it if a step is longer: at 200 it would be 9, and a 20 ms step makes it 20.
    // As both setters keep this rule, they may be called in either order.
    game->_maxAccumulation = 2000.0 / drawFramerate - 1;
    if (game->_maxAccumulation < game->_stepMS) game->_maxAccumulation = game->_stepMS;
    return value;
}

std::shared_ptr<BaseScaleMode> PixG::set_scaleMode(std::shared_ptr<BaseScaleMode> value) {
    scaleMode = value;
    // Follows the assignment so that the resize already works with the new mode. A game must
    // exist.
    game->onResize();
    return value;
}

std::shared_ptr<PixMouse> PixG::set_mouse(std::shared_ptr<PixMouse> newMouse) {
    // With no mouse yet there is nothing to replace, so the new one is simply added to the inputs.
    if (!mouse) {
        mouse = inputs->add(newMouse);
        return newMouse;
    }
    // This copy keeps the old mouse alive after the static is overwritten, so it can still be
    // destroyed below.
    std::shared_ptr<PixMouse> oldMouse = mouse;
    // The old mouse is destroyed only once the new one has its place. If the inputs refuse the
    // exchange, the old one stays in use and is returned, so callers should go by the result and
    // not by what they passed.
    if (inputs->replace(oldMouse, newMouse)) {
        mouse = newMouse;
        oldMouse->destroy();
        return newMouse;
    }
    return oldMouse;
}

bool PixG::set_fullscreen(bool value) {
    // Without a stage nothing happens, yet the requested value is still returned; get_fullscreen
    // tells the state the stage is really in.
    if (auto stage = get_stage())
        stage->set_displayState(value ? displaykit::StageDisplayState::FULL_SCREEN
                                      : displaykit::StageDisplayState::NORMAL);
    return value;
}

bool PixG::get_fullscreen() {
    auto stage = get_stage();
    if (!stage) return false;
    auto state = stage->get_displayState();
    // Both full-screen states count, although set_fullscreen only ever asks for the first.
    return state == displaykit::StageDisplayState::FULL_SCREEN ||
           state == displaykit::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

// Looked up on each call and not stored, and it may be null, which is why the callers here test it
// first.
std::shared_ptr<displaykit::Stage> PixG::get_stage() { return displaykit::Lib::stage(); }

// Null before there is a game, and also while the game has no state yet.
std::shared_ptr<PixState> PixG::get_state() { return game ? game->_state : nullptr; }
