// A player number and that player's controls. Player one is made once by init
// (with the Solo keys) and lives for the whole run; every state reads its input
// through player1's controls. A second player is made only when two gamepads
// are connected, and nothing reads it.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"
#include "Dynamic.h"
#include "KeyboardScheme.h"
#include "PixReflectable.h"
#include "PixSignal.h"

class PlayerSettings : public PixReflectable {
    PIX_CLASS(PlayerSettings)
public:
    using AvatarSignal = PixSignal1<std::shared_ptr<PlayerSettings>>;

    int id = 0;
    // Named "player" followed by the id.
    std::shared_ptr<Controls> controls;

    static std::shared_ptr<PlayerSettings> player1;
    static std::shared_ptr<PlayerSettings> player2;
    static int numPlayers;
    static int numAvatars;
    static std::shared_ptr<AvatarSignal> onAvatarAdd;
    static std::shared_ptr<AvatarSignal> onAvatarRemove;

    PlayerSettings(int id, KeyboardScheme scheme);

    // The controls' setKeyboardScheme with its default reset.
    void setKeyboardScheme(KeyboardScheme scheme);

    // Makes player one when there is none and binds the default gamepad layout
    // of each connected gamepad (at most two; the second to a second player).
    // Throws "Unexpected null gamepad. id:" + id when a gamepad counted as
    // connected is missing under its id.
    static void init();
    // Forgets both players; numAvatars stays.
    static void reset();

    // The class's static lookup: the fields' values, and "init" and "reset" as
    // opaque PixCallback<void()>; null for an unknown name. setStatic writes
    // numPlayers or numAvatars from a number and answers whether it did.
    static Dynamic getStatic(std::string_view name);
    static bool setStatic(std::string_view name, const Dynamic& value);
    static std::vector<std::string> staticNames();

    // Puts every static at its start-up value.
    static void initStatics();
};
