/*
 * Turns a window size into the scale and position of the game's picture. onMeasure runs the steps
 * in a fixed order, because scale and offset are computed from the sizes set just before and the
 * game object is moved last. The four points are created by init, which must run before onMeasure.
 * An alignment setter redoes only its own axis and then moves the game.
 */
#include "BaseScaleMode.h"

#include <cmath>

#include "PixClass.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixPoint.h"

const PixClass& BaseScaleMode::staticClass() {
    // The alignments are registered together with their setters, which also recompute the offset;
    // the other fields have none.
    static const PixClass& cls =
        PixClass::define<BaseScaleMode>("pix.system.scaleModes.BaseScaleMode")
            .field("deviceSize", &BaseScaleMode::deviceSize)
            .field("gameSize", &BaseScaleMode::gameSize)
            .field("scale", &BaseScaleMode::scale)
            .field("offset", &BaseScaleMode::offset)
            .field("horizontalAlign", &BaseScaleMode::horizontalAlign, &BaseScaleMode::set_horizontalAlign)
            .field("verticalAlign", &BaseScaleMode::verticalAlign, &BaseScaleMode::set_verticalAlign)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(BaseScaleMode)

BaseScaleMode::~BaseScaleMode() {
    // The points are null if init never ran.
    for (auto* p : {&deviceSize, &gameSize, &scale, &offset})
        if (*p) (*p)->put();
}

void BaseScaleMode::init() {
    deviceSize = PixPoint::get();
    gameSize = PixPoint::get();
    scale = PixPoint::get();
    offset = PixPoint::get();
}

void BaseScaleMode::onMeasure(int width, int height) {
    // Restored first because updateScaleOffset divides by these sizes.
    PixG::width = PixG::initialWidth;
    PixG::height = PixG::initialHeight;
    updateGameSize(width, height);
    updateDeviceSize(width, height);
    updateScaleOffset();
    updateGamePosition();
}

// The picture takes the whole window, so the offsets come out as 0 for any alignment. An override
// that picks another size gives the alignments their effect.
void BaseScaleMode::updateGameSize(int width, int height) { gameSize->set(width, height); }

void BaseScaleMode::updateDeviceSize(int width, int height) { deviceSize->set(width, height); }

void BaseScaleMode::updateScaleOffset() {
    // With a game 1280 wide, a logical width of 640 and a zoom of 1 the scale is 2; with a zoom of
    // 2 it is 1.
    scale->set_x(gameSize->x / (PixG::width * PixG::initialZoom));
    scale->set_y(gameSize->y / (PixG::height * PixG::initialZoom));
    updateOffsetX();
    updateOffsetY();
}

void BaseScaleMode::updateOffsetX() {
    switch (horizontalAlign) {
        case PixHorizontalAlign::LEFT:
            offset->set_x(0);
            break;
        case PixHorizontalAlign::CENTER:
            // Rounded up to a whole pixel: a window of 801 and a game of 640 give 80.5, so 81. A
            // game wider than the window gives a negative offset.
            offset->set_x(static_cast<int>(std::ceil((deviceSize->x - gameSize->x) * 0.5)));
            break;
        case PixHorizontalAlign::RIGHT:
            offset->set_x(deviceSize->x - gameSize->x);
            break;
    }
}

void BaseScaleMode::updateOffsetY() {
    switch (verticalAlign) {
        case PixVerticalAlign::TOP:
            offset->set_y(0);
            break;
        case PixVerticalAlign::CENTER:
            offset->set_y(static_cast<int>(std::ceil((deviceSize->y - gameSize->y) * 0.5)));
            break;
        case PixVerticalAlign::BOTTOM:
            offset->set_y(deviceSize->y - gameSize->y);
            break;
    }
}

void BaseScaleMode::updateGamePosition() {
    if (!PixG::game) return;
    PixG::game->set_x(offset->x);
    PixG::game->set_y(offset->y);
}

PixHorizontalAlign BaseScaleMode::set_horizontalAlign(PixHorizontalAlign value) {
    horizontalAlign = value;
    // Before init there is no offset to update; the value is just stored and takes effect at the
    // next onMeasure.
    if (offset) {
        updateOffsetX();
        updateGamePosition();
    }
    return value;
}

PixVerticalAlign BaseScaleMode::set_verticalAlign(PixVerticalAlign value) {
    verticalAlign = value;
    if (offset) {
        updateOffsetY();
        updateGamePosition();
    }
    return value;
}
