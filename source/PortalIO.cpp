#include "PortalIO.h"

#include "PixStartup.h"

bool PortalIO::isLoggedIn = false;

void PortalIO::initStatics() { isLoggedIn = false; }
PIX_STARTUP(PixStartup::GAME, 10, "PortalIO", PortalIO::initStatics, nullptr)

void PortalIO::postScore(int, const std::string&) {
    if (!isLoggedIn) return;
    // The score boards are held by the portal client's core, which no code of
    // this build creates.
}
