#include "quonda/basics/sharedfieldindex.h"

#include "quonda/basics/slotarena.h"

#include <cstring>

namespace fieldindex {

const std::uint8_t* Pool::Shared(const std::uint16_t* entries, std::size_t count)
{
    if (entries == nullptr || count == 0 || count > kLongestShared)
        return nullptr;
    const std::size_t bytes = count * sizeof(std::uint16_t);
    const std::string_view key(reinterpret_cast<const char*>(entries), bytes);
    std::lock_guard guard(lock);
    if (auto it = layouts.find(key); it != layouts.end())
        return reinterpret_cast<const std::uint8_t*>(it->data());
    if (layouts.size() >= most)
        return nullptr;
    std::uint8_t* block = slotarena::Allocate(bytes + 1);
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, entries, bytes);
    block[bytes] = 0;
    layouts.insert(std::string_view(reinterpret_cast<const char*>(block), bytes));
    return block;
}

std::size_t Pool::Layouts()
{
    std::lock_guard guard(lock);
    return layouts.size();
}

Pool& Indexes()
{
    // A few hundred layouts at most in practice; the bound keeps a stream of odd ones from
    // growing it without end (4 MB at worst).
    static Pool* pool = new Pool(1024); // its copies are borrowed until the program ends
    return *pool;
}

} // namespace fieldindex
