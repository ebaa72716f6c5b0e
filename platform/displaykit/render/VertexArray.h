#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace displaykit {

// The floats of the pending batch. Unlike a vector it does not zero what it
// grows by: every float handed out is written before the batch is drawn.
class VertexArray {
public:
    float* data() { return data_.get(); }
    const float* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    float& operator[](size_t i) { return data_[i]; }
    // Room for n more floats at the end, to be filled by the caller.
    float* grow(size_t n) {
        if (size_ + n > capacity_) {
            size_t capacity = std::max<size_t>(capacity_ * 2, std::max<size_t>(size_ + n, 4096));
            std::unique_ptr<float[]> bigger(new float[capacity]);
            if (size_) std::memcpy(bigger.get(), data_.get(), size_ * sizeof(float));
            data_ = std::move(bigger);
            capacity_ = capacity;
        }
        float* at = data_.get() + size_;
        size_ += n;
        return at;
    }
    // Keeps the first n floats.
    void truncate(size_t n) { size_ = std::min(size_, n); }

private:
    std::unique_ptr<float[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace displaykit
