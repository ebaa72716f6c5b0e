/*
 * Holds the ordered camera list and walks it for each phase of a frame: update, then lock to
 * clear, render to draw, and unlock for effects. Blit mode clears a screen buffer per camera,
 * while tile mode clears draw stacks and draws them in render. The list object is shared with
 * PixCamera::defaultCameras, so it is changed in place rather than replaced. Signals are sent
 * after the list has changed.
 */
#include "CameraFrontEnd.h"

#include <algorithm>

#include "PixCamera.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixSprite.h"

const PixClass& CameraFrontEnd::staticClass() {
    static const PixClass& cls = PixClass::define<CameraFrontEnd>("pix.system.frontEnds.CameraFrontEnd")
                                     .field("useBufferLocking", &CameraFrontEnd::useBufferLocking)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(CameraFrontEnd)

void CameraFrontEnd::init() { PixCamera::defaultCameras = list; }

std::shared_ptr<PixCamera> CameraFrontEnd::add(std::shared_ptr<PixCamera> camera) {
    // The camera must not be null. Its sprite goes in at the input container's index, directly
    // beneath it: with the container at 2, the sprite takes 2 and the container moves to 3. If the
    // container is not a child, the sprite goes on top.
    if (PixG::game && camera->flashSprite) {
        int index = PixG::game->getChildIndex(PixG::game->_inputContainer);
        if (index < 0) index = PixG::game->get_numChildren();
        PixG::game->addChildAt(camera->flashSprite, index);
    }
    list->push_back(camera);
    // The ID is the camera's index in the list, so the third camera gets 2.
    camera->ID = static_cast<int>(list->size()) - 1;
    cameraAdded.dispatch(camera);
    return camera;
}

void CameraFrontEnd::remove(std::shared_ptr<PixCamera> camera, bool destroy) {
    if (!camera) return;
    auto it = std::find(list->begin(), list->end(), camera);
    // A camera that is not in the list is left alone: it is not destroyed and no signal is sent.
    if (it == list->end()) return;
    if (PixG::game && camera->flashSprite && camera->flashSprite->get_parent() == PixG::game.get())
        PixG::game->removeChild(camera->flashSprite);
    // The camera parameter is held by value, so it outlives this erase even when the caller passed
    // an element of the list, as reset does.
    list->erase(it);
    // Closes the gap in the numbering: after removing ID 1 from 0, 1 and 2, the former 2 becomes
    // 1.
    if (PixG::renderTile) {
        for (size_t i = 0; i < list->size(); i++)
            if ((*list)[i]) (*list)[i]->ID = static_cast<int>(i);
    }
    // Listeners of cameraRemoved receive a camera that has already been destroyed when destroy is
    // true.
    if (destroy) camera->destroy();
    cameraRemoved.dispatch(camera);
}

// A camera passed in must not be in the list already, because the listed cameras are destroyed
// first. It keeps its own background colour.
void CameraFrontEnd::reset(std::shared_ptr<PixCamera> newCamera) {
    // The new default camera takes the old main camera's background colour.
    PixColor background = get_bgColor();
    while (!list->empty()) remove(list->front(), true);
    if (!newCamera) {
        newCamera = make<PixCamera>(0, 0, PixG::width, PixG::height);
        newCamera->bgColor = background;
    }
    // Assigned only when add returns, so listeners of cameraAdded run before PixG::camera names
    // the new camera.
    PixG::camera = add(newCamera);
    newCamera->ID = 0;
    PixCamera::defaultCameras = list;
}

void CameraFrontEnd::update(double elapsed) {
    for (size_t i = 0; i < list->size(); i++) {
        // The copied pointer and the index loop let a camera's update add or remove cameras, which
        // would invalidate iterators into the list.
        std::shared_ptr<PixCamera> camera = (*list)[i];
        if (camera && camera->exists && camera->active) camera->update(elapsed);
    }
}

void CameraFrontEnd::lock() {
    for (size_t i = 0; i < list->size(); i++) {
        std::shared_ptr<PixCamera> camera = (*list)[i];
        if (!camera || !camera->exists || !camera->visible) continue;
        if (PixG::renderBlit) {
            // The size check comes before the fill so that the fill covers the buffer at its
            // current size.
            camera->checkResize();
            camera->fill(camera->bgColor, camera->useBgAlphaBlending);
            if (camera->screen) camera->screen->dirty = true;
        } else {
            camera->clearDrawStack();
            if (camera->canvas) camera->canvas->get_graphics().clear();
            const uint32_t bg = camera->bgColor;
            // Colour and opacity are passed apart: 0x80FF0000 becomes colour 0xFF0000 with alpha
            // 128 / 255, about 0.5.
            camera->fill(PixColor(bg & 0xFFFFFF), camera->useBgAlphaBlending, ((bg >> 24) & 0xFF) / 255.0);
        }
    }
}

void CameraFrontEnd::render() {
    if (!PixG::renderTile) return;
    for (size_t i = 0; i < list->size(); i++) {
        PixCamera* camera = (*list)[i].get();
        if (camera && camera->exists && camera->visible) camera->render();
    }
}

void CameraFrontEnd::unlock() {
    for (size_t i = 0; i < list->size(); i++) {
        std::shared_ptr<PixCamera> camera = (*list)[i];
        if (!camera || !camera->exists || !camera->visible) continue;
        // Runs after the state has been drawn, so effects go over the finished picture; the blit
        // screen is then marked dirty again.
        camera->drawFX();
        if (PixG::renderBlit && camera->screen) camera->screen->dirty = true;
    }
}

void CameraFrontEnd::flash(PixColor color, double duration, PixCallback<void()> onComplete, bool force) {
    for (size_t i = 0; i < list->size(); i++)
        if ((*list)[i]) (*list)[i]->flash(color, duration, onComplete, force);
}

void CameraFrontEnd::fade(PixColor color, double duration, bool fadeIn, PixCallback<void()> onComplete,
                          bool force) {
    for (size_t i = 0; i < list->size(); i++)
        if ((*list)[i]) (*list)[i]->fade(color, duration, fadeIn, onComplete, force);
}

void CameraFrontEnd::shake(double intensity, double duration, PixCallback<void()> onComplete, bool force,
                           PixAxes axes) {
    for (size_t i = 0; i < list->size(); i++)
        if ((*list)[i]) (*list)[i]->shake(intensity, duration, onComplete, force, axes);
}

void CameraFrontEnd::resize() {
    for (size_t i = 0; i < list->size(); i++)
        if ((*list)[i]) (*list)[i]->onResize();
}

PixColor CameraFrontEnd::get_bgColor() const {
    return PixG::camera ? PixG::camera->bgColor : PixColor::BLACK;
}

PixColor CameraFrontEnd::set_bgColor(PixColor value) {
    // Cameras added later are not affected, and get_bgColor reads back only the main camera's
    // colour.
    for (const auto& camera : *list)
        if (camera) camera->bgColor = value;
    return value;
}
