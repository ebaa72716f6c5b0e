// A display object with ordered children, drawn in index order (the last on top).
#pragma once
#include <memory>
#include <vector>

#include "displaykit/display/InteractiveObject.h"

namespace displaykit {

class DisplayObjectContainer : public InteractiveObject {
public:
    ~DisplayObjectContainer() override;

    bool mouseChildren = true;
    bool tabChildren = true;

    int get_numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    // Adding a child that has a parent removes it from there first; adding an
    // existing child again moves it to the top. Adding the container itself or an
    // ancestor throws KitError.
    template <class T>
    std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
        addChildImpl(child, kOnTop);
        return child;
    }
    // Index 0..numChildren, else KitError "The supplied index is out of bounds.".
    template <class T>
    std::shared_ptr<T> addChildAt(std::shared_ptr<T> child, int index) {
        addChildImpl(child, index);
        return child;
    }
    // Not a child: KitError "The supplied DisplayObject must be a child of the caller.".
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child) {
        return removeChild(child.get());
    }
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Removes children beginIndex..endIndex (inclusive, clamped to the last).
    void removeChildren(int beginIndex = 0, int endIndex = 0x7FFFFFFF);
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    int getChildIndex(const std::shared_ptr<DisplayObject>& child) const {
        return getChildIndex(child.get());
    }
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
    void swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b);
    void swapChildrenAt(int a, int b);
    // True for the container itself and every descendant.
    bool contains(const DisplayObject* child) const;
    bool contains(const std::shared_ptr<DisplayObject>& child) const { return contains(child.get()); }

    Rectangle localBounds() const override;
    bool isContainer() const override { return true; }

protected:
    void propagateStage(Stage* stage) override;

private:
    static constexpr int kOnTop = -2147483647 - 1;
    void addChildImpl(const std::shared_ptr<DisplayObject>& child, int index);
    std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace displaykit
