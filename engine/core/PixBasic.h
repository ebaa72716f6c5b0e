// The root of every engine object that takes part in the main loop: the four
// life flags the containers read, an identifier for the game's use, the kind
// tag that tells groups, sprite groups and tile maps apart without a type
// test, and the cameras the object is drawn on.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "IPixDestroyable.h"
#include "PixReflectable.h"

class PixCamera;

class PixBasic : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixBasic)
public:
    using CameraList = std::vector<std::shared_ptr<PixCamera>>;

    // Free for the game's own use; the engine never reads it.
    int ID = -1;
    bool active = true;
    bool visible = true;
    bool alive = true;
    bool exists = true;
    // Kind tag: 0 basic object, 1 object, 2 group, 3 tile map, 4 sprite group.
    int pixType = 0;
    // The object's own camera list; null stands for PixCamera::defaultCameras.
    // Held by reference: set_cameras stores the caller's list itself.
    std::shared_ptr<CameraList> _cameras;

    PixBasic() = default;
    ~PixBasic() override = default;

    void destroy() override;
    virtual void kill();
    virtual void revive();
    virtual void update(double elapsed);
    virtual void draw();
    virtual bool set_visible(bool value);
    virtual bool set_active(bool value);
    virtual bool set_exists(bool value);
    virtual bool set_alive(bool value);
    virtual std::shared_ptr<PixCamera> set_camera(std::shared_ptr<PixCamera> value);
    virtual std::shared_ptr<CameraList> set_cameras(std::shared_ptr<CameraList> value);

    // The first camera of the own list, else of the default list, else null.
    std::shared_ptr<PixCamera> get_camera() const;
    // The own list, else the default list at the moment of the call.
    std::shared_ptr<CameraList> get_cameras() const;
    // The list get_cameras gives, without a reference of its own: for a draw
    // that changes neither list while it reads it.
    const std::shared_ptr<CameraList>& camerasForDraw() const;

    std::string toString() const override;
};
