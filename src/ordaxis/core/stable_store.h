#pragma once
// StableStore<T>: an append-only list whose elements never move, for the merge indexes, which
// keep pointers to them. Elements live in blocks of kBlock: one allocation per block, where a
// std::deque of records of a few hundred bytes allocates a node every two elements (a day of
// orders made thousands of small allocations per index).

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace ordaxis {

template <class T, std::size_t kBlock = 256>
class StableStore {
public:
    // Appends value; the element stays where it is until clear().
    T& push_back(T value)
    {
        if (size_ == blocks_.size() * kBlock)
            blocks_.push_back(std::make_unique<T[]>(kBlock));
        T& element = (*this)[size_];
        element = std::move(value);
        ++size_;
        return element;
    }
    T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    std::size_t size() const { return size_; }
    void clear()
    {
        blocks_.clear();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

} // namespace ordaxis
