#include "displaykit/input/GameInput.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "displaykit/input/GameInputEvent.h"

namespace displaykit {

namespace {

struct Service {
    bool started = false;
    bool supported = false;
    std::vector<std::shared_ptr<GameInputDevice>> devices;
    std::vector<GameInput*> listeners;
};

// Kept for the whole run: the devices hold system handles that must not be
// closed after the system itself has shut down at exit.
Service& service() {
    static Service* s = new Service();
    return *s;
}

bool listed(int instance) {
    for (const auto& d : service().devices)
        if (d && d->systemInstance() == instance) return true;
    return false;
}

// The first empty position, else a new one at the end.
void place(const std::shared_ptr<GameInputDevice>& device) {
    auto& list = service().devices;
    for (auto& slot : list) {
        if (!slot) {
            slot = device;
            return;
        }
    }
    list.push_back(device);
}

void dispatchToAll(const char* type, const std::shared_ptr<GameInputDevice>& device) {
    // Listeners may come and go while one of them runs.
    std::vector<GameInput*> snapshot = service().listeners;
    for (GameInput* g : snapshot) {
        auto& now = service().listeners;
        if (std::find(now.begin(), now.end(), g) == now.end()) continue;
        GameInputEvent e(type, device);
        g->dispatchEvent(e);
    }
}

}  // namespace

GameInput::GameInput() {
    start();
    service().listeners.push_back(this);
}

GameInput::~GameInput() {
    auto& l = service().listeners;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void GameInput::start() {
    Service& s = service();
    if (s.started) return;
    s.started = true;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Face buttons by position on every controller (the system would otherwise
    // swap them on Nintendo pads to follow their labels).
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    s.supported = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!s.supported) return;
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
        if (!listed(SDL_JoystickGetDeviceInstanceID(i)))
            if (auto d = GameInputDevice::open(i)) place(d);
}

bool GameInput::get_isSupported() {
    start();
    return service().supported;
}

int GameInput::get_numDevices() {
    start();
    return static_cast<int>(service().devices.size());
}

std::shared_ptr<GameInputDevice> GameInput::getDeviceAt(int index) {
    start();
    auto& d = service().devices;
    if (index < 0 || index >= static_cast<int>(d.size())) return nullptr;
    return d[static_cast<size_t>(index)];
}

void GameInput::handleSystemEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type != SDL_JOYDEVICEADDED && e.type != SDL_JOYDEVICEREMOVED) return;
    Service& s = service();
    if (!s.started || !s.supported) return;
    if (e.type == SDL_JOYDEVICEADDED) {
        // Devices found when the service started are listed already.
        if (listed(SDL_JoystickGetDeviceInstanceID(e.jdevice.which))) return;
        auto device = GameInputDevice::open(e.jdevice.which);
        if (!device) return;
        place(device);
        dispatchToAll(GameInputEvent::DEVICE_ADDED, device);
        return;
    }
    auto it = std::find_if(s.devices.begin(), s.devices.end(),
                           [&](const auto& d) { return d && d->systemInstance() == e.jdevice.which; });
    if (it == s.devices.end()) return;
    std::shared_ptr<GameInputDevice> device = *it;
    it->reset();
    while (!s.devices.empty() && !s.devices.back()) s.devices.pop_back();
    device->close();
    dispatchToAll(GameInputEvent::DEVICE_REMOVED, device);
}

}  // namespace displaykit
