// A display filter. Filters are kept on display objects and cameras but the
// renderer does not apply them.
#pragma once
#include <memory>

namespace displaykit {

class BitmapFilter {
public:
    virtual ~BitmapFilter() = default;
    virtual std::shared_ptr<BitmapFilter> clone() const { return std::make_shared<BitmapFilter>(*this); }
};

}  // namespace displaykit
