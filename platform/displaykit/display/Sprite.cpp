/*
 * Replays a sprite's own graphics into the render session, unless empty; children are not drawn
 * here.
 */
#include "displaykit/display/Sprite.h"

#include "displaykit/render/RenderSession.h"

namespace displaykit {

Sprite::Sprite() : graphics_(std::make_unique<Graphics>()) {}
Sprite::~Sprite() = default;

void Sprite::renderContent(RenderSession& session) {
    if (!graphics_->empty()) graphics_->replay(session);
}

}  // namespace displaykit
