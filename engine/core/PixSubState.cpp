/*
 * Paints a colour beneath the sub-state's members and passes closing on to the parent. close only
 * files a request; the parent's next turn in tryUpdate runs closeCallback and, if destroySubStates
 * is set, destroy.
 */
#include "PixSubState.h"

#include "PixBGSprite.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "displaykit/bitmap/BitmapData.h"

const PixClass& PixSubState::staticClass() {
    static const PixClass& cls = PixClass::define<PixSubState>("pix.PixSubState")
                                     .extends<PixState>()
                                     .field("_created", &PixSubState::_created)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixSubState)

void PixSubState::init(PixColor BgColor) {
    _created = false;
    PixState::init();
    closeCallback = nullptr;
    openCallback = nullptr;
    // Must come before set_bgColor, which writes the colour into this sprite's pixels.
    if (PixG::renderTile) _bgSprite = make<PixBGSprite>();
    set_bgColor(BgColor);
}

void PixSubState::close() {
    auto parent = _parentState.lock();
    // A sub-state that is no longer the open one does nothing here; otherwise a late call would
    // close whichever replaced it.
    if (parent && parent->subState.get() == this) parent->closeSubState();
}

void PixSubState::draw() {
    if (PixG::renderBlit) {
        // Blitting paints straight into the cameras: the background first.
        if (std::shared_ptr<CameraList> list = get_cameras()) {
            for (size_t i = 0; i < list->size(); i++) {
                std::shared_ptr<PixCamera> camera = (*list)[i];
                if (camera) camera->fill(_bgColor, true, 1.0);
            }
        }
    } else if (_bgSprite) {
        _bgSprite->draw();
    }
    PixState::draw();
}

PixColor PixSubState::get_bgColor() { return _bgColor; }

PixColor PixSubState::set_bgColor(PixColor value) {
    if (PixG::renderTile && _bgSprite) {
        if (auto pixels = _bgSprite->get_pixels()) pixels->setPixel32(0, 0, value);
    }
    // Kept in both rendering modes, since get_bgColor and the blit fill read it.
    _bgColor = value;
    return value;
}

void PixSubState::destroy() {
    PixState::destroy();
    closeCallback = nullptr;
    openCallback = nullptr;
    // With the parent forgotten, a later close finds none and does nothing.
    _parentState.reset();
    // The sprite holds the one use of its own cached graphic: destroying it lets the graphic go.
    _bgSprite = PixDestroyUtil::destroy(_bgSprite);
}
