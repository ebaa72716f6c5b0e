// The pool interface of PixPool<T>: preAllocate(count) and clear(), which
// empties the pool and returns its old backing array.
#pragma once
#include <memory>
#include <vector>

#include "PixReflectable.h"

const PixClass& pixIPixPoolClass();

template <class T>
class IPixPool {
public:
    static const PixClass& staticClass() { return pixIPixPoolClass(); }
    virtual ~IPixPool() = default;
    virtual void preAllocate(int numObjects) = 0;
    virtual std::vector<std::shared_ptr<T>> clear() = 0;
};
