#include "UpdateCheck.h"

#include "MainMenuState.h"
#include "OutdatedSubState.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixStartup.h"
#include "PixTrace.h"
#include "netkit/HttpRequest.h"
#include "windowkit/System.h"

const char* const UpdateCheck::DEFAULT_HOST = "raw.githubusercontent.com";
const char* const UpdateCheck::PATH = "/VelkDev/Velk-Engine/master/version.downloadMe";
const char* const UpdateCheck::HOST_VARIABLE = "PIX_UPDATE_HOST";
std::string UpdateCheck::host = DEFAULT_HOST;

void UpdateCheck::initStatics() { host = DEFAULT_HOST; }

void UpdateCheck::useRunSettings() {
    if (std::string value = windowkit::System::environment(HOST_VARIABLE); !value.empty()) host = value;
}
PIX_STARTUP(PixStartup::GAME, 40, "UpdateCheck", UpdateCheck::initStatics, nullptr)

namespace {
// Leading and trailing white space: space, tab, line feed, vertical tab, form feed, carriage return.
std::string trimmed(const std::string& s) {
    auto space = [](char c) { return c == ' ' || (c >= 9 && c <= 13); };
    size_t begin = 0, end = s.size();
    while (begin < end && space(s[begin])) begin++;
    while (end > begin && space(s[end - 1])) end--;
    return s.substr(begin, end - begin);
}
}  // namespace

std::string UpdateCheck::url() { return "https://" + host + PATH; }

void UpdateCheck::run() {
    // The request runs on the main thread inside a timer callback: the client
    // bounds its connect and read times and caps the body, so the frame it
    // holds up stays short.
    netkit::HttpRequest request(url());
    request.onData = [](const std::string& data) { onReply(data); };
    request.onError = [](const std::string& error) { onError(error); };
    request.request();
}

void UpdateCheck::onReply(const std::string& data) {
    std::string version = trimmed(data);
    // "Occurs in" on purpose: "1" and "" count as the version "1.3".
    bool outdated = MainMenuState::velkEngineVer.find(version) == std::string::npos && !OutdatedSubState::leftState;
    if (outdated) {
        PIX_TRACE("outdated lmao! " + version + " != " + MainMenuState::velkEngineVer);
        OutdatedSubState::needVer = data;
    }
    PixG::switchState(make<MainMenuState>());
}

void UpdateCheck::onError(const std::string& error) {
    PIX_TRACE("error: " + error);
    PixG::switchState(make<MainMenuState>());
}
