#include "PixAtlas.h"

#include <functional>

#include "BitmapFrontEnd.h"
#include "PixAtlasFrames.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixNode.h"
#include "PixPoint.h"
#include "PixRect.h"

const PixClass& PixAtlas::staticClass() {
    static const PixClass& cls = PixClass::define<PixAtlas>("pix.graphics.atlas.PixAtlas")
                                     .implements<IPixDestroyable>()
                                     .field("name", &PixAtlas::name)
                                     .field("persist", &PixAtlas::persist, &PixAtlas::set_persist)
                                     .field("border", &PixAtlas::border)
                                     .field("allowRotation", &PixAtlas::allowRotation)
                                     .property("width", &PixAtlas::get_width)
                                     .property("height", &PixAtlas::get_height)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixAtlas)

std::shared_ptr<PixGraphic> PixAtlas::get_graphic() {
    if (!_graphic) {
        _graphic = PixG::bitmap->add(bitmapData, false, name);
        if (_graphic) _graphic->persist = persist;
    }
    return _graphic;
}

int PixAtlas::get_width() const { return root ? root->get_width() : 0; }
int PixAtlas::get_height() const { return root ? root->get_height() : 0; }

bool PixAtlas::set_persist(bool value) {
    if (_graphic) _graphic->persist = value;
    persist = value;
    return value;
}

PixAtlas::BitmapPtr PixAtlas::set_bitmapData(BitmapPtr value) {
    if (value && _graphic) _graphic->set_bitmap(value);
    bitmapData = value;
    return value;
}

std::shared_ptr<PixAtlasFrames> PixAtlas::getAtlasFrames() {
    auto graphic = get_graphic();
    if (!graphic) return nullptr;
    auto frames = PixAtlasFrames::findFrame(graphic);
    if (!frames) frames = make<PixAtlasFrames>(graphic);
    for (const auto& [key, node] : nodes) addNodeToAtlasFrames(node);
    return frames;
}

void PixAtlas::addNodeToAtlasFrames(const NodePtr& node) {
    if (!_graphic || !node) return;
    auto frames = PixAtlasFrames::findFrame(_graphic);
    if (!frames || !node->filled) return;
    const std::string key = node->key.value_or("");
    if (frames->framesHash.count(key)) return;
    const int w = node->get_width() - border;
    const int h = node->get_height() - border;
    auto size = node->rotated ? PixPoint::get(h, w) : PixPoint::get(w, h);
    frames->addAtlasFrame(PixRect::get(node->get_x(), node->get_y(), w, h), size, PixPoint::get(0, 0), key,
                          node->rotated ? -90 : 0);
}

void PixAtlas::destroy() {
    // Children first, then the node itself.
    std::function<void(const NodePtr&)> deleteSubtree = [&](const NodePtr& node) {
        if (!node) return;
        deleteSubtree(node->left);
        deleteSubtree(node->right);
        node->destroy();
    };
    deleteSubtree(root);
    root = nullptr;
    PixG::bitmap->removeByKey(name);
    bitmapData = nullptr;
    nodes.clear();
    _graphic = nullptr;
}
