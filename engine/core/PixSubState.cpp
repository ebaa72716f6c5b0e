#include "PixSubState.h"

#include "PixClass.h"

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
    set_bgColor(BgColor);
}

void PixSubState::close() {
    auto parent = _parentState.lock();
    if (parent && parent->subState.get() == this) parent->closeSubState();
}

void PixSubState::draw() { PixState::draw(); }

PixColor PixSubState::get_bgColor() { return _bgColor; }

PixColor PixSubState::set_bgColor(PixColor value) {
    _bgColor = value;
    return value;
}

void PixSubState::destroy() {
    PixState::destroy();
    closeCallback = nullptr;
    openCallback = nullptr;
    _parentState.reset();
}
