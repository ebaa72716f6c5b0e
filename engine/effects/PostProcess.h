// A post-processing pass over the game's picture: made from a shader text,
// with uniforms set by name, chained to another pass through `to`. The game
// object runs no passes in this build, so every operation takes its arguments
// and leaves the picture as it is; the facade's addPostProcess returns the
// pass unchanged and removePostProcess ignores it.
#pragma once
#include <memory>
#include <string>

#include "PixReflectable.h"

namespace displaykit {
class Rectangle;
}

class PostProcess : public PixReflectable {
    PIX_CLASS(PostProcess)
public:
    using Ptr = std::shared_ptr<PostProcess>;

    PostProcess() = default;
    void init(const std::string& fragmentShader = "");

    void enable(const Ptr& to = nullptr);
    void capture();
    void rebuild();
    void update(double elapsed);
    void render(const displaykit::Rectangle& rect);
    void setUniform(const std::string& uniform, double value);

    // The next pass of the chain; nothing is kept, so `to` always reads null.
    Ptr get_to() const { return nullptr; }
    void set_to(const Ptr& value);
};
