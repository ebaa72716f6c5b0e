/*
 * Adds the player's automatic pose changes to Character. update reads the current animation's
 * name, counts how long a sing pose has lasted, and follows finished poses with the next one
 * before Character::update runs; debugMode switches all of this off.
 */
#include "Hero.h"

#include "PixClass.h"

const PixClass& Hero::staticClass() {
    static const PixClass& cls =
        PixClass::define<Hero>("Hero").extends<Character>().field("stunned", &Hero::stunned).build();
    return cls;
}
PIX_REGISTER_CLASS(Hero)

namespace {
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

void Hero::init(double x, double y, const std::string& character) {
    stunned = false;
    Character::init(x, y, character, true);
}

void Hero::update(double elapsed) {
    if (!debugMode) {
        const std::string name = currentAnimName();
        // A prefix test, so a name such as "singLEFTmiss" also counts as singing.
        if (name.rfind("sing", 0) == 0)
            holdTimer += elapsed;
        else
            holdTimer = 0;

        if (endsWith(name, "miss") && currentAnimFinished()) playAnim("idle", true, false, 10);
        if (name == "firstDeath" && currentAnimFinished()) playAnim("deathLoop");
    }
    Character::update(elapsed);
}
