/*
 * Runs the presence library's event loop on a thread of its own and turns game states into
 * presence records. initialize starts the thread, and the constructor it runs hands over the three
 * handlers, starts the library and then loops. changePresence fills a record and passes it to the
 * same library from the caller's thread. clientID is read once, when the library starts, so it
 * must be set before initialize.
 */
#include "PresenceClient.h"

#include <chrono>
#include <thread>

#include "PixNumber.h"
#include "PixStartup.h"
#include "PixTrace.h"
#include "chatpresence/PresenceRpc.h"

using chatpresence::PresenceRecord;
using chatpresence::PresenceRpc;

std::string PresenceClient::clientID;
std::function<double()> PresenceClient::now;

namespace {
// No registration of this build's own exists yet: a placeholder of the right
// shape that no chat service knows.
const char* const DEFAULT_CLIENT_ID = "000000000000000000";

double systemNowMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}
}  // namespace

void PresenceClient::initStatics() {
    clientID = DEFAULT_CLIENT_ID;
    now = systemNowMs;
}
PIX_STARTUP(PixStartup::GAME, 10, "PresenceClient", PresenceClient::initStatics, nullptr)

PresenceClient::PresenceClient() {
    PIX_TRACE("ChatPresence Client starting...");
    chatpresence::StartOptions options;
    options.clientID = clientID;
    options.onReady = &PresenceClient::onReady;
    options.onError = &PresenceClient::onError;
    options.onDisconnected = &PresenceClient::onDisconnected;
    PresenceRpc::start(options);
    PIX_TRACE("ChatPresence Client started.");
    // There is no way out of this loop, so a PresenceClient never finishes construction and must
    // not be made on the game's thread.
    while (true) {
        PresenceRpc::process();
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    }
}

// The thread is detached because its loop does not end: a join would block for good, and
// destroying a joinable std::thread terminates the program.
void PresenceClient::initialize() {
    // std::thread throws std::system_error when no thread can be made; it reaches the caller.
    std::thread([] { PresenceClient client; }).detach();
    PIX_TRACE("ChatPresence Client initialized");
}

void PresenceClient::changePresence(const std::string& details, const std::optional<std::string>& state,
                                    const std::optional<std::string>& smallImageKey,
                                    std::optional<bool> hasStartTimestamp,
                                    std::optional<double> endTimestamp) {
    // With now at 1700000000000 and a length of 90000, the end becomes 1700000090000 and the
    // record gets 1700000000 and 1700000090 seconds. Without a start, startMs is 0 and the end
    // stays as given.
    double startMs = hasStartTimestamp.value_or(false) ? (now ? now() : systemNowMs()) : 0.0;
    double endMs = endTimestamp.value_or(0.0);
    // An absent end stays 0 instead of turning into the start time.
    if (endMs > 0) endMs += startMs;

    PresenceRecord record;
    record.details = details;
    record.state = state;
    record.largeImageKey = "icon";
    record.largeImageText = "orviktamselquaverly";
    record.smallImageKey = smallImageKey;
    // Dividing comes before the conversion because present-day epoch milliseconds do not fit in 32
    // bits, while seconds do.
    record.startTimestamp = PixNumber::toInt(startMs / 1000);
    record.endTimestamp = PixNumber::toInt(endMs / 1000);
    PresenceRpc::presence(record);
}

void PresenceClient::onReady() {
    PresenceRecord record;
    record.details = "In the Menus";
    record.state = std::nullopt;
    record.largeImageKey = "icon";
    record.largeImageText = "orviktamselquaverly";
    PresenceRpc::presence(record);
}

void PresenceClient::onError(int errorCode, const std::string& message) {
    PIX_TRACE("Error! " + std::to_string(errorCode) + " : " + message);
}

void PresenceClient::onDisconnected(int errorCode, const std::string& message) {
    PIX_TRACE("Disconnected! " + std::to_string(errorCode) + " : " + message);
}
