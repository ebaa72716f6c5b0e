// The common base of the mouse and of every touch point: where a pointer is on
// the game area, in the main camera's screen and world, and in any camera on
// request; and whether it lies over an object or a group's members.
#pragma once

#include <memory>
#include <string>

#include "PixPoint.h"
#include "PixReflectable.h"

class PixBasic;
class PixCamera;

class PixPointer : public PixReflectable {
    PIX_CLASS(PixPointer)
public:
    // World position in the main camera at the last position update.
    int x = 0;
    int y = 0;
    // Screen position in the main camera at the last position update.
    int screenX = 0;
    int screenY = 0;
    // Game pixels from the game area's top-left corner, set by the owner.
    int _globalScreenX = 0;
    int _globalScreenY = 0;

    // Scratch point of every pointer, made once at start-up outside the pool.
    static std::shared_ptr<PixPoint> _cachedPoint;

    // The four position queries: a null camera is the main camera; a null point
    // is a fresh pooled point that belongs to the caller. Values are unrounded.
    std::shared_ptr<PixPoint> getScreenPosition(std::shared_ptr<PixCamera> camera = nullptr,
                                                std::shared_ptr<PixPoint> point = nullptr) const;
    std::shared_ptr<PixPoint> getWorldPosition(std::shared_ptr<PixCamera> camera = nullptr,
                                               std::shared_ptr<PixPoint> point = nullptr) const;
    std::shared_ptr<PixPoint> getPositionInCameraView(std::shared_ptr<PixCamera> camera = nullptr,
                                                      std::shared_ptr<PixPoint> point = nullptr) const;
    std::shared_ptr<PixPoint> getPosition(std::shared_ptr<PixPoint> point = nullptr) const;

    // Whether the stored world position lies over the object, or over any
    // existing member of the group (recursively).
    bool overlaps(const std::shared_ptr<PixBasic>& objectOrGroup,
                  std::shared_ptr<PixCamera> camera = nullptr);

    // Places the pointer at a window-pixel position relative to the game area.
    void setGlobalScreenPositionUnsafe(double newX, double newY);
    // Recomputes the screen and world positions in the main camera.
    void updatePositions();

    std::string toString() const override;
};
