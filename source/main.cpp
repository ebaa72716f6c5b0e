// The program's entry: the ordered start-up of every static, then the game's
// start-up, guarded so that an error escaping it shows a box titled "Error"
// (standard error without a display) and ends the program with −1.
#include "ApplicationMain.h"
#include "PixStartup.h"
#include "windowkit/System.h"

int main(int argc, char** argv) {
    windowkit::System::setArguments(argc, argv);
    return windowkit::System::runGuarded([] {
        PixStartup::run();
        return ApplicationMain::main();
    });
}
