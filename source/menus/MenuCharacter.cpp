/*
 * Loads one sprite sheet, registers the animation of each figure in a fixed table on the sprite,
 * and starts the one named by the character key.
 */
#include "MenuCharacter.h"

#include "Paths.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixClass.h"

const PixClass& MenuCharacter::staticClass() {
    static const PixClass& cls = PixClass::define<MenuCharacter>("MenuCharacter")
                                     .extends<PixSprite>()
                                     .field("character", &MenuCharacter::character)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(MenuCharacter)

namespace {
// name is the key the animation is played by, and prefix is the frame name looked up in the atlas.
// An entry with looped false, such as heroConfirm, plays through once and stops.
struct Figure {
    const char* name;
    const char* prefix;
    bool looped;
};
// In the order the animations are added.
const Figure figures[] = {
    {"hero", "HERO idle dance white", true},         {"heroConfirm", "HERO HEY!!", false},
    {"pal", "PAL Dancing Beat WHITE", true},         {"rival", "Rival idle dance BLACK LINE", true},
    {"ghoul", "ghoul dance idle BLACK LINES", true}, {"jet", "Jet Idle Dance", true},
    {"diva", "Diva Idle BLACK LINES", true},         {"duo-frost", "Duo Frost Idle", true},
    {"idol", "IDOL idle Black Lines", true},         {"brontel", "Brontel Idle BLACK LINES", true},
};
}  // namespace

void MenuCharacter::init(double x, const std::string& Character) {
    PixSprite::init(x, 0);
    character = Character;
    set_frames(Paths::getSparrowAtlas("campaign_menu_UI_characters"));
    for (const Figure& f : figures) animation->addByPrefix(f.name, f.prefix, 24, f.looped);
    animation->play(character);
    // Done after play so that the box is taken from the chosen figure's frame.
    updateHitbox();
}
