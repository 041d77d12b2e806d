#pragma once
// A commodity reference: symbol code and exchanges, 84 bytes, little-endian. The same layout in
// memory, in the registry and in the watch-list store.

#include <cstdint>
#include <string>
#include <string_view>

namespace quonda {

#pragma pack(push, 1)
struct SymBaseW {
    char16_t Symbol[40] = {};   // zero-terminated; at most 39 characters
    std::uint16_t mExch = 0;
    std::uint16_t sExch = 0;

    // False (and the record unchanged) when the code does not fit 39 characters.
    bool setSymbol(std::u16string_view code);
    std::u16string symbol() const;
};
#pragma pack(pop)
static_assert(sizeof(SymBaseW) == 84);

// Turns commodity handles of the data centre into references and back.
class CommodityLookup {
public:
    virtual ~CommodityLookup() = default;
    // The reference of a handle; false when the data centre cannot describe it.
    virtual bool describe(std::int64_t handle, SymBaseW& out) = 0;
    // The handle of a reference; 0 when the data centre does not know the commodity.
    virtual std::int64_t find(const SymBaseW& ref) = 0;
};

} // namespace quonda
