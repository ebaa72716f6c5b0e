#include "ApplicationMain.h"

#include <exception>
#include <map>
#include <memory>

#include "Main.h"
#include "ManifestResources.h"
#include "PixError.h"
#include "PixG.h"
#include "PixKey.h"
#include "PixMake.h"
#include "PixPreloader.h"
#include "PixTrace.h"
#include "SongTimes.h"
#include "displaykit/events/Event.h"
#include "displaykit/events/FullScreenEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Preloader.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Application.h"
#include "windowkit/Preloader.h"
#include "windowkit/System.h"
#include "windowkit/Window.h"

namespace {

const char* const kName = "Orvik Tamsel Quaverly' Vs Brontel";

// A configuration value as the command line would give it.
std::string attributeText(const Dynamic& value) {
    if (value.isString()) return value.str();
    if (value.isBool()) return value.asBool() ? "true" : "false";
    return value.toString();
}

}  // namespace

std::optional<uint32_t> ApplicationMain::scriptKeyCode(const std::string& name) {
    // ANY and NONE are no keys.
    std::optional<int> code = PixKey::fromStringMap().get(name);
    if (!code || *code < 0) return std::nullopt;
    return static_cast<uint32_t>(*code);
}

const std::vector<std::pair<std::string, std::string>>& ApplicationMain::metadata() {
    static const std::vector<std::pair<std::string, std::string>> meta = {
        {"build", "44"},         {"company", "corvo177"},
        {"file", "VsBrontel"},   {"name", kName},
        {"packageName", "com.corvo17.quaverly"}, {"version", "0.2.7.1"}};
    return meta;
}

windowkit::WindowAttributes ApplicationMain::windowAttributes() {
    windowkit::WindowAttributes a;
    a.allowHighDPI = false;
    a.alwaysOnTop = false;
    a.borderless = false;
    a.frameRate = std::nullopt;
    a.fullscreen = false;
    a.height = 720;
    a.hidden = false;
    a.maximized = false;
    a.minimized = false;
    a.parameters.clear();
    a.resizable = true;
    a.title = kName;
    a.width = 1280;
    a.x = std::nullopt;
    a.y = std::nullopt;
    windowkit::RenderContextAttributes& c = a.context;
    c.antialiasing = 0;
    c.background = 0;
    c.colorDepth = 32;
    c.depth = true;
    c.hardware = true;
    c.stencil = true;
    c.type = std::nullopt;
    c.vsync = false;
    return a;
}

void ApplicationMain::applyConfig(windowkit::WindowAttributes& attributes, const Dynamic& config) {
    if (!config.isRecord()) return;
    for (const std::string& key : config.keys()) {
        Dynamic value = config.get(key);
        if (value.isNull() || value.isArray() || value.isRecord()) continue;
        windowkit::System::setAttribute(attributes, key, attributeText(value));
    }
}

int ApplicationMain::main() {
    windowkit::System::registerEntryPoint("VsBrontel", [] { create(nullptr); });
    return create(nullptr);
}

int ApplicationMain::create(const Dynamic& config) {
    windowkit::Application app;
    windowkit::Application::setKeyNameResolver(scriptKeyCode);
    ManifestResources::init(config);
    for (const auto& [key, value] : metadata()) app.meta[key] = value;

    windowkit::WindowAttributes attributes = windowAttributes();
    if (!app.window()) {
        applyConfig(attributes, config);
        std::vector<std::string> refused;
        windowkit::System::parseArguments(attributes, windowkit::System::arguments(), &refused);
        for (const std::string& argument : refused) PIX_TRACE("Ignored window argument " + argument);
    }
    windowkit::Window& window = app.createWindow(attributes);
    displaykit::Stage* stage = &window.stage();

    displaykit::Preloader preloader(make<PixPreloader>());
    // A library the game cannot start without that does not load stops the
    // start once the queue has ended: an error naming each such library, its
    // manifest and why, in registration order whatever order they failed in,
    // which leaves as an error escaping a frame does. Any other is traced as
    // it fails, and the game goes on without it.
    std::map<std::string, std::string> cannotStart;
    app.preloader.onProgress = [&preloader](int loaded, int total) { preloader.update(loaded, total); };
    app.preloader.onError = [&cannotStart](const std::string& library, const std::string& message) {
        if (!ManifestResources::neededToStart(library))
            windowkit::Preloader::report(library, message);
        else
            cannotStart.emplace(library, message);
    };
    app.preloader.onComplete = [&preloader, &cannotStart] {
        if (!cannotStart.empty()) {
            std::string why;
            for (const std::string& library : ManifestResources::libraries())
                if (auto failed = cannotStart.find(library); failed != cannotStart.end())
                    why += (why.empty() ? "\"" : "; \"") + library + "\": " + failed->second;
            throw PixError(std::string("The game cannot start without its asset ") +
                           (cannotStart.size() == 1 ? "library " : "libraries ") + why);
        }
        preloader.start();
    };
    preloader.onComplete = [stage] { start(stage); };
    for (const auto& library : ManifestResources::preloadLibraries) app.preloader.addLibrary(library);
    for (const std::string& name : ManifestResources::preloadLibraryNames) app.preloader.addLibraryName(name);

    // The game goes while the kits it listens to still exist: off the stage,
    // and the facade back to its start-up values without it. So it does on
    // every way out of the loop, an error escaping a frame among them.
    auto teardown = [&preloader] {
        std::shared_ptr<displaykit::Sprite> root = displaykit::Lib::current();
        root->removeChildren();
        if (auto display = preloader.display(); display && display->get_parent())
            display->get_parent()->removeChild(display.get());
        PixG::staticInit();
    };
    int exitCode = 0;
    try {
        app.preloader.load();
        exitCode = app.exec();
        SongTimes::write();
    } catch (...) {
        // The loop's error is the one reported; one from the teardown of a
        // game left mid-frame is not.
        try {
            teardown();
        } catch (...) {
        }
        throw;
    }
    teardown();
    return exitCode;
}

void ApplicationMain::start(displaykit::Stage* stage) {
    try {
        Main::main();
        displaykit::Event resize(displaykit::Event::RESIZE, false, false);
        stage->dispatchEvent(resize);
        if (windowkit::Window* window = stage->get_window(); window && window->get_fullscreen()) {
            displaykit::FullScreenEvent fullScreen(displaykit::Event::FULLSCREEN, false, false, true, true);
            stage->dispatchEvent(fullScreen);
        }
    } catch (...) {
        stage->handleUncaughtError(std::current_exception());
    }
}
