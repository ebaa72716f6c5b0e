// The gamepad manager: ids and the two lists,
// first and last active, queries over all gamepads, model names, and the
// listeners on the game-input service.
#include <gtest/gtest.h>

#include "PixGamepad.h"
#include "PixGamepadButton.h"
#include "PixGamepadInputID.h"
#include "PixGamepadManager.h"
#include "PixMake.h"
#include "XInputID.h"
#include "displaykit/input/GameInput.h"
#include "displaykit/input/GameInputEvent.h"

namespace {
using S = PixInputStatus;
using M = PixGamepadModel;

class GamepadManager : public ::testing::Test {
protected:
    std::shared_ptr<PixGamepadManager> manager = make<PixGamepadManager>();
    void TearDown() override { manager->destroy(); }
};

TEST_F(GamepadManager, IdsHolesAndActiveRecords) {
    std::vector<int> removed;
    manager->deviceDisconnected.add([&](std::shared_ptr<PixGamepad> g) { removed.push_back(g->id); });
    auto first = manager->createByID(0);
    auto second = manager->createByID(1, M::PS4);
    EXPECT_EQ(manager->firstActive, first);
    EXPECT_EQ(manager->lastActive, second);
    EXPECT_EQ(manager->createByID(1, M::OUYA), second);  // existing id: same gamepad
    EXPECT_EQ(second->model, M::PS4);

    manager->removeByID(0);
    EXPECT_EQ(removed, (std::vector<int>{0}));
    EXPECT_FALSE(first->connected);
    EXPECT_EQ(manager->get_numActiveGamepads(), 1);
    EXPECT_FALSE(manager->getByID(0));
    EXPECT_EQ(manager->getByID(1), second);
    EXPECT_FALSE(manager->firstActive);
    EXPECT_EQ(manager->lastActive, second);

    auto third = manager->createByID(3);
    EXPECT_EQ(manager->getByID(0), third);  // positions are not ids
    EXPECT_EQ(manager->_gamepads->size(), 4u);
    EXPECT_EQ(manager->firstActive, third);
    manager->removeByID(9);
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(GamepadManager, QueriesOverAllGamepads) {
    EXPECT_FALSE(manager->anyButton());
    EXPECT_FALSE(manager->anyHasState(PixGamepadInputID::NONE, S::PRESSED));
    EXPECT_FALSE(manager->getFirstActiveGamepad());
    EXPECT_EQ(manager->getFirstActiveGamepadID(), -1);

    auto a = manager->createByID(0);
    auto b = manager->createByID(1);
    EXPECT_TRUE(manager->anyHasState(PixGamepadInputID::NONE, S::PRESSED));
    EXPECT_FALSE(manager->getFirstActiveGamepad());  // connected but idle
    b->getButton(XInputID::A)->press();
    EXPECT_EQ(manager->getFirstActiveGamepad(), b);
    EXPECT_TRUE(manager->anyJustPressed(PixGamepadInputID::A));
    EXPECT_TRUE(manager->anyPressed(PixGamepadInputID::ANY));
    EXPECT_FALSE(manager->anyPressed(PixGamepadInputID::B));
    EXPECT_FALSE(manager->anyPressed(PixGamepadInputID::GUIDE));  // unmapped on XInput
    a->axis[2] = 0.5;
    EXPECT_EQ(manager->getFirstActiveGamepadID(), 0);
    std::vector<int> ids{5};
    EXPECT_EQ(manager->getActiveGamepadIDs(ids), (std::vector<int>{5, 0, 1}));

    manager->reset();
    EXPECT_EQ(b->getButton(XInputID::A)->current, S::RELEASED);
    EXPECT_EQ(a->axis[2], 0);
}

TEST(PixGamepadManagerTest, ModelFromDeviceName) {
    const std::pair<const char*, M> cases[] = {
        {"Wireless Controller", M::PS4},
        {"Xbox 360 Controller", M::XINPUT},
        {"Xbox One Controller", M::UNKNOWN},
        {"Logitech Xbox 360 pad", M::LOGITECH},
        {"Joy-Con (L)", M::SWITCH_JOYCON_LEFT},
        {"Joy-Con L+R", M::SWITCH_PRO},
        {"Nintendo RVL-CNT-01-TR", M::WII_REMOTE},
        {"ouya xinput", M::OUYA},
        {"", M::UNKNOWN},
    };
    for (const auto& [name, model] : cases)
        EXPECT_EQ(PixGamepadManager::getModelFromDeviceName(std::string(name)), model) << name;
    EXPECT_EQ(PixGamepadManager::getModelFromDeviceName(std::nullopt), M::UNKNOWN);
}
}  // namespace

namespace {

// At exit the statics end in any order: the game-input service the manager
// listens to may be gone, or another may stand in the static, when the
// manager goes. It takes its listeners off the service it added them to.
TEST(PixGamepadManagerTest, ListenersLeaveTheServiceTheyWereAddedTo) {
    using displaykit::GameInputEvent;
    const auto saved = PixGamepadManager::_gameInput;
    auto listened = std::make_shared<displaykit::GameInput>();
    PixGamepadManager::_gameInput = listened;
    auto manager = make<PixGamepadManager>();
    manager->init();
    ASSERT_TRUE(listened->hasEventListener(GameInputEvent::DEVICE_ADDED));

    auto other = std::make_shared<displaykit::GameInput>();
    PixGamepadManager::_gameInput = other;
    manager = nullptr;
    EXPECT_FALSE(listened->hasEventListener(GameInputEvent::DEVICE_ADDED));
    EXPECT_FALSE(listened->hasEventListener(GameInputEvent::DEVICE_REMOVED));

    // The service gone before the manager: the manager held it not, and
    // what it does afterwards reaches only the service standing in the static
    // then, and there only its own listeners.
    manager = make<PixGamepadManager>();
    manager->init();
    ASSERT_TRUE(other->hasEventListener(GameInputEvent::DEVICE_ADDED));
    std::weak_ptr<displaykit::GameInput> gone = other;
    PixGamepadManager::_gameInput = nullptr;
    other = nullptr;
    EXPECT_TRUE(gone.expired());
    auto next = std::make_shared<displaykit::GameInput>();
    PixGamepadManager::_gameInput = next;
    int othersHeard = 0;
    next->addEventListener(GameInputEvent::DEVICE_ADDED, [&](displaykit::Event&) { othersHeard++; });
    manager->destroy();
    manager->init();
    manager->destroy();
    EXPECT_FALSE(next->hasEventListener(GameInputEvent::DEVICE_REMOVED));
    ASSERT_TRUE(next->hasEventListener(GameInputEvent::DEVICE_ADDED));
    GameInputEvent added(GameInputEvent::DEVICE_ADDED, nullptr);
    next->dispatchEvent(added);
    EXPECT_EQ(othersHeard, 1);
    manager = nullptr;
    PixGamepadManager::_gameInput = saved;
}

}  // namespace
