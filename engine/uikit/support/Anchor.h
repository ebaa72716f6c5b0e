// Where one object is placed relative to another: per axis the destination's
// side that gives the reference, the placed object's side laid against it and
// an offset. Tooltips and the focus pointer hang next to widgets this way.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "AnchorPoint.h"

class PixObject;

class Anchor {
public:
    using Ptr = std::shared_ptr<Anchor>;
    using Word = std::optional<std::string>;

    static const std::string LEFT;
    static const std::string RIGHT;
    static const std::string TOP;
    static const std::string BOTTOM;
    static const std::string CENTER;
    static const std::string UNKNOWN;

    AnchorPoint::Ptr x;
    AnchorPoint::Ptr y;

    Anchor(double xOffset, double yOffset, Word xSide, Word ySide, Word xFlush, Word yFlush);

    // Moves the thing next to the destination through its position setters,
    // measuring both through their size accessors.
    void anchorThing(PixObject& thing, PixObject& destination) const;
    // The anchor mirrored on the chosen axes, written into `reuse` when given.
    Ptr getFlipped(bool flipX, bool flipY, const Ptr& reuse = nullptr) const;
    Ptr clone() const;
    // "left" and "right", "top" and "bottom" swap; every other word stays.
    Word flipAnchorSide(const Word& side) const;
    void destroy();
};
