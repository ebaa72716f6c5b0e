// Helpers that release an object, or every object of a list, and return null, so
// that a destroy method releases and clears a field in one statement:
//     _frames = PixDestroyUtil::destroy(_frames);
//     members = PixDestroyUtil::destroyArray(members);
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace displaykit {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
}  // namespace displaykit

class PixDestroyUtil {
public:
    PixDestroyUtil() = delete;

    // Calls the object's destroy (any IPixDestroyable, through a pointer of any kind).
    template <class P>
    static std::nullptr_t destroy(const P& object) {
        if (object) object->destroy();
        return nullptr;
    }

    // Destroys every non-null element, walking by index and re-reading the length, so
    // elements appended meanwhile are reached; then empties the list, which stays the
    // same list object.
    template <class T>
    static std::nullptr_t destroyArray(std::vector<T>* list) {
        return each(list, [](const T& e) { e->destroy(); });
    }
    template <class T>
    static std::nullptr_t destroyArray(std::vector<T>& list) {
        return destroyArray(&list);
    }
    template <class T>
    static std::nullptr_t destroyArray(const std::shared_ptr<std::vector<T>>& list) {
        return destroyArray(list.get());
    }

    // Returns a pooled object to its pool (any IPixPooled).
    template <class P>
    static std::nullptr_t put(const P& object) {
        if (object) object->put();
        return nullptr;
    }

    // As destroyArray, calling put instead of destroy.
    template <class T>
    static std::nullptr_t putArray(std::vector<T>* list) {
        return each(list, [](const T& e) { e->put(); });
    }
    template <class T>
    static std::nullptr_t putArray(std::vector<T>& list) {
        return putArray(&list);
    }
    template <class T>
    static std::nullptr_t putArray(const std::shared_ptr<std::vector<T>>& list) {
        return putArray(list.get());
    }

    // Frees the bitmap's pixels (it becomes 0 by 0).
    static std::nullptr_t dispose(const std::shared_ptr<displaykit::BitmapData>& bitmap);
    // The bitmap itself when its size is width by height; otherwise it is disposed and
    // the result is null.
    static std::shared_ptr<displaykit::BitmapData> disposeIfNotEqual(
        const std::shared_ptr<displaykit::BitmapData>& bitmap, double width, double height);
    // Detaches child from parent when it lies anywhere below it.
    static std::nullptr_t removeChild(const std::shared_ptr<displaykit::DisplayObjectContainer>& parent,
                                      const std::shared_ptr<displaykit::DisplayObject>& child);

private:
    template <class T, class F>
    static std::nullptr_t each(std::vector<T>* list, F release) {
        if (!list) return nullptr;
        for (size_t i = 0; i < list->size(); ++i) {
            T element = (*list)[i];  // held across the call, which may change the list
            if (element) release(element);
        }
        list->clear();
        return nullptr;
    }
};
