/*
 * Places one object against another and derives mirrored or copied anchors. For each axis a point
 * on the destination is chosen by side, the placed object's own size is taken off according to
 * flush, and the offset is added last. Words it does not know, and absent ones, act like left and
 * top. Both axis points are created by the constructor and dropped by destroy, after which
 * placing, flipping and copying must not be called.
 */
#include "Anchor.h"

#include "PixObject.h"

const std::string Anchor::LEFT = "left";
const std::string Anchor::RIGHT = "right";
const std::string Anchor::TOP = "top";
const std::string Anchor::BOTTOM = "bottom";
const std::string Anchor::CENTER = "center";
const std::string Anchor::UNKNOWN = "unknown";

Anchor::Anchor(double xOffset, double yOffset, Word xSide, Word ySide, Word xFlush, Word yFlush)
    : x(std::make_shared<AnchorPoint>(xOffset, std::move(xSide), std::move(xFlush))),
      y(std::make_shared<AnchorPoint>(yOffset, std::move(ySide), std::move(yFlush))) {}

namespace {
bool is(const Anchor::Word& word, const std::string& value) { return word && *word == value; }
}  // namespace

void Anchor::anchorThing(PixObject& thing, PixObject& destination) const {
    const double dx = destination.x, dy = destination.y;
    const double dw = destination.get_width(), dh = destination.get_height();
    double rx = dx;
    // A destination at x 100 and 50 wide with side "right" gives 150; a thing 20 wide with flush
    // "center" brings that to 140, and an offset of 5 ends at 145.
    if (is(x->side, CENTER))
        rx = dx + dw * 0.5;
    else if (is(x->side, RIGHT))
        rx = dx + dw;
    double ry = dy;
    if (is(y->side, CENTER))
        ry = dy + dh * 0.5;
    else if (is(y->side, BOTTOM))
        ry = dy + dh;
    if (is(x->flush, CENTER))
        rx -= thing.get_width() * 0.5;
    else if (is(x->flush, RIGHT))
        rx -= thing.get_width();
    if (is(y->flush, CENTER))
        ry -= thing.get_height() * 0.5;
    else if (is(y->flush, BOTTOM))
        ry -= thing.get_height();
    thing.set_x(rx + x->offset);
    thing.set_y(ry + y->offset);
}

Anchor::Ptr Anchor::getFlipped(bool flipX, bool flipY, const Ptr& reuse) const {
    // All six values are read before any is written, so `reuse` may be this same anchor. Side
    // "right", flush "left" and offset 5 flip to "left", "right" and -5.
    const double xOffset = flipX ? -x->offset : x->offset;
    const double yOffset = flipY ? -y->offset : y->offset;
    Word xSide = flipX ? flipAnchorSide(x->side) : x->side;
    Word ySide = flipY ? flipAnchorSide(y->side) : y->side;
    Word xFlush = flipX ? flipAnchorSide(x->flush) : x->flush;
    Word yFlush = flipY ? flipAnchorSide(y->flush) : y->flush;
    if (reuse) {
        reuse->x->offset = xOffset;
        reuse->y->offset = yOffset;
        reuse->x->side = xSide;
        reuse->y->side = ySide;
        reuse->x->flush = xFlush;
        reuse->y->flush = yFlush;
        return reuse;
    }
    return std::make_shared<Anchor>(xOffset, yOffset, xSide, ySide, xFlush, yFlush);
}

Anchor::Ptr Anchor::clone() const {
    return std::make_shared<Anchor>(x->offset, y->offset, x->side, y->side, x->flush, y->flush);
}

Anchor::Word Anchor::flipAnchorSide(const Word& side) const {
    if (is(side, LEFT)) return RIGHT;
    if (is(side, RIGHT)) return LEFT;
    if (is(side, TOP)) return BOTTOM;
    if (is(side, BOTTOM)) return TOP;
    return side;
}

void Anchor::destroy() {
    x = nullptr;
    y = nullptr;
}
