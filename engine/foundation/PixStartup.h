// The ordered start-up initialisation of the engine's and game's statics (the
// pools of points and rectangles, scratch objects, the facade's statics, ...).
//
// Each class that keeps statics registers one initialiser (and, optionally, a
// shutdown) with a stage and an order inside the stage; PixStartup::run()
// calls them sorted by (stage, order, name), exactly once each, and is called
// first thing by the program's entry and by every engine test executable
// (from a GoogleTest environment). Registering only records the functions;
// nothing runs before run(). Initialisers registered after run() run on the
// next run() call. shutdown() runs the shutdowns in reverse order and lets a
// later run() initialise everything again (tests use it to start afresh).
//
//   // PixPoint.cpp
//   static void initPointStatics() { PixPoint::_pool = ...; }
//   PIX_STARTUP(PixStartup::FOUNDATION, 10, "PixPoint", initPointStatics, nullptr)
#pragma once
#include <string>

class PixStartup {
public:
    PixStartup() = delete;

    enum Stage : int {
        FOUNDATION = 100,
        CORE = 200,
        GRAPHICS = 300,
        SOUND_TEXT_TWEENS = 400,
        INPUT = 500,
        TRANSITION = 600,
        EFFECTS = 700,
        UIKIT = 800,
        DEBUG = 900,
        GAME = 1000,
    };

    using Function = void (*)();

    // Records an initialiser; returns true so it can initialise a static flag.
    static bool add(int stage, int order, const char* name, Function init, Function shutdown = nullptr);
    static void run();
    static void shutdown();
    static bool hasRun();
};

#define PIX_STARTUP_CAT2(a, b) a##b
#define PIX_STARTUP_CAT(a, b) PIX_STARTUP_CAT2(a, b)
#define PIX_STARTUP(stage, order, name, init, shutdownFn)                                             \
    namespace {                                                                                       \
    [[maybe_unused]] const bool PIX_STARTUP_CAT(pixStartupRegistered_,                                \
                                                __COUNTER__) = PixStartup::add(stage, order, name, init, \
                                                                            shutdownFn);              \
    }
