/*
 * Draws a shape by replaying its vector graphics into the render session, unless they are empty.
 */
#include "displaykit/display/Shape.h"

#include "displaykit/render/RenderSession.h"

namespace displaykit {

Shape::Shape() : graphics_(std::make_unique<Graphics>()) {}
Shape::~Shape() = default;

void Shape::renderContent(RenderSession& session) {
    if (!graphics_->empty()) graphics_->replay(session);
}

}  // namespace displaykit
