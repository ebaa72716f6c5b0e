// PixPool<T>: the generic free list behind points, rectangles, label-value
// pairs and flicker effects. get() pops the last free object or makes a new one
// with the pooled class's no-argument factory; put() gives an object back
// unless it is already free; putUnsafe() gives it back without that search
// (callers guard double give-backs themselves). Giving back calls destroy().
//
// The backing array only grows: entries at and above `_count` are stale
// references to objects handed out since, kept until a later give-back,
// preAllocate or clear() overwrites them. Each instantiation registers as its
// own class, "pix.util.PixPool_" + the pooled class's dotted name with "_" for
// "." (so "pix.util.PixPool_pix_math_PixPoint"). Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "IPixDestroyable.h"
#include "IPixPool.h"
#include "PixClass.h"

// The generic pool class entry, "pix.util.PixPool".
const PixClass& pixGenericPoolClass();
std::string pixPoolClassName(const PixClass& pooled);

template <class T>
class PixPool : public PixReflectable, public IPixPool<T> {
public:
    static const PixClass& staticClass() {
        static const PixClass& cls = PixClass::define<PixPool<T>>(pixPoolClassName(T::staticClass()))
                                         .template implements<IPixPool<T>>()
                                         .property("length", &PixPool<T>::get_length)
                                         .noFactory()
                                         .build();
        return cls;
    }
    const PixClass& pixClass() const override { return staticClass(); }

    // With no class given, the pool makes instances of T itself.
    PixPool() : _class(&T::staticClass()) {}
    explicit PixPool(const PixClass* cls) : _class(cls) {}

    int get_length() const { return _count; }

    std::shared_ptr<T> get() {
        if (_count == 0) return create();
        _count--;
        if (static_cast<size_t>(_count) >= _pool.size()) return nullptr;
        return _pool[_count];
    }

    void put(const std::shared_ptr<T>& obj) {
        if (!obj) return;
        for (size_t i = 0; i < _pool.size(); i++) {
            if (_pool[i] == obj) {
                if (static_cast<int>(i) < _count) return;
                break;
            }
        }
        obj->destroy();
        store(obj);
    }

    void putUnsafe(const std::shared_ptr<T>& obj) {
        if (!obj) return;
        obj->destroy();
        store(obj);
    }

    void preAllocate(int numObjects) override {
        for (int i = 0; i < numObjects; i++) store(create());
    }

    std::vector<std::shared_ptr<T>> clear() override {
        _count = 0;
        std::vector<std::shared_ptr<T>> old;
        old.swap(_pool);
        return old;
    }

    // The backing array and the free count, as they are (for tests and tools).
    const std::vector<std::shared_ptr<T>>& items() const { return _pool; }

private:
    std::vector<std::shared_ptr<T>> _pool;
    const PixClass* _class;
    int _count = 0;

    std::shared_ptr<T> create() const {
        if (!_class) return nullptr;
        return std::dynamic_pointer_cast<T>(_class->create());
    }
    void store(std::shared_ptr<T> obj) {
        if (static_cast<size_t>(_count) >= _pool.size())
            _pool.push_back(std::move(obj));
        else
            _pool[_count] = std::move(obj);
        _count++;
    }
};
