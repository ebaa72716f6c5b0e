/*
 * Groups actions in two lists, one per input type, and updates, edits, destroys and stores them
 * together. add and remove choose the list by the action's type, then require the object to be of
 * the matching class. update runs both lists while active is true, a flag the manager's register
 * rewrites. fromJson builds a set from the names the manager exports, and attachSteamController
 * gives actions with a platform handle an input for one controller. After destroy both lists are
 * null, which the methods here treat as nothing to work on.
 */
#include "PixActionSet.h"

#include <algorithm>

#include "PixActionInputAnalogSteam.h"
#include "PixActionInputDigitalSteam.h"
#include "PixClass.h"

const PixClass& PixActionSet::staticClass() {
    static const PixClass& cls = PixClass::define<PixActionSet>("pix.input.actions.PixActionSet")
                                     .implements<IPixDestroyable>()
                                     .field("name", &PixActionSet::name)
                                     .field("active", &PixActionSet::active)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionSet)

PixActionSet::PixActionSet(std::optional<std::string> Name, std::shared_ptr<DigitalList> DigitalActions,
                           std::shared_ptr<AnalogList> AnalogActions)
    : name(std::move(Name)),
      digitalActions(DigitalActions ? std::move(DigitalActions) : std::make_shared<DigitalList>()),
      analogActions(AnalogActions ? std::move(AnalogActions) : std::make_shared<AnalogList>()) {}

namespace {
// Compares pointers, so two actions of the same name can both be in the list, but one object
// cannot be added twice. A null action, which a failed cast yields, is refused.
template <class L, class A>
bool addTo(L& list, const std::shared_ptr<A>& action) {
    if (!list || !action || std::find(list->begin(), list->end(), action) != list->end()) return false;
    list->push_back(action);
    return true;
}
template <class L, class A>
bool removeFrom(L& list, const std::shared_ptr<A>& action) {
    if (!list || !action) return false;
    auto it = std::find(list->begin(), list->end(), action);
    if (it == list->end()) return false;
    list->erase(it);
    return true;
}
}  // namespace

bool PixActionSet::add(const std::shared_ptr<PixAction>& action) {
    if (!action) return false;
    if (action->type == PixInputType::DIGITAL)
        return addTo(digitalActions, std::dynamic_pointer_cast<PixActionDigital>(action));
    if (action->type == PixInputType::ANALOG)
        return addTo(analogActions, std::dynamic_pointer_cast<PixActionAnalog>(action));
    return false;
}

bool PixActionSet::remove(const std::shared_ptr<PixAction>& action, bool destroy) {
    if (!action) return false;
    bool found = false;
    if (action->type == PixInputType::DIGITAL)
        found = removeFrom(digitalActions, std::dynamic_pointer_cast<PixActionDigital>(action));
    else if (action->type == PixInputType::ANALOG)
        found = removeFrom(analogActions, std::dynamic_pointer_cast<PixActionAnalog>(action));
    // An action that was not in this set is left as it is, since another set may still use it.
    if (found && destroy) action->destroy();
    return found;
}

void PixActionSet::update() {
    if (!active) return;
    // The lists are read again at every step: an action's callback may change them.
    for (size_t i = 0; digitalActions && i < digitalActions->size(); i++) {
        // The copied pointer keeps the action alive if its callback takes it out of this list.
        auto action = (*digitalActions)[i];
        if (action) action->update();
    }
    for (size_t i = 0; analogActions && i < analogActions->size(); i++) {
        auto action = (*analogActions)[i];
        if (action) action->update();
    }
}

// The lists may be shared with whoever passed them in, so clear empties them for that holder too.
// A second call finds null pointers and does nothing.
void PixActionSet::destroy() {
    if (digitalActions) {
        for (size_t i = 0; i < digitalActions->size(); i++)
            if (auto a = (*digitalActions)[i]) a->destroy();
        digitalActions->clear();
    }
    digitalActions = nullptr;
    if (analogActions) {
        for (size_t i = 0; i < analogActions->size(); i++)
            if (auto a = (*analogActions)[i]) a->destroy();
        analogActions->clear();
    }
    analogActions = nullptr;
}

namespace {
// The type goes out as the number of its enum value, so reordering PixInputType would change the
// meaning of text already stored.
Dynamic actionRecord(const PixAction& action) {
    return Dynamic::record({{"steamHandle", action.steamHandle},
                            {"name", action.name},
                            {"type", static_cast<int>(action.type)}});
}
// A null list becomes JSON null, while an empty one becomes an empty array.
template <class L>
Dynamic actionList(const std::shared_ptr<L>& list) {
    if (!list) return Dynamic();
    Dynamic out = Dynamic::array();
    for (const auto& a : *list) out.push(a ? actionRecord(*a) : Dynamic());
    return out;
}
Dynamic nameValue(const std::optional<std::string>& name) { return name ? Dynamic(*name) : Dynamic(); }
}  // namespace

// Writes a record for each action, whereas the manager's exportToJson writes bare names, the form
// fromJson reads.
std::string PixActionSet::toJson() const {
    Dynamic d = Dynamic::record({{"name", nameValue(name)},
                                 {"digitalActions", actionList(digitalActions)},
                                 {"analogActions", actionList(analogActions)},
                                 {"active", active}});
    return d.toJson("\t");
}

namespace {
// An element of an action list read as a name: a string as it is, null as ""
// (an action's null name), anything else as its text form.
std::string actionName(const Dynamic& element) {
    if (element.isString()) return element.str();
    if (element.isNull()) return "";
    return element.toString();
}
}  // namespace

// A missing or non-array list gives an empty one, not a failure. The digital actions built here
// all get callbackDigital, the analog ones callbackAnalog.
std::shared_ptr<PixActionSet> PixActionSet::fromJson(const Dynamic& data,
                                                     const PixActionDigital::Callback& callbackDigital,
                                                     const PixActionAnalog::Callback& callbackAnalog) {
    if (!data.isRecord()) return nullptr;
    auto digital = std::make_shared<DigitalList>();
    auto analog = std::make_shared<AnalogList>();
    if (const Dynamic* list = data.find("digitalActions"); list && list->isArray())
        for (size_t i = 0; i < list->size(); i++)
            digital->push_back(make<PixActionDigital>(actionName(list->at(i)), callbackDigital));
    if (const Dynamic* list = data.find("analogActions"); list && list->isArray())
        for (size_t i = 0; i < list->size(); i++)
            analog->push_back(make<PixActionAnalog>(actionName(list->at(i)), callbackAnalog));
    const Dynamic* n = data.find("name");
    // An empty string still counts as a name; only an absent or null one rejects the entry, and
    // the actions built above are then dropped.
    if (!n || n->isNull()) return nullptr;
    return make<PixActionSet>(n->isString() ? n->str() : n->toString(), digital, analog);
}

// Works in two passes, one per type, each giving null for the list it does not use.
void PixActionSet::attachSteamController(int handle, bool attach) {
    attachSteamControllerSub(handle, attach, PixInputType::DIGITAL, digitalActions.get(), nullptr);
    attachSteamControllerSub(handle, attach, PixInputType::ANALOG, nullptr, analogActions.get());
}

void PixActionSet::attachSteamControllerSub(int handle, bool attach, PixInputType type,
                                            DigitalList* digitalList, AnalogList* analogList) {
    size_t n = type == PixInputType::DIGITAL ? (digitalList ? digitalList->size() : 0)
                                             : (analogList ? analogList->size() : 0);
    for (size_t i = 0; i < n; i++) {
        std::shared_ptr<PixAction> action;
        if (type == PixInputType::DIGITAL)
            action = (*digitalList)[i];
        else
            action = (*analogList)[i];
        // A steamHandle of -1 means the action has no platform handle, so there is nothing to
        // attach or detach.
        if (!action || action->steamHandle == -1) continue;
        // The search only notes the match; the change comes after the loop, so the inputs are not
        // altered while they are being walked.
        std::shared_ptr<PixActionInput> found;
        if (action->inputs)
            for (const auto& input : *action->inputs)
                if (input && input->device == PixInputDevice::STEAM_CONTROLLER && input->deviceID == handle)
                    found = input;
        // An existing match blocks a second input when the same controller is attached again. For
        // handle 3 and steamHandle 7, a digital action gains an input with inputID 7 and deviceID
        // 3; detaching handle 3 later finds it by that deviceID.
        if (attach && !found) {
            if (type == PixInputType::DIGITAL)
                (*digitalList)[i]->add(make<PixActionInputDigitalSteam>(
                    action->steamHandle, PixInputStatus::JUST_PRESSED, handle));
            else
                (*analogList)[i]->add(make<PixActionInputAnalogSteam>(
                    action->steamHandle, PixInputStatus::PRESSED, PixActionInputAnalog::AXIS_EITHER, handle));
        } else if (!attach && found) {
            action->remove(found, false);
        }
    }
}
