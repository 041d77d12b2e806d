// The halving searches agree with the standard algorithms over every position of small tables.

#include "basic/bisect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(Bisect, PartitionPointAndBisectMatchTheStandardSearches)
{
    for (int count = 0; count <= 9; ++count) {
        std::vector<int> sorted;
        for (int i = 0; i < count; ++i)
            sorted.push_back(i / 2 * 10); // pairs of equal keys: 0 0 10 10 20 ...
        // Stored keys are multiples of 10, so steps of 5 from -5 try present keys, the gaps
        // between them and values beyond both ends.
        for (int key = -5; key <= count * 5 + 5; key += 5) {
            const int expected = static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), key) - sorted.begin());
            EXPECT_EQ(PartitionPoint(count, [&](int i) { return sorted[i] < key; }), expected)
                << "count " << count << " key " << key;
            // The callback gives the side on which the key lies, 0 for a hit. Either of two equal
            // keys may be found, so the value at the position is compared, not the position.
            const int at = Bisect(count, [&](int i) { return key < sorted[i] ? -1 : key > sorted[i] ? 1 : 0; });
            const bool present = std::binary_search(sorted.begin(), sorted.end(), key);
            if (present)
                EXPECT_EQ(sorted[at], key) << "count " << count << " key " << key;
            else
                EXPECT_EQ(at, -1) << "count " << count << " key " << key;
        }
    }
    // A negative count acts as an empty range, even with a predicate that holds everywhere.
    EXPECT_EQ(PartitionPoint(-3, [](int) { return true; }), 0);
}
