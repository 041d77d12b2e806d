#pragma once
// One node of a class tree (_CLASSTREE): a market group, option month, watch-list group,
// ranking or one of their roots and classes, with the commodity handles it holds. The node is
// what bus type 2 (BUS_GROUP) carries: receivers read its kind and handles during the send.
// The tree items are pointers here, so the kind does not sit at byte 16 as it does where
// handles are 32 bits; every reader goes through this declaration.

#include <cstdint>
#include <memory>
#include <vector>

class QTreeWidgetItem;

namespace tessel {

enum ClassKind : std::uint8_t {
    kMarketGroup = 0,    // group of a market set; key: classify handle
    kOptionGroup = 1,    // group of an option set, split into months when expanded
    kOptionMonth = 2,    // settlement month of an option group
    kWatchGroup = 3,     // watch-list group; key: group index
    kRanking = 4,        // server ranking; key: kRankingKeyBase + catalogue index
    kStockSet = 5,       // root or class of a stock set
    kWatchRoot = 6,
    kOptionSet = 7,      // root or class of an option set
    kFuturesSet = 9,     // root or class of a futures set
    kRankingRoot = 10,   // ranking root and ranking classes
    kPositionRoot = 11,
};

// A ranking node's key is this base plus the ranking's index in the catalogue.
constexpr std::int64_t kRankingKeyBase = 10000987321;
inline int rankingIndexOf(std::int64_t key) { return static_cast<int>(key - kRankingKeyBase); }

struct _CLASSTREE {
    QTreeWidgetItem* item = nullptr;
    QTreeWidgetItem* parentItem = nullptr;
    std::int64_t key = 0;
    std::uint8_t kind = 0;
    std::uint8_t loaded = 0;
    std::vector<std::int64_t> handles;
};

// The host's nodes; the list owns them, so a node's address stays put while it lives.
using ClassTreeNodes = std::vector<std::unique_ptr<_CLASSTREE>>;

} // namespace tessel
