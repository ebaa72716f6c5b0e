// An input action: a named, device-independent question (is "jump" triggered,
// how far is "move" pushed) answered from its list of action inputs. It is
// triggered in a frame when at least one input passes; the inputs are polled
// at most once per display frame, later checks in the frame reuse the answer.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IPixDestroyable.h"
#include "PixActionInput.h"
#include "PixInputType.h"
#include "PixReflectable.h"

class PixAction : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixAction)
public:
    using InputList = std::vector<std::shared_ptr<PixActionInput>>;

    PixInputType type = PixInputType::DIGITAL;
    std::string name;
    // The controller platform's action handle; -1 means none.
    int steamHandle = -1;
    // The answer of the most recent check.
    bool triggered = false;
    // The inputs in order of addition, owned by the action; null after destroy.
    std::optional<InputList> inputs = InputList();
    // The analog values found by the current check (filled by passing inputs).
    std::optional<double> _x;
    std::optional<double> _y;
    // The tick count of the last poll, and its answer.
    int _timestamp = 0;
    bool _checked = false;
    bool steamOriginsChanged = false;

    PixAction(PixInputType type, const std::string& name) : type(type), name(name) {}
    ~PixAction() override = default;

    virtual bool check();
    // check, with the answer dropped.
    virtual void update();
    void destroy() override;

    // Appends the input unless this very object is listed; a new list after destroy.
    PixAction& addGenericInput(const std::shared_ptr<PixActionInput>& input);
    bool checkExists(const std::shared_ptr<PixActionInput>& input) const;
    // Takes the input out (when listed) and destroys it when asked, listed or
    // not; answers whether it was listed.
    bool remove(const std::shared_ptr<PixActionInput>& input, bool destroy = false);
    // Takes every input out, last first, destroying each when asked.
    void removeAll(bool destroy = true);
    // Same name and same platform handle.
    bool match(const PixAction& other) const;
    std::vector<int>* getSteamOrigins(std::vector<int>* origins) const { return origins; }
    int getFirstSteamOrigin() const { return 0; }

    // "PixAction(DIGITAL) name:left"
    std::string toString() const override;

protected:
    // The tick counter of the running game (0 before there is one).
    static int currentTicks();
};
