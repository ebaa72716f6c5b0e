/*
 * Walks a display tree depth first: each object's matrix, colour transform and blend mode are
 * combined with its parent's and set on the session, and its content is drawn before its children
 * recurse, so children and later siblings land on top.
 */
#include "displaykit/render/RenderSession.h"

#include "displaykit/display/DisplayObjectContainer.h"

namespace displaykit {

void RenderSession::renderObject(DisplayObject& object, const Matrix& parentMatrix,
                                 const ColorTransform& parentColor, BlendMode parentBlend, bool asRoot) {
    if (!asRoot && !object.get_visible()) return;
    ColorTransform ct = asRoot ? ColorTransform() : object.colorTransform();
    ct.concat(parentColor);
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
    Matrix m = asRoot ? parentMatrix : object.localMatrix().then(parentMatrix);
    if (m.a * m.d - m.b * m.c == 0) return;
    BlendMode blend =
        !asRoot && object.get_blendMode() != BlendMode::NORMAL ? object.get_blendMode() : parentBlend;

    const std::optional<Rectangle>& scroll = object.get_scrollRect();
    Matrix clipMatrix = m;
    if (scroll) {
        if (scroll->width <= 0 || scroll->height <= 0) return;
        matrix = clipMatrix;
        pushClip(Rectangle(0, 0, scroll->width, scroll->height));
        // A scroll x of 20 moves local x 20 to the clip's left edge, while the clip itself stays
        // put.
        m = Matrix(1, 0, 0, 1, -scroll->x, -scroll->y).then(m);
    }

    matrix = m;
    colorTransform = ct;
    blendMode = blend;
    object.renderContent(*this);

    if (object.isContainer()) {
        auto& container = static_cast<DisplayObjectContainer&>(object);
        // By index, reading the count again: drawing must not change the list, but
        // a custom object's drawing code might.
        for (int i = 0; i < container.get_numChildren(); ++i) {
            // Held by a shared_ptr copy, so the child outlives a change of the list while it
            // draws.
            std::shared_ptr<DisplayObject> child = container.children()[i];
            renderObject(*child, m, ct, blend);
        }
    }

    if (scroll) {
        matrix = clipMatrix;
        popClip();
    }
}

}  // namespace displaykit
