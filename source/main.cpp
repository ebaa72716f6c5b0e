// The program's entry. Until the game's start-up exists it opens the window and
// shows the display-list kit's check screen.
#include "displaykit/CheckScreen.h"
#include "displaykit/Event.h"
#include "displaykit/Stage.h"
#include "windowkit/Application.h"
#include "windowkit/System.h"
#include "windowkit/Window.h"

int main(int argc, char** argv) {
    windowkit::System::setArguments(argc, argv);
    return windowkit::System::runGuarded([] {
        windowkit::Application app;
        windowkit::WindowAttributes attributes;
        attributes.title = "PixRhythm";
        windowkit::System::parseArguments(attributes, windowkit::System::arguments());
        windowkit::Window& window = app.createWindow(attributes);
        displaykit::Stage& stage = window.stage();
        stage.set_frameRate(120);
        auto screen = std::make_shared<displaykit::CheckScreen>();
        screen->build(stage.get_stageWidth(), stage.get_stageHeight());
        stage.addChild(screen);
        stage.addEventListener(displaykit::Event::RESIZE, [&](displaykit::Event&) {
            screen->build(stage.get_stageWidth(), stage.get_stageHeight());
        });
        // Slower frames while the window is in the background.
        stage.addEventListener(displaykit::Event::DEACTIVATE,
                               [&](displaykit::Event&) { stage.set_frameRate(10); });
        stage.addEventListener(displaykit::Event::ACTIVATE,
                               [&](displaykit::Event&) { stage.set_frameRate(120); });
        return app.exec();
    });
}
