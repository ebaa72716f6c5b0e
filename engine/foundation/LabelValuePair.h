// A pooled label and value: the pieces of the engine's debug strings
// (PixStringUtil::getDebugString), taken with weak() and given back by it.
#pragma once
#include <memory>
#include <string>

#include "Dynamic.h"
#include "IPixDestroyable.h"
#include "PixPool.h"

class LabelValuePair : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(LabelValuePair)
public:
    std::string label;
    Dynamic value;

    // A pair from the pool holding label and value.
    static std::shared_ptr<LabelValuePair> weak(std::string label, Dynamic value);
    LabelValuePair& create(std::string label, Dynamic value);
    // Gives the pair back to the pool (which destroys it).
    void put();
    void destroy() override;

    // The pool, made at start-up.
    static std::shared_ptr<PixPool<LabelValuePair>> _pool;
};
