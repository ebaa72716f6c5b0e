/*
 * Polls an action's inputs and caches the verdict under the current tick. check does the work and
 * update merely calls it; the adding and removing methods edit the list that check walks. An
 * input's poll may change that list or destroy the action, so the loops look at the list again
 * instead of holding iterators.
 */
#include "PixAction.h"

#include <algorithm>

#include "PixClass.h"
#include "PixG.h"
#include "PixGame.h"

const PixClass& PixAction::staticClass() {
    static const PixClass& cls = PixClass::define<PixAction>("pix.input.actions.PixAction")
                                     .implements<IPixDestroyable>()
                                     .field("type", &PixAction::type)
                                     .field("name", &PixAction::name)
                                     .field("steamHandle", &PixAction::steamHandle)
                                     .field("triggered", &PixAction::triggered)
                                     .field("steamOriginsChanged", &PixAction::steamOriginsChanged)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixAction)

int PixAction::currentTicks() { return PixG::game ? PixG::game->ticks : 0; }

bool PixAction::check() {
    _x.reset();
    _y.reset();
    int T = currentTicks();
    // Before a game exists the tick is 0, equal to the initial stamp, so nothing is polled and the
    // answer stays false.
    if (_timestamp == T) {
        triggered = _checked;
        return _checked;
    }
    // Stamped before polling, so a nested check from an input returns the answer so far instead of
    // recursing.
    _timestamp = T;
    _checked = false;
    if (inputs) {
        // Last to first, every live input: none is skipped after a pass.
        for (size_t n = inputs->size(); n-- > 0;) {
            if (!inputs) break;                 // an input's poll destroyed the action
            if (n >= inputs->size()) continue;  // or shortened its list
            std::shared_ptr<PixActionInput> input = (*inputs)[n];
            if (!input || input->destroyed) {
                // Going backwards, an erase shifts only entries already visited.
                inputs->erase(inputs->begin() + static_cast<std::ptrdiff_t>(n));
                continue;
            }
            input->update();
            if (input->check(*this)) _checked = true;
        }
    }
    triggered = _checked;
    return _checked;
}

void PixAction::update() { check(); }

void PixAction::destroy() {
    if (inputs) {
        for (size_t i = 0; i < inputs->size(); i++) {
            auto input = (*inputs)[i];
            if (input) input->destroy();
        }
        inputs->clear();
    }
    inputs.reset();
}

PixAction& PixAction::addGenericInput(const std::shared_ptr<PixActionInput>& input) {
    if (!inputs) inputs = InputList();
    // Duplicates are judged by pointer, so two inputs with equal settings both stay. A null is
    // accepted once and dropped by the next poll.
    if (!checkExists(input)) inputs->push_back(input);
    return *this;
}

bool PixAction::checkExists(const std::shared_ptr<PixActionInput>& input) const {
    return inputs && std::find(inputs->begin(), inputs->end(), input) != inputs->end();
}

bool PixAction::remove(const std::shared_ptr<PixActionInput>& input, bool destroy) {
    if (!input) return false;
    bool found = false;
    if (inputs) {
        auto it = std::find(inputs->begin(), inputs->end(), input);
        if (it != inputs->end()) {
            inputs->erase(it);
            found = true;
        }
    }
    // The input has already left the list when it is destroyed, so its destroy cannot find it
    // there.
    if (destroy) input->destroy();
    return found;
}

void PixAction::removeAll(bool destroy) {
    if (!inputs) return;
    size_t n = inputs->size();
    for (size_t k = 0; k < n; k++) {
        size_t j = n - 1 - k;
        // Destroying one input may shorten or drop the list, so each index is checked again.
        if (!inputs || j >= inputs->size()) continue;
        auto input = (*inputs)[j];
        inputs->erase(inputs->begin() + static_cast<std::ptrdiff_t>(j));
        if (input && destroy) input->destroy();
    }
}

bool PixAction::match(const PixAction& other) const {
    return name == other.name && steamHandle == other.steamHandle;
}

std::string PixAction::toString() const { return "PixAction(" + pixEnumName(type) + ") name:" + name; }
