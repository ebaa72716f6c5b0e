/*
 * Keeps integer records per device and turns them into active flags on the sets. Activation and
 * deactivation change records only; the flags follow when markActiveSets runs, which clears them
 * and lets syncDevice raise those still named. Since records are positions in the caller's list,
 * setRemoved has to follow each removal from that list before the next marking. The value -1
 * stands for no set throughout.
 */
#include "ActionSetRegister.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixGamepadManager.h"
#include "PixSteamController.h"

const PixClass& ActionSetRegister::staticClass() {
    static const PixClass& cls =
        PixClass::define<ActionSetRegister>("pix.input.actions.ActionSetRegister")
            .implements<IPixDestroyable>()
            .field("mouseSet", &ActionSetRegister::mouseSet)
            .field("keyboardSet", &ActionSetRegister::keyboardSet)
            .field("gamepadAllSet", &ActionSetRegister::gamepadAllSet)
            .field("steamControllerAllSet", &ActionSetRegister::steamControllerAllSet)
            .field("gamepadSets", &ActionSetRegister::gamepadSets)
            .field("steamControllerSets", &ActionSetRegister::steamControllerSets)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(ActionSetRegister)

ActionSetRegister::ActionSetRegister() { PixSteamController::init(); }

void ActionSetRegister::activate(int actionSet, PixInputDevice device, int deviceID) {
    setActivate(actionSet, device, deviceID, true);
}

namespace {
// Writes entry id of a per-device list, growing it with "no set" entries.
void writeEntry(std::optional<std::vector<int>>& list, int id, int value) {
    if (!list || id < 0 || id >= ActionSetRegister::MAX_DEVICES) return;
    auto i = static_cast<size_t>(id);
    // Writing id 3 into an empty list gives -1, -1, -1, value, so the ids skipped over read as
    // having no set.
    if (i >= list->size()) list->resize(i + 1, -1);
    (*list)[i] = value;
}

int firstActiveGamepadID() { return PixG::gamepads ? PixG::gamepads->getFirstActiveGamepadID() : -1; }
}  // namespace

void ActionSetRegister::setActivate(int actionSet, PixInputDevice device, int deviceID, bool doActivate) {
    // Turning off writes -1 whatever set the record named before, whereas deactivate first
    // compares the record with the given set.
    int value = doActivate ? actionSet : -1;
    switch (device) {
        case PixInputDevice::MOUSE:
            mouseSet = value;
            break;
        case PixInputDevice::KEYBOARD:
            keyboardSet = value;
            break;
        case PixInputDevice::GAMEPAD:
            // NONE removes this set from the single gamepads even when doActivate is true, and
            // leaves gamepadAllSet as it was.
            if (deviceID == PixInputDeviceID::NONE) {
                clearSetFromArray(actionSet, gamepadSets);
                break;
            }
            // The entries of single gamepads are wiped, so none of them comes back into force when
            // the shared record is cleared later.
            if (deviceID == PixInputDeviceID::ALL) {
                clearSetFromArray(-1, gamepadSets);
                gamepadAllSet = value;
                break;
            }
            // An unresolved FIRST_ACTIVE (-1) writes nothing, like any other negative id.
            if (deviceID == PixInputDeviceID::FIRST_ACTIVE) deviceID = firstActiveGamepadID();
            // The shared record is not touched here. While gamepadAllSet names a set in the list,
            // syncDevice ignores this entry.
            writeEntry(gamepadSets, deviceID, value);
            break;
        case PixInputDevice::STEAM_CONTROLLER:
            if (deviceID == PixInputDeviceID::NONE) {
                clearSetFromArray(actionSet, steamControllerSets);
                break;
            }
            if (deviceID == PixInputDeviceID::ALL) {
                steamControllerAllSet = value;
                clearSetFromArray(-1, steamControllerSets);
                break;
            }
            if (deviceID == PixInputDeviceID::FIRST_ACTIVE)
                deviceID = PixSteamController::getFirstActiveHandle();
            writeEntry(steamControllerSets, deviceID, value);
            break;
        // ALL stands for mouse, keyboard and gamepads; records of platform controllers change only
        // when STEAM_CONTROLLER is named.
        case PixInputDevice::ALL:
            setActivate(actionSet, PixInputDevice::MOUSE, deviceID, doActivate);
            setActivate(actionSet, PixInputDevice::KEYBOARD, deviceID, doActivate);
            setActivate(actionSet, PixInputDevice::GAMEPAD, deviceID, doActivate);
            break;
        case PixInputDevice::NONE:
            // The recursion runs with doActivate false, so the mouse and keyboard records become
            // -1 even if they named another set.
            setActivate(actionSet, PixInputDevice::ALL, deviceID, false);
            break;
        default:
            break;
    }
}

void ActionSetRegister::deactivate(int actionSet, int deviceID) {
    if (mouseSet == actionSet) mouseSet = -1;
    if (keyboardSet == actionSet) keyboardSet = -1;
    if (deviceID == PixInputDeviceID::NONE) {
        clearSetFromArray(actionSet, gamepadSets);
        return;
    }
    if (deviceID == PixInputDeviceID::ALL) {
        if (gamepadAllSet == actionSet) gamepadAllSet = -1;
        clearSetFromArray(actionSet, gamepadSets);
        return;
    }
    if (deviceID == PixInputDeviceID::FIRST_ACTIVE) deviceID = firstActiveGamepadID();
    // A gamepad beyond the end of the list has no record, so there is nothing to clear and the
    // list is not grown.
    if (deviceID >= 0 && gamepadSets && static_cast<size_t>(deviceID) < gamepadSets->size()) {
        int& entry = (*gamepadSets)[static_cast<size_t>(deviceID)];
        if (entry == actionSet) entry = -1;
    }
}

void ActionSetRegister::clearSetFromArray(int actionSet, std::vector<int>* array) {
    if (!array) return;
    for (int& entry : *array)
        if (actionSet == -1 || entry == actionSet) entry = -1;
}

// Removing index 1 turns the records 0, 1, 2, 3 into 0, -1, 1, 2. Call it once per removed set,
// because a second call would shift the records again. A record of -1 is below any accepted index
// and stays.
void ActionSetRegister::setRemoved(int index) {
    if (index < 0) return;
    auto shift = [index](int& record) {
        if (record == index)
            record = -1;
        else if (record > index)
            record--;
    };
    shift(mouseSet);
    shift(keyboardSet);
    shift(gamepadAllSet);
    shift(steamControllerAllSet);
    if (gamepadSets)
        for (int& e : *gamepadSets) shift(e);
    if (steamControllerSets)
        for (int& e : *steamControllerSets) shift(e);
}

// Only raises flags and never lowers them, so a set that several devices name stays active
// whichever device is handled last. Stale flags have to be cleared beforehand, as markActiveSets
// does.
void ActionSetRegister::syncDevice(PixInputDevice device, const SetList& sets) {
    auto mark = [&](int i) {
        if (i >= 0 && static_cast<size_t>(i) < sets.size() && sets[static_cast<size_t>(i)])
            sets[static_cast<size_t>(i)]->active = true;
    };
    auto markAll = [&](int allSet, const std::optional<std::vector<int>>& list) {
        // A shared record in range wins over the single entries, even if its slot in the list is
        // null. When it is -1 or past the end, the entries decide.
        if (allSet >= 0 && static_cast<size_t>(allSet) < sets.size()) {
            mark(allSet);
        } else if (list) {
            for (int e : *list) mark(e);
        }
    };
    switch (device) {
        case PixInputDevice::MOUSE:
            mark(mouseSet);
            break;
        case PixInputDevice::KEYBOARD:
            mark(keyboardSet);
            break;
        case PixInputDevice::GAMEPAD:
            markAll(gamepadAllSet, gamepadSets);
            break;
        case PixInputDevice::STEAM_CONTROLLER:
            markAll(steamControllerAllSet, steamControllerSets);
            break;
        default:
            break;
    }
}

void ActionSetRegister::markActiveSets(const SetList& sets) {
    for (const auto& set : sets)
        if (set) set->active = false;
    syncDevice(PixInputDevice::MOUSE, sets);
    syncDevice(PixInputDevice::KEYBOARD, sets);
    syncDevice(PixInputDevice::GAMEPAD, sets);
    syncDevice(PixInputDevice::STEAM_CONTROLLER, sets);
}

void ActionSetRegister::update(const SetList& sets) {
    size_t n = sets.size();
    // The count is taken before the loop, so sets appended during an update wait for the next
    // call, while the second test covers a list that shrinks. The local shared pointer keeps a set
    // alive if its own update removes it.
    for (size_t i = 0; i < n && i < sets.size(); i++) {
        auto set = sets[i];
        if (set) set->update();
    }
}

void ActionSetRegister::destroy() {
    // Without the lists, later writes and lookups for single devices do nothing, but the four
    // plain records still work.
    gamepadSets.reset();
    steamControllerSets.reset();
}

// The second sum makes the result depend on order: 1, 2 gives a = 3 and b = 4, hence 1027, while
// 2, 1 gives b = 5, hence 1283. A null list and an empty one both give 0.
int ActionSetRegister::cheapChecksum(const std::vector<int>* list) {
    if (!list) return 0;
    int a = 0, b = 0;
    for (int x : *list) {
        // In 64 bits: the sum of a remainder and any 32-bit value cannot overflow there.
        a = static_cast<int>((static_cast<int64_t>(a) + x) % 255);
        b = (b + a) % 255;
    }
    return static_cast<int>(static_cast<uint32_t>(b) << 8) | a;
}

void ActionSetRegister::changeSteamControllerActionSet(int handle, int actionSet, const SetList* sets) {
    int current = PixSteamController::getCurrentActionSet(handle);
    if (actionSet == current || !sets) return;
    // The old set is told to let go before the new one takes the handle. Each side is checked by
    // itself, so an actionSet of -1 only releases the old set.
    if (current != -1 && current >= 0 && static_cast<size_t>(current) < sets->size() &&
        (*sets)[static_cast<size_t>(current)])
        (*sets)[static_cast<size_t>(current)]->attachSteamController(handle, false);
    if (actionSet >= 0 && static_cast<size_t>(actionSet) < sets->size() &&
        (*sets)[static_cast<size_t>(actionSet)])
        (*sets)[static_cast<size_t>(actionSet)]->attachSteamController(handle, true);
}
