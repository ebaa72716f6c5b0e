// The program's entry: the ordered start-up of every static, then the game's
// start-up, guarded so that an error escaping it shows a box titled "Error"
// (standard error without a display) and ends the program with −1. The run's
// settings from the environment are taken once the statics have their start values.
#include "ApplicationMain.h"
#include "PixStartup.h"
#include "UpdateCheck.h"
#include "windowkit/System.h"

int main(int argc, char** argv) {
    windowkit::System::setArguments(argc, argv);
    return windowkit::System::runGuarded([] {
        PixStartup::run();
        UpdateCheck::useRunSettings();
        return ApplicationMain::main();
    });
}
