#pragma once
// Field indexes shared by the field tables of one layout.
//
// Most registrations of a quote kind carry the same field ids, so their indexes (field id ->
// position) are the same bytes. With thousands of registrations one index block each is one
// more cache line that every quote frame fetches; one shared block stays in the cache. A
// shared index is never written or freed: a table whose layout changes builds a new index
// (a buffer slot that borrows one takes fresh bytes when it is set) and shares that. A pool
// is bounded: past its limit, or for a long index, a table keeps an index of its own.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace fieldindex {

inline constexpr std::size_t kLongestShared = 2047; // entries (4 KB with the NUL)

class Pool {
public:
    explicit Pool(std::size_t mostLayouts) : most(mostLayouts) {}
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // The pool's copy of count entries followed by a NUL byte, as a buffer slot keeps them: the
    // same entries give the same copy. Null for no entries, more than kLongestShared, or when
    // the pool holds its most layouts already. The copies live as long as the program.
    const std::uint8_t* Shared(const std::uint16_t* entries, std::size_t count);
    std::size_t Layouts();

private:
    std::mutex lock;
    const std::size_t most;
    // The keys are the copies' bytes (without the NUL).
    std::unordered_set<std::string_view> layouts;
};

// The program's pool, for the field tables of every registration.
Pool& Indexes();

} // namespace fieldindex
