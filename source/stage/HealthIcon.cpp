/*
 * Shows a character's face from a shared grid image. init registers an animation for every key in
 * the icons table, whichever character is asked for, so another face can be played later without
 * reloading; update then keeps the icon beside sprTracker if one is set.
 */
#include "HealthIcon.h"

#include <vector>

#include "Paths.h"
#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixPoint.h"

const PixClass& HealthIcon::staticClass() {
    static const PixClass& cls = PixClass::define<HealthIcon>("HealthIcon").extends<PixSprite>().build();
    return cls;
}
PIX_REGISTER_CLASS(HealthIcon)

namespace {
// Cells are positions in the grid. A pair with equal numbers, such as 21 and 21, shows the same
// face in both states.
struct Icon {
    const char* key;
    std::vector<int> cells;
};

// In the order the animations are made.
const std::vector<Icon>& icons() {
    static const std::vector<Icon> table = {
        {"hero", {0, 1}},         {"hero-car", {0, 1}},   {"hero-frost", {0, 1}},    {"hero-pixel", {21, 21}},
        {"ghoul", {2, 3}},        {"jet", {4, 5}},        {"diva", {6, 7}},          {"diva-car", {6, 7}},
        {"soldier", {8, 9}},      {"face", {10, 11}},     {"rival", {12, 13}},       {"idol", {22, 22}},
        {"idol-angry", {22, 22}}, {"wraith", {23, 23}},   {"hero-old", {14, 15}},    {"pal", {16}},
        {"duo-frost", {17}},      {"beast", {19, 20}},    {"beast-frost", {19, 20}}, {"brontel", {24, 25}},
        {"brontel2", {26, 27}},   {"brontel3", {28, 29}}, {"pie", {30, 31}},         {"umbra", {32, 33}},
        {"sprout", {34, 35}},     {"jester", {34, 35}},   {"shade", {36, 37}}};
    return table;
}
}  // namespace

void HealthIcon::init(const std::optional<std::string>& character, bool isPlayer) {
    PixSprite::init();
    loadGraphic(Paths::image("iconGrid"), true, 150, 150);
    set_antialiasing(true);
    // Frame rate 0 keeps the animation from advancing by itself, so the face changes only when
    // other code selects a frame.
    for (const auto& icon : icons()) animation->add(icon.key, icon.cells, 0, false, isPlayer, false);
    animation->play(character.value_or("hero"));
    scrollFactor->set(0, 0);
}

void HealthIcon::update(double elapsed) {
    PixSprite::update(elapsed);
    // A tracker at (100, 200) that is 300 wide puts the icon at (410, 170).
    if (sprTracker) setPosition(sprTracker->x + sprTracker->get_width() + 10, sprTracker->y - 30);
}
