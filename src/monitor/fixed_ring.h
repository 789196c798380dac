#pragma once
#include <cstddef>
#include <vector>

// A ring of at most `capacity` items that drops the oldest when full. The
// slots are allocated once, up front, so a week of polling holds exactly as
// much memory as its first minute.
template <typename T>
class FixedRing {
public:
    explicit FixedRing(size_t capacity) : slots_(capacity) {}

    size_t Capacity() const { return slots_.size(); }
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    void Push(const T& item)
    {
        slots_[(first_ + size_) % slots_.size()] = item;
        if (size_ < slots_.size())
            ++size_;
        else
            first_ = (first_ + 1) % slots_.size();
    }

    // 0 is the oldest item, Size() - 1 the newest.
    const T& operator[](size_t index) const { return slots_[(first_ + index) % slots_.size()]; }
    const T& Newest() const { return (*this)[size_ - 1]; }

    size_t BytesHeld() const { return slots_.capacity() * sizeof(T); }

private:
    std::vector<T> slots_;
    size_t first_ = 0;
    size_t size_ = 0;
};
