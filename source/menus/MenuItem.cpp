/*
 * Glides a week picture toward its row and tints it in a blink, counting update steps rather than
 * seconds. The blink period is fixed once in init, from the step length at that moment.
 */
#include "MenuItem.h"

#include <cmath>
#include <string>

#include "Paths.h"
#include "PixClass.h"
#include "PixColor.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixSprite.h"

const PixClass& MenuItem::staticClass() {
    static const PixClass& cls = PixClass::define<MenuItem>("MenuItem")
                                     .extends<PixSpriteGroup>()
                                     .field("targetY", &MenuItem::targetY)
                                     .field("week", &MenuItem::week)
                                     .field("flashingInt", &MenuItem::flashingInt)
                                     .field("isFlashing", &MenuItem::isFlashing)
                                     .field("fakeFramerate", &MenuItem::fakeFramerate)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(MenuItem)

int MenuItem::framerateFor(double elapsed) {
    if (!(elapsed > 0)) return 1;
    // Rounds a tenth of the step rate to the nearest whole number: at 60 steps a second, 6 + 0.5
    // floors to 6.
    double steps = std::floor(1 / elapsed / 10 + 0.5);
    if (!(steps >= 1)) return 1;
    if (steps > 2147483647.0) return 2147483647;
    return PixNumber::toInt(steps);
}

void MenuItem::init(double x, double y, int weekNum) {
    fakeFramerate = framerateFor(PixG::elapsed);
    isFlashing = false;
    flashingInt = 0;
    targetY = 0;
    PixSpriteGroup::init(x, y);
    week = make<PixSprite>();
    week->loadGraphic(Paths::image("storymenu/week" + std::to_string(weekNum)));
    add(week);
}

void MenuItem::startFlashing() { isFlashing = true; }

void MenuItem::update(double elapsed) {
    PixSpriteGroup::update(elapsed);
    // Covers 17% of the remaining distance per step: from y 600 toward 480, the first step goes to
    // 579.6.
    set_y(y + (targetY * 120 + 480 - y) * 0.17);
    if (isFlashing) flashingInt += 1;
    // With a period of 6, remainders 0 to 2 are white and 3 to 5 are tinted.
    const bool tinted = flashingInt % fakeFramerate >= PixNumber::floorInt(fakeFramerate * 0.5);
    week->set_color(tinted ? PixColor(0xFF33FFFF) : PixColor::WHITE);
}
