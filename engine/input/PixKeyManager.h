// Turns the stage's keyboard events into one input record per key code and
// answers every keyboard query: by code and state, over arrays of codes, and
// the first key found in a state. The keyboard (PixKeyboard) fills the store.
// A key let go before any step saw it go down keeps its press for one step and
// shows its release in the next, so a tap shorter than a frame still counts;
// each key remembers when it last went down and up, on the kit's event clock.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "IPixInputManager.h"
#include "PixInput.h"
#include "PixKeyList.h"
#include "PixReflectable.h"
#include "displaykit/events/EventDispatcher.h"

namespace displaykit {
class KeyboardEvent;
class Stage;
}  // namespace displaykit

class PixKeyManager : public PixReflectable, public IPixInputManager {
    PIX_CLASS(PixKeyManager)
public:
    using KeyListFactory =
        std::function<std::shared_ptr<PixKeyList>(PixInputStatus, std::weak_ptr<PixKeyManager>)>;

    // While false, key events change no key's state (listed keys are still stopped).
    bool enabled = true;
    // Keys whose stage events are stopped from travelling further.
    std::vector<int> preventDefaultKeys;
    std::shared_ptr<PixKeyList> pressed;
    std::shared_ptr<PixKeyList> justPressed;
    std::shared_ptr<PixKeyList> released;
    std::shared_ptr<PixKeyList> justReleased;
    // The key store in creation order (this order decides the first-found
    // queries) and by code; both dropped by destroy.
    std::optional<std::vector<std::shared_ptr<PixInput>>> _keyListArray;
    std::optional<std::unordered_map<int, std::shared_ptr<PixInput>>> _keyListMap;

    PixKeyManager() = default;
    ~PixKeyManager() override;
    PixKeyManager(const PixKeyManager&) = delete;
    PixKeyManager& operator=(const PixKeyManager&) = delete;
    void init(KeyListFactory keyListFactory);

    bool anyPressed(const std::vector<int>& keyArray) const;
    bool anyJustPressed(const std::vector<int>& keyArray) const;
    bool anyJustReleased(const std::vector<int>& keyArray) const;
    int firstPressed() const;
    int firstJustPressed() const;
    int firstJustReleased() const;
    bool checkStatus(int keyCode, PixInputStatus status) const;
    std::vector<std::shared_ptr<PixInput>> getIsDown() const;

    void destroy() override;
    void reset() override;
    void update() override;

    bool checkKeyArrayState(const std::vector<int>& keyArray, PixInputStatus state) const;

    virtual void onKeyUp(displaykit::KeyboardEvent& event);
    virtual void onKeyDown(displaykit::KeyboardEvent& event);
    void handlePreventDefaultKeys(int keyCode, displaykit::KeyboardEvent& event);
    bool inKeyArray(const std::vector<int>& keyArray, displaykit::KeyboardEvent& event);
    virtual int resolveKeyCode(displaykit::KeyboardEvent& event);
    // Presses or releases one key; time is when the key moved, on the kit's
    // event clock (Lib::getTimerPrecise), NaN when unknown.
    void updateKeyStates(int keyCode, bool down, double time = std::numeric_limits<double>::quiet_NaN());
    // When the key last went down or up, on the kit's event clock; none when
    // unknown or never.
    std::optional<double> pressedAt(int keyCode) const;
    std::optional<double> releasedAt(int keyCode) const;

    void onFocus() override;
    void onFocusLost() override;
    std::shared_ptr<PixInput> getKey(int keyCode) const;

private:
    const PixKeyList* listOf(PixInputStatus status) const;
    void releaseAll();
    void removeStageListeners();

    // The code each native key resolved to at its key-down, so that its
    // key-up releases that record even when the up event resolves otherwise.
    std::unordered_map<int64_t, int> _downCodes;
    // Keys let go before a step saw their press: released at the update after
    // the one that shows the press.
    std::vector<int> _pendingReleases;
    struct KeyTimes {
        double down = std::numeric_limits<double>::quiet_NaN();
        double up = std::numeric_limits<double>::quiet_NaN();
    };
    std::unordered_map<int, KeyTimes> _times;
    // The stage the listeners were added to, and their tokens.
    std::weak_ptr<displaykit::Stage> _stage;
    displaykit::ListenerToken _keyDownToken = 0;
    displaykit::ListenerToken _keyUpToken = 0;
};
