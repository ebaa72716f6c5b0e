/*
 * Keeps the frames cut from one graphic, in order of adding and, for named ones, in a hash by
 * name. The add methods build a frame, fit its region into the graphic and pass it to pushFrame,
 * which refuses a second frame of the same name and caches the transforms; empty frames skip that
 * step. Lookups by prefix are computed on demand and remembered until the number of frames
 * changes.
 */
#include "PixFramesCollection.h"

#include "LabelValuePair.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixError.h"
#include "PixFrame.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStringUtil.h"
#include "PixUnicodeUtil.h"

const PixClass& PixFramesCollection::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixFramesCollection>("pix.graphics.frames.PixFramesCollection")
            .implements<IPixDestroyable>()
            .field("frames", &PixFramesCollection::frames)
            .property("numFrames", &PixFramesCollection::get_numFrames)
            .field("border", &PixFramesCollection::border)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixFramesCollection)

void PixFramesCollection::init(const std::shared_ptr<PixGraphic>& Parent,
                               const std::optional<PixFrameCollectionType>& Type,
                               const std::shared_ptr<PixPoint>& Border) {
    parent = Parent;
    type = Type;
    // A given border point is kept, not copied, and destroy puts it back to the pool, so the
    // caller gives it up here.
    border = Border ? Border : PixPoint::get(0, 0);
    frames.clear();
    framesHash.clear();
    // Comes last, so the graphic receives a collection whose type and border are already set.
    if (Parent) Parent->addFrameCollection(sharedAs<PixFramesCollection>());
}

// Appends directly instead of through pushFrame: the frame has no name to register and no pixels
// to place. Each call adds another frame.
PixFramesCollection::FramePtr PixFramesCollection::addEmptyFrame(const std::shared_ptr<PixRect>& size) {
    auto frame = make<PixFrame>(get_parent());
    frame->type = PixFrame::EMPTY;
    frame->set_frame(PixRect::get(0, 0, 0, 0));
    frame->sourceSize->set(size->width, size->height);
    frames.push_back(frame);
    return frame;
}

PixFramesCollection::FramePtr PixFramesCollection::addSpriteSheetFrame(
    const std::shared_ptr<PixRect>& region) {
    auto frame = make<PixFrame>(get_parent());
    frame->set_frame(checkFrame(region));
    // Read after checkFrame, which may have shrunk the region in place, so the frame's size is the
    // part that lies inside the graphic. The region itself now belongs to the frame.
    frame->sourceSize->set(region->width, region->height);
    frame->offset->set(0, 0);
    return pushFrame(frame);
}

PixFramesCollection::FramePtr PixFramesCollection::addAtlasFrame(const std::shared_ptr<PixRect>& rect,
                                                                 const std::shared_ptr<PixPoint>& sourceSize,
                                                                 const std::shared_ptr<PixPoint>& offset,
                                                                 const std::optional<std::string>& name,
                                                                 int angle, bool flipX, bool flipY) {
    if (name) {
        auto it = framesHash.find(*name);
        // The first frame added under a name wins; the new region and sizes are ignored.
        if (it != framesHash.end()) return it->second;
    }
    auto frame = make<PixFrame>(get_parent(), angle, flipX, flipY);
    frame->name = name;
    frame->sourceSize->set(sourceSize->x, sourceSize->y);
    frame->offset->set(offset->x, offset->y);
    frame->set_frame(checkFrame(rect, name));
    // Both points were copied above and go back to the pool, so the caller must not use them
    // again. The rectangle stays with the frame.
    sourceSize->put();
    offset->put();
    return pushFrame(frame);
}

// Region and offset must be final by now, because the transforms are cached here. Callers should
// use the returned frame, which is the older one when the name is taken.
PixFramesCollection::FramePtr PixFramesCollection::pushFrame(const FramePtr& frame) {
    if (frame->name) {
        auto it = framesHash.find(*frame->name);
        if (it != framesHash.end()) return it->second;
    }
    frames.push_back(frame);
    frame->cacheFrameMatrix();
    if (frame->name) framesHash[*frame->name] = frame;
    return frame;
}

// Clamps the four edges separately, in place, and returns the same rectangle. In a graphic 64
// wide, x 56 with width 16 shrinks to width 8, and x -4 with width 16 becomes x 0 with width 12. A
// region wholly outside, or a graphic that is gone, gives size 0.
std::shared_ptr<PixRect> PixFramesCollection::checkFrame(const std::shared_ptr<PixRect>& frame,
                                                         const std::optional<std::string>&) {
    auto graphic = get_parent();
    double w = graphic ? graphic->width : 0;
    double h = graphic ? graphic->height : 0;
    auto bound = [](double v, double hi) {
        if (v < 0) v = 0;
        if (v > hi) v = hi;
        return v;
    };
    double x = bound(frame->x, w);
    double y = bound(frame->y, h);
    double r = bound(frame->x + frame->width, w);
    double b = bound(frame->y + frame->height, h);
    frame->set(x, y, r - x, b - y);
    return frame;
}

PixFramesCollection::FramePtr PixFramesCollection::getByName(const std::string& name) const {
    auto it = framesHash.find(name);
    return it == framesHash.end() ? nullptr : it->second;
}

PixFramesCollection::FramePtr PixFramesCollection::getByIndex(int index) const {
    return index >= 0 && index < get_numFrames() ? frames[index] : nullptr;
}

// Compares optionals, so passing no name finds the first unnamed frame.
int PixFramesCollection::getIndexByName(const std::optional<std::string>& name) const {
    for (int i = 0; i < get_numFrames(); i++)
        if (frames[i]->name == name) return i;
    return -1;
}

// Matches the same frame object, not an equal one.
int PixFramesCollection::getFrameIndex(const FramePtr& frame) const {
    for (int i = 0; i < get_numFrames(); i++)
        if (frames[i] == frame) return i;
    return -1;
}

// Returns the indices of the matching frames ordered by the number in their names: "walk_2.png" at
// index 3 and "walk_1.png" at index 5 give 5, 3 for the prefix "walk_". A rebuild makes a new
// vector, so a caller still holding an earlier result keeps it unchanged.
std::shared_ptr<const std::vector<int>> PixFramesCollection::framesByPrefix(const std::string& prefix) const {
    auto& run = prefixIndex_[prefix];
    if (run.indices && run.frameCount == frames.size()) return run.indices;

    std::vector<FramePtr> matching;
    std::unordered_map<const PixFrame*, int> firstIndex;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& frame = frames[i];
        if (!frame || !frame->name || !frame->name->starts_with(prefix)) continue;
        matching.push_back(frame);
        // emplace keeps the first entry, so a frame listed twice maps to its lowest index both
        // times.
        firstIndex.emplace(frame.get(), static_cast<int>(i));
    }
    auto indices = std::make_shared<std::vector<int>>();
    if (!matching.empty()) {
        const std::string& first = *matching[0]->name;
        // The first match decides the postfix length for the whole run. The search starts behind
        // the prefix, so a dot inside the prefix is not taken for the start of the ending.
        const size_t dot = first.find('.', prefix.size());
        const std::string postfix = dot == std::string::npos ? std::string() : first.substr(dot);
        PixFrame::sort(matching, PixUnicodeUtil::uLength(prefix), PixUnicodeUtil::uLength(postfix));
        indices->reserve(matching.size());
        for (const auto& frame : matching) indices->push_back(firstIndex.at(frame.get()));
    }
    run.frameCount = frames.size();
    run.indices = indices;
    return indices;
}

std::shared_ptr<PixFramesCollection> PixFramesCollection::addBorder(const std::shared_ptr<PixPoint>&) {
    throw PixError("To be overriden in subclasses");
}

void PixFramesCollection::destroy() {
    PixDestroyUtil::destroyArray(frames);
    prefixIndex_.clear();
    border = PixDestroyUtil::put(border);
    // The hash points to the same frames as the list, so both have to be emptied.
    framesHash.clear();
    parent.reset();
    type = std::nullopt;
}

std::string PixFramesCollection::toString() const {
    return PixStringUtil::getDebugString({
        LabelValuePair::weak("frames", PixDynamicConvert<std::vector<FramePtr>>::to(frames)),
        LabelValuePair::weak("type", type ? Dynamic(type->toString()) : Dynamic()),
    });
}
