/*
 * Stretches a one-pixel frame over the visible area of each existing, visible camera, with a
 * matrix built anew from that camera's view.
 */
#include "PixBGSprite.h"

#include "BitmapFrontEnd.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMatrix.h"
#include "PixPoint.h"
#include "displaykit/geom/ColorTransform.h"

const PixClass& PixBGSprite::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixBGSprite>("pix.system.PixBGSprite").extends<PixSprite>().build();
    return cls;
}
PIX_REGISTER_CLASS(PixBGSprite)

void PixBGSprite::init() {
    PixSprite::init(0, 0);
    makeGraphic(1, 1, PixColor::WHITE, true, PixG::bitmap->getUniqueKey("bg_graphic_"));
    scrollFactor->set(0, 0);
}

void PixBGSprite::draw() {
    std::shared_ptr<CameraList> list = get_cameras();
    if (!list) return;
    for (size_t i = 0; i < list->size(); i++) {
        CameraPtr camera = (*list)[i];
        if (!camera || !camera->visible || !camera->exists) continue;
        // The visible part of the camera's space starts at the view offset; at
        // the initial zoom that is the origin.
        _matrix->identity();
        // Scaling comes before the translation so that the offset is not multiplied too. With a
        // view of 320 x 180 at offset 160, 90 the pixel covers 160 to 480 across and 90 to 270
        // down.
        _matrix->scale(camera->viewWidth, camera->viewHeight);
        _matrix->translate(camera->viewOffsetX, camera->viewOffsetY);
        camera->drawPixels(frame, nullptr, *_matrix, colorTransform.get(), std::nullopt, false, nullptr);
    }
}
