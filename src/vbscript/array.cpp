#include "vbscript/value.h"

#include "vbscript/memory_meter.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace vbs {

namespace {

constexpr size_t kMaxDimensions = 60;

size_t countElements(const std::vector<int32_t>& upper)
{
    if (upper.size() > kMaxDimensions)
        raise(err::SubscriptOutOfRange);
    int64_t n = 1;
    for (int32_t u : upper) {
        if (u < -1)
            raise(err::SubscriptOutOfRange);
        n *= static_cast<int64_t>(u) + 1;
        if (n > static_cast<int64_t>(kMaxArrayElements))
            raise(err::OutOfMemory);
    }
    return upper.empty() ? 0 : static_cast<size_t>(n);
}

} // namespace

template <class Fn>
void Array::made(Fn&& fill)
{
    // A constructor that throws runs no destructor: what was charged is given back here.
    try {
        fill();
    } catch (...) {
        if (meter_)
            meter_->discharge(charged_);
        throw;
    }
    settle();
}

Array::Array() : meter_(MemoryMeter::current())
{
    chargeFor(0);
}

Array::Array(std::vector<int32_t> upperBounds, bool fixed)
    : upper_(std::move(upperBounds)), fixed_(fixed), meter_(MemoryMeter::current())
{
    const size_t count = countElements(upper_);
    chargeFor(count);
    made([&] { elements_.resize(count); });
}

Array::Array(const Array& other) : upper_(other.upper_), fixed_(other.fixed_), meter_(MemoryMeter::current())
{
    chargeFor(other.elements_.size());
    made([&] { elements_ = other.elements_; });
}


Array::~Array()
{
    if (meter_)
        meter_->discharge(charged_);
}

void Array::chargeFor(size_t count)
{
    // The array itself is charged too, so an empty one is not free.
    const size_t bytes = sizeof(Array) + count * sizeof(Value);
    if (!meter_ || bytes <= charged_)
        return;
    meter_->charge(bytes - charged_);
    charged_ = bytes;
}

void Array::settle()
{
    if (!meter_)
        return;
    const size_t bytes = sizeof(Array) + elements_.capacity() * sizeof(Value);
    if (bytes < charged_) {
        meter_->discharge(charged_ - bytes);
        charged_ = bytes;
    } else if (bytes > charged_) {
        chargeFor(elements_.capacity());
    }
}

std::shared_ptr<Array> Array::fromValues(std::vector<Value> values)
{
    if (values.size() > kMaxArrayElements)
        raise(err::OutOfMemory);
    auto a = std::make_shared<Array>();
    a->upper_ = {static_cast<int32_t>(values.size()) - 1};
    a->chargeFor(values.capacity());
    a->elements_ = std::move(values);
    a->settle();
    return a;
}

int32_t Array::lbound(size_t dimension) const
{
    if (dimension < 1 || dimension > upper_.size())
        raise(err::SubscriptOutOfRange);
    return 0;
}

int32_t Array::ubound(size_t dimension) const
{
    if (dimension < 1 || dimension > upper_.size())
        raise(err::SubscriptOutOfRange);
    return upper_[dimension - 1];
}

Value& Array::at(std::span<const int32_t> indices)
{
    if (indices.size() != upper_.size() || indices.empty())
        raise(err::SubscriptOutOfRange);
    size_t flat = 0;
    size_t stride = 1;
    for (size_t k = 0; k < indices.size(); ++k) {
        const int32_t i = indices[k];
        if (i < 0 || i > upper_[k])
            raise(err::SubscriptOutOfRange);
        flat += static_cast<size_t>(i) * stride;
        stride *= static_cast<size_t>(upper_[k]) + 1;
    }
    return elements_[flat];
}

Value& Array::at(std::span<const Value> indices)
{
    if (indices.size() == 1)
        return at(std::span<const int32_t>(std::array<int32_t, 1>{indices[0].toInt32()}));
    std::vector<int32_t> ints;
    ints.reserve(indices.size());
    for (const Value& v : indices)
        ints.push_back(v.toInt32());
    return at(std::span<const int32_t>(ints));
}

void Array::redim(std::vector<int32_t> upperBounds, bool preserve)
{
    if (fixed_ || pins_ > 0)
        raise(err::ArrayFixed);
    if (upperBounds.empty())
        raise(err::SubscriptOutOfRange);
    const size_t count = countElements(upperBounds);
    const bool keep = preserve && !upper_.empty();
    if (keep) {
        if (upperBounds.size() != upper_.size())
            raise(err::SubscriptOutOfRange);
        for (size_t k = 0; k + 1 < upper_.size(); ++k)
            if (upperBounds[k] != upper_[k])
                raise(err::SubscriptOutOfRange);
    }
    // The new elements are made before anything changes (an allocation that fails leaves the
    // array as it was); only the last dimension changes with Preserve, and the elements are laid
    // out with it varying slowest, so the kept ones are a prefix.
    chargeFor(elements_.size() + count);   // both sets live until the old one goes
    std::vector<Value> next(count);
    if (keep)
        std::move(elements_.begin(), elements_.begin() + static_cast<std::ptrdiff_t>(std::min(count, elements_.size())),
                  next.begin());
    replace(std::move(upperBounds), std::move(next));
}

void Array::erase()
{
    if (pins_ > 0)
        raise(err::ArrayFixed);
    // A fixed array's elements are variants: each becomes Empty again; a dynamic one is freed.
    if (fixed_) {
        chargeFor(2 * elements_.size());
        replace(upper_, std::vector<Value>(elements_.size()));
    } else {
        replace({}, {});
    }
}

void Array::replace(std::vector<int32_t> upperBounds, std::vector<Value> elements)
{
    // The array is whole again before the old elements go: freeing them may free an object whose
    // release looks at this array.
    std::vector<Value> old = std::exchange(elements_, std::move(elements));
    upper_ = std::move(upperBounds);
    old = {};
    settle();
}

} // namespace vbs
