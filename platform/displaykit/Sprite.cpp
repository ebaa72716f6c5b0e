/*
 * Draws a sprite by replaying its own Graphics into the render session, skipped while that is
 * empty.
 */
#include "displaykit/Sprite.h"

#include "displaykit/RenderSession.h"

namespace displaykit {

Sprite::Sprite() : graphics_(std::make_unique<Graphics>()) {}
Sprite::~Sprite() = default;

void Sprite::renderContent(RenderSession& session) {
    if (!graphics_->empty()) graphics_->replay(session);
}

}  // namespace displaykit
