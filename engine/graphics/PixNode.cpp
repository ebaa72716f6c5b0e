/*
 * Implements the rectangle tree node that the run-time atlas packs images into. A node starts as a
 * leaf from init, answers size tests against its rectangle, and once it carries a key it can hand
 * the packed image back. Both image getters go through atlasFrame, which registers the atlas
 * bitmap and looks the key up in the atlas's frames, so they give null when the atlas is gone or
 * has no such frame. The size accessors read the rectangle directly and must not be called after
 * destroy.
 */
#include "PixNode.h"

#include "BitmapFrontEnd.h"
#include "LabelValuePair.h"
#include "PixAtlas.h"
#include "PixAtlasFrames.h"
#include "PixClass.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixImageFrame.h"
#include "PixNumber.h"
#include "PixRect.h"
#include "PixStringUtil.h"
#include "PixTileFrames.h"

// x and y are registered without a setter, so reflection can resize a node but not move it.
const PixClass& PixNode::staticClass() {
    static const PixClass& cls = PixClass::define<PixNode>("pix.graphics.atlas.PixNode")
                                     .implements<IPixDestroyable>()
                                     .field("key", &PixNode::key)
                                     .field("filled", &PixNode::filled)
                                     .field("rotated", &PixNode::rotated)
                                     .property("x", &PixNode::get_x)
                                     .property("y", &PixNode::get_y)
                                     .property("width", &PixNode::get_width, &PixNode::set_width)
                                     .property("height", &PixNode::get_height, &PixNode::set_height)
                                     .property("isEmpty", &PixNode::get_isEmpty)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixNode)

void PixNode::init(const std::shared_ptr<PixRect>& Rect, const std::shared_ptr<PixAtlas>& Atlas, bool Filled,
                   const std::optional<std::string>& Key, bool Rotated) {
    // Clearing both children makes the node a leaf again, and the rectangle is kept rather than
    // copied.
    filled = Filled;
    left = nullptr;
    right = nullptr;
    rect = Rect;
    key = Key.value_or("");
    atlas = Atlas;
    rotated = Rotated;
}

int PixNode::get_x() const { return PixNumber::toInt(rect->x); }
int PixNode::get_y() const { return PixNumber::toInt(rect->y); }
int PixNode::get_width() const { return PixNumber::toInt(rect->width); }
int PixNode::get_height() const { return PixNumber::toInt(rect->height); }

// This writes into the rectangle handed to init, so other holders of that rectangle see the new
// size too.
int PixNode::set_width(int value) {
    rect->width = value;
    return value;
}

int PixNode::set_height(int value) {
    rect->height = value;
    return value;
}

// Compares the untruncated size: a rectangle 10.5 wide takes a width of 10 but not 11, and an
// exact fit counts.
bool PixNode::canPlace(int width, int height) const { return rect->width >= width && rect->height >= height; }

std::shared_ptr<PixFrame> PixNode::atlasFrame() {
    // The atlas is held weakly, so the lock can fail; when it succeeds it keeps the atlas alive
    // until the lookup is done.
    auto owner = atlas.lock();
    if (!owner) return nullptr;
    // The atlas graphic is registered under the atlas's name even when the key finds no frame.
    PixG::bitmap->add(owner->bitmapData, false, owner->name);
    auto frames = owner->getAtlasFrames();
    if (!frames) return nullptr;
    return frames->getByName(key.value_or(""));
}

std::shared_ptr<PixImageFrame> PixNode::getImageFrame() {
    auto frame = atlasFrame();
    return frame ? PixImageFrame::fromFrame(frame) : nullptr;
}

std::shared_ptr<PixTileFrames> PixNode::getTileFrames(const std::shared_ptr<PixPoint>& tileSize,
                                                      const std::shared_ptr<PixPoint>& tileSpacing,
                                                      const std::shared_ptr<PixPoint>& border) {
    auto frame = atlasFrame();
    if (!frame) return nullptr;
    auto tiles = PixTileFrames::fromFrame(frame, tileSize, tileSpacing);
    if (!tiles || !border) return tiles;
    // The downcast holds because PixTileFrames::addBorder returns a tile collection both when it
    // finds one and when it makes one.
    return std::static_pointer_cast<PixTileFrames>(tiles->addBorder(border));
}

void PixNode::destroy() {
    // The key becomes absent here, while init without a key stores an empty string; toString then
    // shows a null value.
    key = std::nullopt;
    left = nullptr;
    right = nullptr;
    rect = nullptr;
    atlas.reset();
}

std::string PixNode::toString() const {
    return PixStringUtil::getDebugString({LabelValuePair::weak("key", key ? Dynamic(*key) : Dynamic()),
                                          LabelValuePair::weak("filled", filled),
                                          LabelValuePair::weak("rotated", rotated)});
}
