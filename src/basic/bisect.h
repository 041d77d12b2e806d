#pragma once
// Searches over positions 0 .. count-1 of a sorted table that is read by position.

#include <algorithm>

// A position whose comparison is 0, found by halving: compare(i) < 0 when the key sorts before
// position i, > 0 when after. When several positions compare equal, the first one the halving
// meets is given. -1 when none does.
template <typename Compare>
int Bisect(int count, Compare compare)
{
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = compare(mid);
        if (c == 0)
            return mid;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

// The first position for which before(i) is false, count when none is; before must hold for a
// leading run of positions only.
template <typename Before>
int PartitionPoint(int count, Before before)
{
    // Halving over a counted range, as std::partition_point does over iterators.
    int first = 0;
    int length = std::max(count, 0);
    while (length > 0) {
        const int half = length / 2;
        if (before(first + half)) {
            first += half + 1;
            length -= half + 1;
        } else {
            length = half;
        }
    }
    return first;
}
