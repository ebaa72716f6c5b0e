// The program's entry. Until the game's start-up exists it opens the window and
// runs the engine's game object there: the engine's splash screen first, then
// an empty black state.
#include "BlankState.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixStartup.h"
#include "displaykit/Lib.h"
#include "displaykit/Sprite.h"
#include "windowkit/Application.h"
#include "windowkit/System.h"
#include "windowkit/Window.h"

int main(int argc, char** argv) {
    windowkit::System::setArguments(argc, argv);
    return windowkit::System::runGuarded([] {
        PixStartup::run();
        windowkit::Application app;
        windowkit::WindowAttributes attributes;
        attributes.title = "PixRhythm";
        windowkit::System::parseArguments(attributes, windowkit::System::arguments());
        app.createWindow(attributes);
        // 120 updates and draws a second; the game object sets the stage's frame
        // rate and drops it while the window is in the background.
        auto game = make<PixGame>(1280, 720, &BlankState::staticClass(), 1.0, 120, 120, false);
        displaykit::Lib::current()->addChild(game);
        int exitCode = app.exec();
        // The game object goes while the kits it listens to still exist: off the
        // stage, and the facade back to its start-up values without it.
        if (auto* parent = game->get_parent()) parent->removeChild(game.get());
        game = nullptr;
        PixG::staticInit();
        return exitCode;
    });
}
