/*
 * Converts a registration to the image stored at the head of its files and matches such an image
 * against a registration.
 */
#include "quonda/history/hisrecords.h"

#include <cstring>

_REGHISHEAD _REGHIS::Head() const
{
    _REGHISHEAD h{};
    std::memcpy(h.Symbol, Symbol, sizeof h.Symbol);
    h.Exch = Exch;
    h.sExch = sExch;
    h.Period = Period;
    h.Gap = Gap;
    h.rType = rType;
    h.Gathering = Gathering;
    h.LastTime = LastTime;
    h.ReRequest = ReRequest;
    h.Holders = Holders;
    h.LastVolume = LastVolume;
    return h;
}

// Compares identity only; times, volumes and holders may differ between file and registration.
bool _REGHIS::Owns(const _REGHISHEAD& head) const
{
    return head.Exch == Exch && head.sExch == sExch && head.Period == Period && head.Gap == Gap &&
           std::strncmp(head.Symbol, Symbol, sizeof head.Symbol) == 0;
}

const _REGHISHEAD* HisTable::Blob() const
{
    // The length test comes before the cast, so a descriptor of another size gives null.
    if (DescriptorLength() != static_cast<int32_t>(sizeof(_REGHISHEAD)))
        return nullptr;
    return reinterpret_cast<const _REGHISHEAD*>(Descriptor());
}

_REGHISHEAD* HisTable::Blob()
{
    return const_cast<_REGHISHEAD*>(static_cast<const HisTable*>(this)->Blob());
}

// Clears records and image together, so neither outlives a rejected file.
void HisTable::Reset()
{
    RemoveAll(true);
    DropBlob();
}
