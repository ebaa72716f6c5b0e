/*
 * Turns a roster entry into a singer and moves it between poses, either on request or from the
 * per-frame update that ends a long sing pose. Both ways lead through playAnim, which keeps the
 * draw offset in step with the animation. Between calls, danced remembers the side of a two-part
 * dance and holdTimer the time spent singing. init must come first, since it fills the animations
 * and offsets that the other methods look up.
 */
#include "Character.h"

#include <utility>

#include "CharacterRoster.h"
#include "Conductor.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixPoint.h"

const PixClass& Character::staticClass() {
    static const PixClass& cls = PixClass::define<Character>("Character")
                                     .extends<PixSprite>()
                                     .field("debugMode", &Character::debugMode)
                                     .field("isPlayer", &Character::isPlayer)
                                     .field("curCharacter", &Character::curCharacter)
                                     .field("holdTimer", &Character::holdTimer)
                                     .field("danced", &Character::danced)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(Character)

namespace {
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The two animations trade their frame lists; each keeps its name, rate and
// looping. Nothing happens unless both exist.
void exchangeFrames(PixAnimationController& controller, const std::string& a, const std::string& b) {
    auto first = controller.getByName(a);
    auto second = controller.getByName(b);
    if (!first || !second) return;
    std::swap(first->frames, second->frames);
}
}  // namespace

void Character::init(double x, double y, const std::string& character, bool player) {
    PixSprite::init(x, y);
    animOffsets.clear();
    curCharacter = character;
    isPlayer = player;
    set_antialiasing(true);

    // Needs isPlayer already set, because some roster rows are registered for one side only, and
    // animOffsets already emptied, because apply adds to it.
    CharacterRoster::apply(*this, curCharacter);

    dance();

    if (isPlayer) {
        // Toggles what the roster left: the hero entry sets flipX to true, so a player hero ends
        // up unflipped.
        set_flipX(!flipX);
        if (!startsWith(curCharacter, "hero")) {
            // Flipping mirrors a character such as rival, so the left and right frame lists trade
            // places. Offsets stay with their names.
            exchangeFrames(*animation, "singLEFT", "singRIGHT");
            if (animation->getByName("singRIGHTmiss"))
                exchangeFrames(*animation, "singRIGHTmiss", "singLEFTmiss");
        }
    }
}

void Character::addOffset(const std::string& name, double x, double y) { animOffsets[name] = {x, y}; }

void Character::playAnim(const std::string& name, bool force, bool reversed, int frame) {
    animation->play(name, force, reversed, frame);

    auto entry = animOffsets.find(name);
    if (entry != animOffsets.end())
        offset->set(entry->second[0], entry->second[1]);
    else
        offset->set(0, 0);

    // Steers the next dance: singLEFT sets true, which dance turns to false and so plays
    // danceLeft. Up and down invert the flag, so the side danced last comes again.
    if (curCharacter == "pal") {
        if (name == "singLEFT")
            danced = true;
        else if (name == "singRIGHT")
            danced = false;
        if (name == "singUP" || name == "singDOWN") danced = !danced;
    }
}

void Character::dance() {
    if (debugMode) return;
    const std::string& key = curCharacter;
    bool twoPart = false;
    if (key == "pal" || key == "pal-car" || key == "pal-frost" || key == "pal-pixel") {
        // A hair animation is never cut off by the beat.
        if (startsWith(currentAnimName(), "hair")) return;
        twoPart = true;
    } else if (key == "ghoul") {
        twoPart = true;
    }
    if (!twoPart) {
        playAnim("idle");
        return;
    }
    danced = !danced;
    playAnim(danced ? "danceRight" : "danceLeft");
}

void Character::update(double elapsed) {
    if (!startsWith(curCharacter, "hero")) {
        if (startsWith(currentAnimName(), "sing")) holdTimer += elapsed;
        const double multiplier = curCharacter == "rival" ? 6.1 : 4;
        // The factor 0.001 turns milliseconds into seconds: with a stepCrochet of 150, rival holds
        // for 0.915 s and the others for 0.6 s.
        if (holdTimer >= Conductor::stepCrochet * multiplier * 0.001) {
            dance();
            holdTimer = 0;
        }
    }
    // dance returns early while a hair animation is current, so the landing needs its own way
    // back.
    if (curCharacter == "pal" && currentAnimName() == "hairFall" && currentAnimFinished())
        playAnim("danceRight");
    PixSprite::update(elapsed);
}

std::string Character::currentAnimName() const {
    auto current = animation ? animation->get_curAnim() : nullptr;
    return current && current->name ? *current->name : std::string();
}

bool Character::currentAnimFinished() const {
    auto current = animation ? animation->get_curAnim() : nullptr;
    return current && current->finished;
}
