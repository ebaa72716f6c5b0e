#include "PixCallback.h"

namespace pix_callback_detail {
uint64_t nextId() {
    // Main thread only, like every engine object; atomic so that worker code
    // creating callbacks can never hand out the same identity twice.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}
}  // namespace pix_callback_detail
