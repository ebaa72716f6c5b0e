/*
 * Keeps the shared player slots, their count and two avatar signals as statics, and publishes them
 * by name to dynamic lookups. initStatics creates the signals and clears the rest; init then fills
 * the slots from the gamepads it finds, and reset empties them so that init can start over. The
 * count goes up only where a slot is filled, so slots and numPlayers agree unless setStatic
 * overwrites the number.
 */
#include "PlayerSettings.h"

#include "PixCallback.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixG.h"
#include "PixGamepadManager.h"
#include "PixStartup.h"

const PixClass& PlayerSettings::staticClass() {
    static const PixClass& cls =
        PixClass::define<PlayerSettings>("PlayerSettings")
            .field("id", &PlayerSettings::id)
            .field("controls", &PlayerSettings::controls)
            .custom(
                "setKeyboardScheme",
                [](const PlayerSettings& p) {
                    // The getter receives a const object, but setKeyboardScheme changes it, so the
                    // constness is cast away before binding.
                    auto self = std::const_pointer_cast<PlayerSettings>(p.sharedAs<PlayerSettings>());
                    return Dynamic::opaque(std::make_shared<PixCallback<void(KeyboardScheme)>>(
                        PixCallback<void(KeyboardScheme)>::bind(self, &PlayerSettings::setKeyboardScheme)));
                },
                nullptr)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PlayerSettings)

std::shared_ptr<PlayerSettings> PlayerSettings::player1;
std::shared_ptr<PlayerSettings> PlayerSettings::player2;
int PlayerSettings::numPlayers = 0;
int PlayerSettings::numAvatars = 0;
std::shared_ptr<PlayerSettings::AvatarSignal> PlayerSettings::onAvatarAdd;
std::shared_ptr<PlayerSettings::AvatarSignal> PlayerSettings::onAvatarRemove;

void PlayerSettings::initStatics() {
    player1 = nullptr;
    player2 = nullptr;
    numPlayers = 0;
    numAvatars = 0;
    onAvatarAdd = std::make_shared<AvatarSignal>();
    onAvatarRemove = std::make_shared<AvatarSignal>();
}
PIX_STARTUP(PixStartup::GAME, 30, "PlayerSettings", PlayerSettings::initStatics, nullptr)

PlayerSettings::PlayerSettings(int Id, KeyboardScheme scheme)
    : id(Id), controls(make<Controls>("player" + std::to_string(Id), scheme)) {}

void PlayerSettings::setKeyboardScheme(KeyboardScheme scheme) {
    // With null controls the call does nothing.
    if (controls) controls->setKeyboardScheme(scheme);
}

namespace {
void bindDefaultGamepad(const std::shared_ptr<PlayerSettings>& player, int id) {
    // A missing gamepad manager and an id without a gamepad both end in the same error.
    std::shared_ptr<PixGamepad> gamepad = PixG::gamepads ? PixG::gamepads->getByID(id) : nullptr;
    if (!gamepad) throw PixError("Unexpected null gamepad. id:" + std::to_string(id));
    player->controls->addDefaultGamepad(id);
}
}  // namespace

void PlayerSettings::init() {
    // Calling init again keeps an existing player one and leaves the count alone.
    if (!player1) {
        player1 = make<PlayerSettings>(0, KeyboardScheme::Solo);
        numPlayers += 1;
    }
    // Without a gamepad manager the count is 0, so player one still exists but no gamepad is
    // bound.
    const int n = PixG::gamepads ? PixG::gamepads->get_numActiveGamepads() : 0;
    if (n >= 1) bindDefaultGamepad(player1, 0);
    // From empty slots with two gamepads numPlayers goes 0, 1, 2; a third gamepad changes nothing
    // here.
    if (n >= 2) {
        if (!player2) {
            player2 = make<PlayerSettings>(1, KeyboardScheme::None);
            numPlayers += 1;
        }
        bindDefaultGamepad(player2, 1);
    }
}

void PlayerSettings::reset() {
    player1 = nullptr;
    player2 = nullptr;
    // Cleared together with the slots, or the next init would count on from the old number. The
    // signals stay as they are.
    numPlayers = 0;
}

namespace {
const std::vector<std::string> kStaticNames = {"player1",     "player2",        "numPlayers", "numAvatars",
                                               "onAvatarAdd", "onAvatarRemove", "init",       "reset"};
}  // namespace

Dynamic PlayerSettings::getStatic(std::string_view name) {
    // An empty slot is answered as a null value.
    if (name == "player1") return player1 ? Dynamic(player1) : Dynamic();
    if (name == "player2") return player2 ? Dynamic(player2) : Dynamic();
    if (name == "numPlayers") return numPlayers;
    if (name == "numAvatars") return numAvatars;
    if (name == "onAvatarAdd") return Dynamic::opaque(onAvatarAdd);
    if (name == "onAvatarRemove") return Dynamic::opaque(onAvatarRemove);
    if (name == "init") return Dynamic::opaque(std::make_shared<PixCallback<void()>>(&PlayerSettings::init));
    if (name == "reset")
        return Dynamic::opaque(std::make_shared<PixCallback<void()>>(&PlayerSettings::reset));
    return nullptr;
}

bool PlayerSettings::setStatic(std::string_view name, const Dynamic& value) {
    // Checked before the name, so a non-number changes nothing even for a known name.
    if (!value.isNumber()) return false;
    if (name == "numPlayers")
        numPlayers = value.asInt();
    else if (name == "numAvatars")
        numAvatars = value.asInt();
    else
        return false;
    return true;
}

std::vector<std::string> PlayerSettings::staticNames() { return kStaticNames; }
