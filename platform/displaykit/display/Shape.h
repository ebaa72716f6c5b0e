// A display object that is only vector Graphics.
#pragma once
#include <memory>

#include "displaykit/display/DisplayObject.h"
#include "displaykit/graphics/Graphics.h"

namespace displaykit {

// Owns one Graphics object for its whole life, lends it out by reference for drawing, and takes
// both its rendering and its content bounds from it.
class Shape : public DisplayObject {
public:
    Shape();
    ~Shape() override;

    Graphics& get_graphics() { return *graphics_; }
    const Graphics& get_graphics() const { return *graphics_; }

    void renderContent(RenderSession& session) override;
    Rectangle contentBounds() const override { return graphics_->bounds(); }

private:
    std::unique_ptr<Graphics> graphics_;
};

}  // namespace displaykit
