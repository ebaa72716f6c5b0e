/*
 * Packs images into a tree of rectangles and draws each one into a shared bitmap that grows with
 * the tree. addNode drives the work: it sizes the root for the first image, later searches the
 * free leaves or enlarges the root, and ends in divideNode, which splits a node, draws the pixels
 * and records the key. Node positions are absolute, so growth hangs the old tree under a larger
 * root without moving packed images. The graphic and its frames are made on request and then
 * follow later insertions. The startup statics must exist before an atlas is set up or drawn to,
 * because all atlases share the default sizes and the scratch point and matrix.
 */
#include "PixAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "BitmapFrontEnd.h"
#include "PixAssets.h"
#include "PixAtlasFrames.h"
#include "PixBitmapDataUtil.h"
#include "PixCallback.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixNode.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStartup.h"
#include "PixTileFrames.h"
#include "SignalFrontEnd.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Matrix.h"
#include "displaykit/geom/Point.h"

std::shared_ptr<displaykit::Point> PixAtlas::point;
std::shared_ptr<displaykit::Matrix> PixAtlas::matrix;
PixAtlas::PointPtr PixAtlas::defaultMinSize;
PixAtlas::PointPtr PixAtlas::defaultMaxSize;

namespace {
// init dereferences the default sizes when the caller passes none, and divideNode uses point and
// matrix without a null check, so this has to run before any atlas is set up.
void startAtlasStatics() {
    PixAtlas::point = std::make_shared<displaykit::Point>();
    PixAtlas::matrix = std::make_shared<displaykit::Matrix>();
    PixAtlas::defaultMinSize = make<PixPoint>(128, 128);
    PixAtlas::defaultMaxSize = make<PixPoint>(1024, 1024);
}
void stopAtlasStatics() {
    PixAtlas::point = nullptr;
    PixAtlas::matrix = nullptr;
    PixAtlas::defaultMinSize = nullptr;
    PixAtlas::defaultMaxSize = nullptr;
}

using StateListener = PixCallback<void(std::shared_ptr<PixState>)>;

// Widens before multiplying: 65536 by 65536 gives 4294967296, which a 32-bit int cannot hold.
int64_t areaOf(int width, int height) { return int64_t(width) * int64_t(height); }
}  // namespace
PIX_STARTUP(PixStartup::GRAPHICS, 30, "PixAtlas", startAtlasStatics, stopAtlasStatics)

const PixClass& PixAtlas::staticClass() {
    static const PixClass& cls = PixClass::define<PixAtlas>("pix.graphics.atlas.PixAtlas")
                                     .implements<IPixDestroyable>()
                                     .field("root", &PixAtlas::root)
                                     .field("name", &PixAtlas::name)
                                     .property("graphic", &PixAtlas::get_graphic)
                                     .field("persist", &PixAtlas::persist, &PixAtlas::set_persist)
                                     .field("border", &PixAtlas::border)
                                     .property("width", &PixAtlas::get_width, &PixAtlas::set_width)
                                     .property("height", &PixAtlas::get_height, &PixAtlas::set_height)
                                     .field("minWidth", &PixAtlas::minWidth, &PixAtlas::set_minWidth)
                                     .field("minHeight", &PixAtlas::minHeight, &PixAtlas::set_minHeight)
                                     .field("maxWidth", &PixAtlas::maxWidth, &PixAtlas::set_maxWidth)
                                     .field("maxHeight", &PixAtlas::maxHeight, &PixAtlas::set_maxHeight)
                                     .field("allowRotation", &PixAtlas::allowRotation)
                                     .field("powerOfTwo", &PixAtlas::powerOfTwo, &PixAtlas::set_powerOfTwo)
                                     .field("_graphic", &PixAtlas::_graphic)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixAtlas)

// --- Construction.

void PixAtlas::init(const std::string& Name, bool PowerOfTwo, int Border, bool rotate,
                    const PointPtr& minSize, const PointPtr& maxSize) {
    // The limits need known values first, because each minimum setter compares with the current
    // maximum and each maximum setter with the current minimum.
    allowRotation = false;
    powerOfTwo = false;
    maxWidth = 1024;
    maxHeight = 1024;
    minWidth = 128;
    minHeight = 128;
    border = 1;
    persist = false;

    nodes = {};
    name = Name;
    // While there is no root this just stores the flag. It precedes initRoot because roundSize
    // reads it.
    set_powerOfTwo(PowerOfTwo);
    border = Border;

    // A null size takes the shared default. With no root yet, the setters below store limits
    // without growing anything; initRoot then turns the minimum into a rectangle.
    const PointPtr& minPoint = minSize ? minSize : defaultMinSize;
    const PointPtr& maxPoint = maxSize ? maxSize : defaultMaxSize;
    // A minimum above the maximum still in force is refused here, and then the
    // maximum falls back to the minimum in force.
    set_minWidth(PixNumber::toInt(minPoint->x));
    set_minHeight(PixNumber::toInt(minPoint->y));
    set_maxWidth(maxPoint->x > minPoint->x ? PixNumber::toInt(maxPoint->x) : minWidth);
    set_maxHeight(maxPoint->y > minPoint->y ? PixNumber::toInt(maxPoint->y) : minHeight);

    allowRotation = rotate;
    initRoot();
    // destroy() takes this listener off again with a binding of the same object and method, so the
    // two calls must keep naming the same one.
    if (PixG::signals)
        PixG::signals->preStateCreate.add(StateListener::bind(sharedAs<PixAtlas>(), &PixAtlas::onClear));
}

// All tree nodes are built here. The rectangle is in atlas pixels, not relative to the parent,
// which is why subtrees can be hung under a new root unchanged.
PixAtlas::NodePtr PixAtlas::newNode(int x, int y, int width, int height, bool filled, const Key& key,
                                    bool rotated) {
    return make<PixNode>(PixRect::get(x, y, width, height), sharedAs<PixAtlas>(), filled, key, rotated);
}

// Starts as one undivided empty leaf. With powerOfTwo on, a minimum of 100 by 100 gives 128 by
// 128.
void PixAtlas::initRoot() { root = newNode(0, 0, roundSize(minWidth), roundSize(minHeight)); }

// --- Packing.

PixAtlas::NodePtr PixAtlas::addNode(const PixGraphicSource& graphic, const Key& Key_) {
    // The key is settled and looked up before the bitmap is resolved, so asking again for a packed
    // image costs only a map lookup.
    const auto key = PixAssets::resolveKey(graphic, Key_);
    if (!key) return nullptr;
    if (auto it = nodes.find(*key); it != nodes.end()) return it->second;
    auto bitmap = PixAssets::resolveBitmapData(graphic);
    if (!bitmap || !root) return nullptr;
    // A root without a left child has not been divided yet, so its size can still be fitted to the
    // first image.
    if (!root->left) return insertFirstNodeInRoot(bitmap, *key);
    // The free space beside the packed images is not searched while the root
    // has no right slot: the atlas grows into a new one.
    if (!root->right) return expand(bitmap, *key);
    if (auto node = tryInsert(bitmap, *key)) return node;
    // expand() refuses a root whose right slot is taken, so the tree is wrapped in a root with
    // that slot free. Its refusals come before it changes the tree, which makes putting back this
    // pointer enough to undo the wrapping.
    auto previous = root;
    wrapRoot();
    auto node = expand(bitmap, *key);
    // A refused growth puts the old root back, so that free leaves keep taking
    // the images that fit them.
    if (!node) root = previous;
    return node;
}

// Resizes the root in place, which is possible only while it has no children. With border 1, a
// minimum of 128 and no rounding, a 200 by 50 image needs 201 by 51 and makes the root 201 by 128.
PixAtlas::NodePtr PixAtlas::insertFirstNodeInRoot(const BitmapPtr& bitmap, const std::string& key) {
    if (root->left) return nullptr;
    const int insertWidth = bitmap->get_width() + border;
    const int insertHeight = bitmap->get_height() + border;
    int w = roundSize(insertWidth);
    int h = roundSize(insertHeight);
    // Rounded again because the minimum itself need not be a power of two: a need of 60 rounds to
    // 64, a minimum of 100 raises it to 100, and the second rounding gives 128.
    w = roundSize(std::max(w, minWidth));
    h = roundSize(std::max(h, minHeight));
    if ((maxWidth > 0 && w > maxWidth) || (maxHeight > 0 && h > maxHeight)) return nullptr;
    root->set_width(w);
    root->set_height(h);
    return divideNode(root, insertWidth, insertHeight,
                      needToDivideHorizontally(root, insertWidth, insertHeight), bitmap, key, false);
}

// Looks for the smallest free leaf for the upright image and, with rotation allowed, for the
// turned one, then divides the better leaf. The border is added once to each side, so it lies
// right of and below the image.
PixAtlas::NodePtr PixAtlas::tryInsert(const BitmapPtr& bitmap, const std::string& key) {
    int insertWidth = bitmap->get_width() + border;
    int insertHeight = bitmap->get_height() + border;
    auto node = findNodeToInsert(insertWidth, insertHeight);
    bool rotated = false;
    if (allowRotation) {
        auto turned = findNodeToInsert(insertHeight, insertWidth);
        // The turned placement must have a strictly smaller leaf to win; on a tie the image stays
        // upright.
        if (turned && (!node || areaOf(turned->get_width(), turned->get_height()) <
                                    areaOf(node->get_width(), node->get_height()))) {
            node = turned;
            rotated = true;
            // From here on the sizes describe the turned footprint, which divideNode needs for
            // cutting the leaf.
            std::swap(insertWidth, insertHeight);
        }
    }
    if (!node) return nullptr;
    return divideNode(node, insertWidth, insertHeight,
                      (node->get_width() - insertWidth) > (node->get_height() - insertHeight), bitmap, key,
                      rotated);
}

// Walks the tree depth first with its own stack and keeps the smallest fitting leaf. With both
// limits set, the starting bound is the maximum area plus one, so that a leaf as large as the
// whole atlas still counts as better.
PixAtlas::NodePtr PixAtlas::findNodeToInsert(int insertWidth, int insertHeight) const {
    if (!root) return nullptr;
    // Without a limit on either side every free leaf is a candidate.
    int64_t bestArea = (maxWidth > 0 && maxHeight > 0) ? areaOf(maxWidth, maxHeight) + 1
                                                       : std::numeric_limits<int64_t>::max();
    NodePtr result;
    std::vector<PixNode*> stack;
    PixNode* current = root.get();
    while (current) {
        if (current->get_isEmpty() && current->rect->width >= insertWidth &&
            current->rect->height >= insertHeight) {
            const int64_t area = areaOf(current->get_width(), current->get_height());
            // The strict comparison keeps the first of several equal leaves, and left branches are
            // visited before right ones, so the choice is repeatable.
            if (area < bestArea) {
                bestArea = area;
                result = current->sharedAs<PixNode>();
            }
        }
        PixNode* left = current->left.get();
        PixNode* right = current->right.get();
        // A branch that canPlace rejects is skipped whole. When both branches fit, the right one
        // waits on the stack until the left one has been searched.
        const bool leftFits = left && left->canPlace(insertWidth, insertHeight);
        const bool rightFits = right && right->canPlace(insertWidth, insertHeight);
        if (leftFits && rightFits) {
            stack.push_back(right);
            current = left;
        } else if (leftFits) {
            current = left;
        } else if (rightFits) {
            current = right;
        } else if (stack.empty()) {
            break;
        } else {
            current = stack.back();
            stack.pop_back();
        }
    }
    return result;
}

// Compares the space left over beside the insert with the space below it, and cuts along the side
// with more, which keeps the larger remainder in one piece. Equal remainders give a cut into rows.
bool PixAtlas::needToDivideHorizontally(const NodePtr& node, int insertWidth, int insertHeight) {
    return (node->get_width() - insertWidth) > (node->get_height() - insertHeight);
}

// Builds two levels: node->left is the band with the insert, node->right the rest; inside the
// band, left is the insert's leaf and right the leftover. Cutting 128 by 128 for 33 by 65 leaves
// 95 beside and 63 below, so the band is 33 by 128, the rest 95 by 128 and the leftover 33 by 63.
// Existing children of the node are overwritten, so pass a leaf or rehang them afterwards. The
// insert must fit the node.
PixAtlas::NodePtr PixAtlas::divideNode(const NodePtr& node, int insertWidth, int insertHeight,
                                       bool divideHorizontally, const BitmapPtr& firstGrandChildData,
                                       const Key& firstGrandChildKey, bool firstGrandChildRotated) {
    if (!node) return nullptr;
    const int x = node->get_x(), y = node->get_y(), W = node->get_width(), H = node->get_height();
    NodePtr firstChild, secondChild;
    if (divideHorizontally) {
        firstChild = newNode(x, y, insertWidth, H);
        // An exact fit leaves the child null, so no leaf of zero size enters the tree.
        if (W - insertWidth > 0) secondChild = newNode(x + insertWidth, y, W - insertWidth, H);
    } else {
        firstChild = newNode(x, y, W, insertHeight);
        if (H - insertHeight > 0) secondChild = newNode(x, y + insertHeight, W, H - insertHeight);
    }
    const int x1 = firstChild->get_x(), y1 = firstChild->get_y();
    const int W1 = firstChild->get_width(), H1 = firstChild->get_height();
    // The key alone marks the leaf as filled. expandRoot and set_powerOfTwo pass none and get an
    // empty placeholder, which they replace with the old root.
    const bool filled = firstGrandChildKey.has_value();
    auto firstGrandChild = newNode(x1, y1, insertWidth, insertHeight, filled, firstGrandChildKey,
                                   filled && firstGrandChildRotated);
    NodePtr secondGrandChild;
    if (divideHorizontally) {
        if (H1 - insertHeight > 0)
            secondGrandChild = newNode(x1, y1 + insertHeight, insertWidth, H1 - insertHeight);
    } else {
        if (W1 - insertWidth > 0)
            secondGrandChild = newNode(x1 + insertWidth, y1, W1 - insertWidth, insertHeight);
    }
    firstChild->left = firstGrandChild;
    firstChild->right = secondGrandChild;
    node->left = firstChild;
    node->right = secondChild;

    if (firstGrandChildKey && firstGrandChildData) {
        // The root may have grown since the last drawing, or nothing may have been drawn yet, so
        // the bitmap must reach the root's size before pixels go in.
        expandBitmapData();
        const int gx = firstGrandChild->get_x(), gy = firstGrandChild->get_y();
        if (firstGrandChildRotated) {
            // A quarter turn clockwise on screen, moved back into the leaf.
            matrix->identity();
            matrix->rotate(std::numbers::pi * 0.5);
            // The turn sends a point (x, y) to (-y, x), so the image lies left of the origin by
            // its own height. A 30 by 50 image at leaf (0, 0) is shifted right by 50 and then
            // covers 50 by 30.
            matrix->translate(firstGrandChildData->get_height() + gx, gy);
            bitmapData->draw(*firstGrandChildData, matrix.get(), nullptr, std::nullopt, nullptr, false);
        } else {
            point->setTo(gx, gy);
            bitmapData->copyPixels(*firstGrandChildData, firstGrandChildData->get_rect(), *point, nullptr,
                                   nullptr, false);
        }
        // Does nothing until a graphic with a frame collection exists; getAtlasFrames later adds
        // the frames of the images packed before that.
        addNodeToAtlasFrames(firstGrandChild);
        nodes[*firstGrandChildKey] = firstGrandChild;
    }
    return firstGrandChild;
}

void PixAtlas::wrapRoot() {
    auto wrapped = newNode(0, 0, root->get_width(), root->get_height());
    wrapped->left = root;
    wrapped->right = nullptr;
    root = wrapped;
}

// Makes a larger root, divides it at the old size and hangs the old tree in the first part; the
// added area becomes empty leaves. Neither new size may be below the old one, because the old tree
// keeps its rectangle. The direction decides whether root->right exists, which addNode tests. Only
// the tree changes here, not the bitmap.
void PixAtlas::expandRoot(int newWidth, int newHeight, bool divideHorizontally, bool decideHowToDivide) {
    const int oldWidth = root->get_width();
    const int oldHeight = root->get_height();
    if (!(newWidth > oldWidth || newHeight > oldHeight)) return;
    auto oldRoot = root;
    root = newNode(0, 0, newWidth, newHeight);
    if (decideHowToDivide) divideHorizontally = needToDivideHorizontally(root, oldWidth, oldHeight);
    divideNode(root, oldWidth, oldHeight, divideHorizontally);
    // The old root takes the place of the placeholder leaf that divideNode made for its rectangle,
    // so the nodes in the map stay valid.
    root->left->left = oldRoot;
}

// Compares growing to the right and downwards, each with the image upright or turned, and takes
// the smallest allowed total area. For a 128 by 128 root and a 51 by 31 need, upright right gives
// 179 by 128 and upright down 128 by 159. With rotation, turned right gives 159 by 128, the same
// area as upright down, and the tie goes right.
PixAtlas::NodePtr PixAtlas::expand(const BitmapPtr& bitmap, const std::string& key) {
    if (root->right) return nullptr;
    const int insertWidth = bitmap->get_width() + border;
    const int insertHeight = bitmap->get_height() + border;
    const int rootWidth = root->get_width();
    const int rootHeight = root->get_height();

    struct Candidate {
        int width, height;
        bool allowed = false;
        int64_t area = 0;
    };
    Candidate right{rootWidth + insertWidth, std::max(rootHeight, insertHeight)};
    Candidate bottom{std::max(rootWidth, insertWidth), rootHeight + insertHeight};
    Candidate rotatedRight{rootWidth + insertHeight, std::max(rootHeight, insertWidth)};
    Candidate rotatedBottom{std::max(rootWidth, insertHeight), rootHeight + insertWidth};
    for (Candidate* c : {&right, &bottom, &rotatedRight, &rotatedBottom}) {
        // The limits are tested on the rounded size, because that is the size the root ends up
        // with.
        c->width = roundSize(c->width);
        c->height = roundSize(c->height);
        c->allowed = (maxWidth <= 0 || c->width <= maxWidth) && (maxHeight <= 0 || c->height <= maxHeight);
        c->area = areaOf(c->width, c->height);
    }
    rotatedRight.allowed = rotatedRight.allowed && allowRotation;
    rotatedBottom.allowed = rotatedBottom.allowed && allowRotation;
    if (!right.allowed && !bottom.allowed && !rotatedRight.allowed && !rotatedBottom.allowed) return nullptr;

    // Each side takes its turned placement when only that one fits or it is strictly smaller.
    auto decide = [](Candidate& side, const Candidate& turned) {
        if (turned.allowed && (!side.allowed || turned.area < side.area)) {
            side = turned;
            return true;
        }
        return false;
    };
    const bool rightRotated = decide(right, rotatedRight);
    const bool bottomRotated = decide(bottom, rotatedBottom);
    // A side that cannot be used is given an area one above the other side's, so it loses the
    // comparison below. At least one side is allowed here, since the case of none has already
    // returned.
    if (!right.allowed) right.area = bottom.area + 1;
    if (!bottom.allowed) bottom.area = right.area + 1;
    const bool down = bottom.area < right.area;
    const bool rotated = down ? bottomRotated : rightRotated;
    const Candidate& chosen = down ? bottom : right;

    // The space the image takes in the atlas, border included, after any turn.
    const int slotWidth = rotated ? insertHeight : insertWidth;
    const int slotHeight = rotated ? insertWidth : insertHeight;
    // The root first grows by the bare slot, without rounding, and is cut so that the new strip
    // becomes root->right, where the image goes next.
    if (down)
        expandRoot(std::max(rootWidth, slotWidth), rootHeight + slotHeight, false);
    else
        expandRoot(rootWidth + slotWidth, std::max(rootHeight, slotHeight), true);
    auto node = divideNode(root->right, slotWidth, slotHeight, true, bitmap, key, rotated);
    // Rounded candidates grow further, divided by the usual rule.
    expandRoot(chosen.width, chosen.height, false, true);
    return node;
}

// Replaces the bitmap when its size differs from the root's. The old pixels go to (0, 0), since
// growth does not move packed nodes.
void PixAtlas::expandBitmapData() {
    const int w = root->get_width();
    const int h = root->get_height();
    if (bitmapData && bitmapData->get_width() == w && bitmapData->get_height() == h) return;
    auto grown = std::make_shared<displaykit::BitmapData>(w, h, true, 0);
    if (bitmapData) {
        point->setTo(0, 0);
        grown->copyPixels(*bitmapData, bitmapData->get_rect(), *point, nullptr, nullptr, false);
        // The old bitmap may be disposed only after its pixels are copied. set_bitmapData then
        // hands the new one to an existing graphic.
        PixDestroyUtil::dispose(bitmapData);
    }
    set_bitmapData(grown);
}

std::shared_ptr<PixTileFrames> PixAtlas::addNodeWithSpacesAndBorders(
    const PixGraphicSource& graphic, const Key& Key_, const PointPtr& tileSize, const PointPtr& tileSpacing,
    const PointPtr& tileBorder, const std::shared_ptr<PixRect>& region) {
    auto key = PixAssets::resolveKey(graphic, Key_);
    if (!key) return nullptr;
    // The tile layout becomes part of the key, so one sheet packed with different spacings or
    // borders gets a separate node for each layout.
    key = BitmapFrontEnd::getKeyWithSpacesAndBorders(*key, tileSize, tileSpacing, tileBorder, region);
    if (auto it = nodes.find(*key); it != nodes.end())
        return it->second->getTileFrames(tileSize, tileSpacing, tileBorder);
    auto bitmap = PixAssets::resolveBitmapData(graphic);
    if (!bitmap) return nullptr;
    auto spaced = PixBitmapDataUtil::addSpacesAndBorders(bitmap, tileSize, tileSpacing, tileBorder, region);
    auto node = addNode(spaced, key);
    if (!node) return nullptr;
    if (tileBorder && tileSize) {
        tileSize->x += 2 * tileBorder->x;
        tileSize->y += 2 * tileBorder->y;
    }
    return node->getTileFrames(tileSize, tileSpacing, tileBorder);
}

// --- Queued insertion.

std::shared_ptr<PixAtlas> PixAtlas::createQueue() {
    // Starts an empty queue; entries still waiting in an earlier one are dropped unpacked.
    _tempStorage = std::make_shared<std::vector<AtlasObject>>();
    return sharedAs<PixAtlas>();
}

// Only stores the entry. Nothing is packed, and no key is checked, until generateFromQueue runs.
std::shared_ptr<PixAtlas> PixAtlas::addToQueue(const BitmapPtr& bitmap, const Key& key) {
    if (!_tempStorage) createQueue();
    _tempStorage->push_back(AtlasObject{bitmap, key});
    return sharedAs<PixAtlas>();
}

std::shared_ptr<PixAtlas> PixAtlas::generateFromQueue() {
    if (_tempStorage) {
        // The queue is dropped by the packing; keep it alive while it runs.
        auto queue = _tempStorage;
        addFromAtlasObjects(*queue);
    }
    return sharedAs<PixAtlas>();
}

std::shared_ptr<PixAtlas> PixAtlas::addNodes(const std::vector<BitmapPtr>& bitmaps,
                                             const std::vector<std::string>& keys) {
    if (bitmaps.size() != keys.size()) return nullptr;
    auto queue = std::make_shared<std::vector<AtlasObject>>();
    for (size_t i = 0; i < bitmaps.size(); ++i) queue->push_back(AtlasObject{bitmaps[i], keys[i]});
    // Takes the place of a queue still pending. The local pointer keeps the list alive when
    // addFromAtlasObjects resets the member.
    _tempStorage = queue;
    addFromAtlasObjects(*queue);
    return sharedAs<PixAtlas>();
}

void PixAtlas::addFromAtlasObjects(std::vector<AtlasObject>& objects) {
    // Packing large images first leaves gaps that smaller ones can fill. The stable sort keeps
    // equal images in the order they were queued, so the same input gives the same layout.
    std::stable_sort(objects.begin(), objects.end(),
                     [this](const AtlasObject& a, const AtlasObject& b) { return bitmapSorter(a, b) < 0; });
    const size_t count = objects.size();
    for (size_t i = 0; i < count; ++i) addNode(objects[i].bmd, objects[i].keyStr);
    _tempStorage = nullptr;
}

// A missing bitmap counts as 0 by 0 and so goes behind real images. Without rotation 100 by 20
// comes before 60 by 200, being wider; with rotation the order flips, as the areas are 2000 and
// 12000. The 64-bit values keep the products from overflowing.
int PixAtlas::bitmapSorter(const AtlasObject& a, const AtlasObject& b) const {
    const int64_t aw = a.bmd ? a.bmd->get_width() : 0, ah = a.bmd ? a.bmd->get_height() : 0;
    const int64_t bw = b.bmd ? b.bmd->get_width() : 0, bh = b.bmd ? b.bmd->get_height() : 0;
    int64_t order;
    if (allowRotation)
        order = bw * bh - aw * ah;
    else
        order = aw == bw ? bh - ah : bw - aw;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

PixAtlas::NodePtr PixAtlas::getNode(const std::string& key) const {
    auto it = nodes.find(key);
    return it == nodes.end() ? nullptr : it->second;
}

bool PixAtlas::hasNodeWithName(const std::string& key) const { return nodes.count(key) > 0; }

// --- Frames and description.

std::shared_ptr<PixGraphic> PixAtlas::get_graphic() {
    if (!_graphic) {
        _graphic = PixG::bitmap->add(bitmapData, false, name);
        if (_graphic) {
            // Copies the flag as it stands now; set_persist passes later changes on to the
            // graphic.
            _graphic->persist = persist;
            // The atlas owns its graphic and lets it go in clear and destroy; a
            // graphic that died with its last user would leave the atlas drawing
            // into a disposed bitmap.
            _graphic->set_destroyOnNoUse(false);
        }
    }
    return _graphic;
}

std::shared_ptr<PixAtlasFrames> PixAtlas::getAtlasFrames() {
    auto graphic = get_graphic();
    if (!graphic) return nullptr;
    auto frames = PixAtlasFrames::findFrame(graphic);
    if (!frames) frames = make<PixAtlasFrames>(graphic);
    // Calling this repeatedly is harmless, because addNodeToAtlasFrames skips keys that already
    // have a frame. This loop picks up images packed before the collection existed.
    for (const auto& [key, node] : nodes) addNodeToAtlasFrames(node);
    return frames;
}

void PixAtlas::addNodeToAtlasFrames(const NodePtr& node) {
    if (!_graphic || !node) return;
    auto frames = PixAtlasFrames::findFrame(_graphic);
    if (!frames || !node->filled) return;
    const std::string key = node->key.value_or("");
    if (frames->framesHash.count(key)) return;
    // The leaf includes the border, the frame does not: a 51 by 31 leaf with border 1 gives a 50
    // by 30 frame.
    const int w = node->get_width() - border;
    const int h = node->get_height() - border;
    // For a turned image the leaf holds the swapped sides, so they are swapped back for the
    // original size. A 50 by 30 image turned in the atlas has a 30 by 50 frame, size 50 by 30 and
    // angle -90, which undoes the clockwise drawing.
    auto size = node->rotated ? PixPoint::get(h, w) : PixPoint::get(w, h);
    frames->addAtlasFrame(PixRect::get(node->get_x(), node->get_y(), w, h), size, PixPoint::get(0, 0), key,
                          node->rotated ? -90 : 0);
}

std::string PixAtlas::getLibGdxData() const {
    std::string data =
        "\n" + name + "\n" + "format: RGBA8888\n" + "filter: Linear,Linear\n" + "repeat: none\n";
    // The map is sorted, so entries come out in key order and not in packing order.
    for (const auto& [key, node] : nodes) {
        const int a = allowRotation ? node->get_height() : node->get_width();
        const int b = allowRotation ? node->get_width() : node->get_height();
        const std::string size = std::to_string(a) + ", " + std::to_string(b) + "\n";
        data += node->key.value_or("") + "\n";
        data += std::string("  rotate: ") + (node->rotated ? "true" : "false") + "\n";
        data += "  xy: " + std::to_string(node->get_x()) + ", " + std::to_string(node->get_y()) + "\n";
        data += "size: " + size;
        data += "orig: " + size;
        data += "  offset: 0, 0\n";
        data += "  index: -1\n";
    }
    return data;
}

int PixAtlas::getNextPowerOfTwo(double number) {
    const int n = PixNumber::toInt(number);
    if (n <= 0) return 1;
    // Clearing the lowest set bit leaves zero only for a power of two: 128 & 127 is 0, while 100 &
    // 99 is 96, so 100 goes on to the doubling and ends at 128.
    if ((n & (n - 1)) == 0) return n;
    // 64-bit doubling so that numbers above 2^30 end (at 2^31, wrapped like every Int).
    int64_t result = 1;
    while (result < n) result *= 2;
    return static_cast<int32_t>(static_cast<uint32_t>(result));
}

// --- Lifetime.

void PixAtlas::deleteSubtree(const NodePtr& node) {
    if (!node) return;
    // Children before their parent, left subtree before right, without recursion.
    std::vector<NodePtr> pending{node};
    // Collects each parent before its right and then its left subtree; read backwards that puts
    // children first. A root A with children L and R is stored as A, R, L and destroyed as L, R,
    // A. The list also holds a reference to each node until all are destroyed.
    std::vector<NodePtr> order;
    while (!pending.empty()) {
        auto n = pending.back();
        pending.pop_back();
        order.push_back(n);
        if (n->left) pending.push_back(n->left);
        if (n->right) pending.push_back(n->right);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->destroy();
}

// The listener and any pending queue stay, so the atlas can be filled again at once. Dropping
// _graphic makes the next get_graphic build a new one over the new bitmap.
void PixAtlas::clear() {
    deleteSubtree(root);
    initRoot();
    PixG::bitmap->removeByKey(name);
    bitmapData = nullptr;
    nodes = {};
    _graphic = nullptr;
}

// Without a root the atlas reports size 0 and addNode returns null, so it takes no more images
// unless init runs again.
void PixAtlas::destroy() {
    _tempStorage = nullptr;
    deleteSubtree(root);
    root = nullptr;
    PixG::bitmap->removeByKey(name);
    bitmapData = nullptr;
    nodes = {};
    _graphic = nullptr;
    if (PixG::signals) PixG::signals->preStateCreate.remove(StateListener::bind(this, &PixAtlas::onClear));
}

void PixAtlas::onClear(const std::shared_ptr<PixState>&) {
    // A persistent atlas whose graphic was never made is kept, since there is no use count to
    // judge by.
    if (!persist || (_graphic && _graphic->get_useCount() <= 0)) destroy();
}

// --- Properties.

int PixAtlas::get_width() const { return root ? root->get_width() : 0; }
int PixAtlas::get_height() const { return root ? root->get_height() : 0; }

// Can only enlarge the atlas. The result is the requested value after rounding, even when the
// limit kept the atlas from growing, so read get_width() for the real width. The row cut puts the
// new strip in root->left->right and leaves root->right empty.
int PixAtlas::set_width(int value) {
    if (value > get_width()) {
        value = roundSize(value);
        if (value <= maxWidth && root && root->get_width() < value)
            expandRoot(value, root->get_height(), false);
    }
    return value;
}

// Works like set_width, but here the row cut makes the new strip root->right, so addNode searches
// it for free space.
int PixAtlas::set_height(int value) {
    if (value > get_height()) {
        value = roundSize(value);
        if (value <= maxHeight && root && root->get_height() < value)
            expandRoot(root->get_width(), value, false);
    }
    return value;
}

// A value above the maximum is ignored, and the result is the minimum in force. An accepted one
// also widens an atlas that is narrower.
int PixAtlas::set_minWidth(int value) {
    if (value <= maxWidth) {
        minWidth = value;
        if (value > get_width()) set_width(value);
    }
    return minWidth;
}

int PixAtlas::set_minHeight(int value) {
    if (value <= maxHeight) {
        minHeight = value;
        if (value > get_height()) set_height(value);
    }
    return minHeight;
}

// Refuses a maximum below the minimum or below the present width, which the tree would already
// exceed, and returns the limit in force.
int PixAtlas::set_maxWidth(int value) {
    if (value >= minWidth && (!root || value >= root->get_width())) maxWidth = value;
    return maxWidth;
}

int PixAtlas::set_maxHeight(int value) {
    if (value >= minHeight && (!root || value >= root->get_height())) maxHeight = value;
    return maxHeight;
}

// Switching on enlarges an existing root to powers of two, for example 200 by 128 to 256 by 128.
// If that breaks a limit, nothing changes and the result is false. Switching off just stores the
// flag and keeps the present size.
bool PixAtlas::set_powerOfTwo(bool value) {
    if (value && value != powerOfTwo && root) {
        const int width = root->get_width();
        const int height = root->get_height();
        const int nextWidth = getNextPowerOfTwo(width);
        const int nextHeight = getNextPowerOfTwo(height);
        if (nextWidth != width || nextHeight != height) {
            if ((maxWidth > 0 && nextWidth > maxWidth) || (maxHeight > 0 && nextHeight > maxHeight))
                return false;
            auto oldRoot = root;
            root = newNode(0, 0, nextWidth, nextHeight);
            // An undivided root holds nothing worth keeping, so the larger empty leaf simply
            // replaces it. Otherwise the old tree is hung in the new root as in expandRoot.
            if (oldRoot->left) {
                divideNode(root, width, height, needToDivideHorizontally(root, width, height));
                root->left->left = oldRoot;
            }
        }
    }
    powerOfTwo = value;
    return value;
}

bool PixAtlas::set_persist(bool value) {
    if (_graphic) _graphic->persist = value;
    persist = value;
    return value;
}

// A null is stored in the atlas alone; an existing graphic keeps the bitmap it has.
PixAtlas::BitmapPtr PixAtlas::set_bitmapData(BitmapPtr value) {
    if (value && _graphic) _graphic->set_bitmap(value);
    bitmapData = value;
    return value;
}
