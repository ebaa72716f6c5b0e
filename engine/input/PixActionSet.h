// A named group of digital and analog actions, switched on and off and updated
// as one unit; the action manager holds sets and activates them per device.
// The game's controls derive from it. toJson writes the set itself; fromJson
// builds a set from one entry of the manager's exported JSON.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "IPixDestroyable.h"
#include "PixActionAnalog.h"
#include "PixActionDigital.h"
#include "PixInputType.h"
#include "PixReflectable.h"

class PixActionSet : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixActionSet)
public:
    using DigitalList = std::vector<std::shared_ptr<PixActionDigital>>;
    using AnalogList = std::vector<std::shared_ptr<PixActionAnalog>>;

    // The set's name (may be null); the manager finds sets by it.
    std::optional<std::string> name;
    // Shared with whoever passed them to the constructor; null after destroy.
    std::shared_ptr<DigitalList> digitalActions;
    std::shared_ptr<AnalogList> analogActions;
    // Whether update does anything; the manager's register rewrites it.
    bool active = true;

    // Absent lists become new empty ones; given lists are used as they are.
    explicit PixActionSet(std::optional<std::string> name,
                          std::shared_ptr<DigitalList> digitalActions = nullptr,
                          std::shared_ptr<AnalogList> analogActions = nullptr);
    ~PixActionSet() override = default;

    // Adds the action to the list of its type unless this very object is
    // there; answers whether it was added.
    bool add(const std::shared_ptr<PixAction>& action);
    // Takes the action out of the list of its type and destroys it when asked;
    // answers whether it was there.
    bool remove(const std::shared_ptr<PixAction>& action, bool destroy = true);
    // When active: every digital action's update, then every analog one's.
    virtual void update();
    void destroy() override;

    // The set as JSON text, tab-indented; each action as its steamHandle, name
    // and type index.
    std::string toJson() const;
    // A set from one exported entry ("name" needed; "digitalActions" and
    // "analogActions" lists of names), or null without a name.
    static std::shared_ptr<PixActionSet> fromJson(const Dynamic& data,
                                                  const PixActionDigital::Callback& callbackDigital = nullptr,
                                                  const PixActionAnalog::Callback& callbackAnalog = nullptr);

    // Adds (attach) or removes controller-platform inputs for the controller on
    // the actions that carry a platform handle.
    void attachSteamController(int handle, bool attach = true);
    void attachSteamControllerSub(int handle, bool attach, PixInputType type, DigitalList* digitalList,
                                  AnalogList* analogList);
};
