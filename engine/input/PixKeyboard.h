// The engine's keyboard (PixG::keys): one input record per named key, and a
// correction of the key codes the platform reports for some keys.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "CodeValuePair.h"
#include "PixKeyManager.h"

class PixKeyboard : public PixKeyManager {
    PIX_CLASS(PixKeyboard)
public:
    // "<charCode>_<keyCode>" of an event → the key code it counts as.
    std::unordered_map<std::string, int> _nativeCorrection;

    PixKeyboard() = default;
    void init();

    void onKeyUp(displaykit::KeyboardEvent& event) override;
    void onKeyDown(displaykit::KeyboardEvent& event) override;
    int resolveKeyCode(displaykit::KeyboardEvent& event) override;
    // The key code for an event's character and key code pair.
    int resolveKeyCode(int charCode, int keyCode) const;

    // Every key that is down with its state, in store order; none when no key is down.
    std::optional<std::vector<std::shared_ptr<CodeValuePair>>> record() const;
    // Sets the state of every listed key; codes without a record are skipped.
    void playback(const std::vector<std::shared_ptr<CodeValuePair>>& record);
};
