/*
 * Holds the life flags and the camera choice that engine objects build on; update and draw do
 * nothing until a subclass fills them in. destroy, kill and revive change flags through the
 * virtual setters, so a subclass that overrides a setter also sees those changes. Cameras come
 * from the object's own list if it has one and otherwise from PixCamera::defaultCameras, looked up
 * at each call.
 */
#include "PixBasic.h"

#include "LabelValuePair.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixStringUtil.h"

const PixClass& PixBasic::staticClass() {
    static const PixClass& cls = PixClass::define<PixBasic>("pix.PixBasic")
                                     .implements<IPixDestroyable>()
                                     .field("ID", &PixBasic::ID)
                                     .field("active", &PixBasic::active, &PixBasic::set_active)
                                     .field("visible", &PixBasic::visible, &PixBasic::set_visible)
                                     .field("alive", &PixBasic::alive, &PixBasic::set_alive)
                                     .field("exists", &PixBasic::exists, &PixBasic::set_exists)
                                     .field("pixType", &PixBasic::pixType)
                                     .property("camera", &PixBasic::get_camera, &PixBasic::set_camera)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixBasic)

void PixBasic::destroy() {
    set_exists(false);
    // From here on the camera getters answer with the default list; the caller's list itself is
    // only released, not emptied.
    _cameras = nullptr;
}

void PixBasic::kill() {
    // active and visible stay as they are, so revive brings the object back with the settings it
    // had.
    set_alive(false);
    set_exists(false);
}

void PixBasic::revive() {
    set_alive(true);
    set_exists(true);
}

void PixBasic::update(double) {}

void PixBasic::draw() {}

bool PixBasic::set_visible(bool value) { return visible = value; }
bool PixBasic::set_active(bool value) { return active = value; }
bool PixBasic::set_exists(bool value) { return exists = value; }
bool PixBasic::set_alive(bool value) { return alive = value; }

std::shared_ptr<PixCamera> PixBasic::get_camera() const {
    // An own list that is empty falls through to the defaults here, whereas get_cameras returns
    // that empty list as it is.
    if (_cameras && !_cameras->empty()) return (*_cameras)[0];
    const auto& defaults = PixCamera::defaultCameras;
    if (defaults && !defaults->empty()) return (*defaults)[0];
    return nullptr;
}

std::shared_ptr<PixCamera> PixBasic::set_camera(std::shared_ptr<PixCamera> value) {
    if (!_cameras) {
        // A fresh list is made so that the shared default list is not altered for other objects.
        _cameras = std::make_shared<CameraList>(CameraList{value});
    } else {
        if (_cameras->empty()) _cameras->resize(1);
        (*_cameras)[0] = value;
    }
    return value;
}

std::shared_ptr<PixBasic::CameraList> PixBasic::get_cameras() const {
    return _cameras ? _cameras : PixCamera::defaultCameras;
}

const std::shared_ptr<PixBasic::CameraList>& PixBasic::camerasForDraw() const {
    // The result refers to the member pointer itself, so replacing that list while looping over it
    // could free it under the loop.
    return _cameras ? _cameras : PixCamera::defaultCameras;
}

std::shared_ptr<PixBasic::CameraList> PixBasic::set_cameras(std::shared_ptr<CameraList> value) {
    _cameras = value;
    return value;
}

std::string PixBasic::toString() const {
    return PixStringUtil::getDebugString({
        LabelValuePair::weak("active", active),
        LabelValuePair::weak("visible", visible),
        LabelValuePair::weak("alive", alive),
        LabelValuePair::weak("exists", exists),
    });
}
