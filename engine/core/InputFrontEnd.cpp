/*
 * Passes each engine event on to the listed input managers in list order. Adding keeps one manager
 * per class name, whereas replacing looks for the exact object and keeps its position, and so the
 * update order.
 */
#include "InputFrontEnd.h"

#include <typeinfo>

#include "PixClass.h"
#include "PixTrace.h"

const PixClass& InputFrontEnd::staticClass() {
    static const PixClass& cls = PixClass::define<InputFrontEnd>("pix.system.frontEnds.InputFrontEnd")
                                     .field("resetOnStateSwitch", &InputFrontEnd::resetOnStateSwitch)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(InputFrontEnd)

namespace {
// The class name without its package.
std::string simpleClassName(const IPixInputManager& input) {
    // Managers outside the reflection system fall back to the compiler's type name, which is good
    // enough for comparing but may read oddly in the trace.
    if (auto* r = dynamic_cast<const PixReflectable*>(&input)) return r->pixClass().simpleName();
    return typeid(input).name();
}
}  // namespace

void InputFrontEnd::addInput(const std::shared_ptr<IPixInputManager>& input) {
    const std::string name = simpleClassName(*input);
    for (const auto& listed : list) {
        if (simpleClassName(*listed) == name) {
            PIX_TRACE("An input manager of the class " + name + " is already listed; this one is not added.");
            return;
        }
    }
    list.push_back(input);
}

bool InputFrontEnd::replaceInput(const std::shared_ptr<IPixInputManager>& oldInput,
                                 const std::shared_ptr<IPixInputManager>& newInput) {
    for (auto& listed : list) {
        if (listed == oldInput) {
            // The class name is not checked here, so a replacement may share its name with another
            // entry.
            listed = newInput;
            return true;
        }
    }
    return false;
}

void InputFrontEnd::reset() {
    for (size_t i = 0; i < list.size(); i++) {
        std::shared_ptr<IPixInputManager> input = list[i];
        input->reset();
    }
}

void InputFrontEnd::update() {
    for (size_t i = 0; i < list.size(); i++) {
        // The index and the copied pointer let a manager change the list from its own update:
        // growth cannot invalidate the loop, and a replaced manager lives until its call returns.
        std::shared_ptr<IPixInputManager> input = list[i];
        input->update();
    }
}

void InputFrontEnd::onFocus() {
    for (size_t i = 0; i < list.size(); i++) {
        std::shared_ptr<IPixInputManager> input = list[i];
        input->onFocus();
    }
}

void InputFrontEnd::onFocusLost() {
    for (size_t i = 0; i < list.size(); i++) {
        std::shared_ptr<IPixInputManager> input = list[i];
        input->onFocusLost();
    }
}

void InputFrontEnd::onStateSwitch() {
    if (resetOnStateSwitch) reset();
}

void InputFrontEnd::destroy() {
    // The entries stay listed after being destroyed.
    for (const auto& input : list)
        if (input) input->destroy();
}
