// A display container with its own vector Graphics, drawn below its children.
#pragma once
#include <memory>

#include "displaykit/display/DisplayObjectContainer.h"
#include "displaykit/graphics/Graphics.h"

namespace displaykit {

class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    ~Sprite() override;

    Graphics& get_graphics() { return *graphics_; }
    const Graphics& get_graphics() const { return *graphics_; }
    bool buttonMode = false;
    bool useHandCursor = true;

    void renderContent(RenderSession& session) override;
    Rectangle contentBounds() const override { return graphics_->bounds(); }

private:
    std::unique_ptr<Graphics> graphics_;
};

}  // namespace displaykit
