// The table of character keys a Character is built from: per key its texture
// atlas, the animations cut from it, the draw offset of each animation and the
// finishing steps (start animation, flip, pixel-art scaling, hitbox). Keys are
// matched exactly and case-sensitively.
#pragma once
#include <string>
#include <vector>

class Character;

class CharacterRoster {
public:
    CharacterRoster() = delete;

    // Runs the entry of the key on a character under construction; a key
    // without an entry does nothing. The entry may read the character's
    // isPlayer.
    static void apply(Character& character, const std::string& key);
    static bool has(const std::string& key);
    // Every key, in table order.
    static const std::vector<std::string>& keys();
};
