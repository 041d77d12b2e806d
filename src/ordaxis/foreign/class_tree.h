#pragma once
// The class tree of the data centre's set "NAT_QTE" the foreign windows choose a contract from:
// the root classes (group id -1) first, then every class under the first root of its sub-group,
// exchange and group type (a class without one is not offered), the items sorted by handle.

#include "quonda/drivers/aux_drivers.h"

#include <cstdint>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace ordaxis::foreign {

struct ClassItem {
    QTreeWidgetItem* item;
    QTreeWidgetItem* root;   // null for a root
    std::int64_t handle;
    int kind;                // kRootClass or kSubClass
};
constexpr int kRootClass = 5, kSubClass = 0;

// Empties the tree and fills it; the classes shown, sorted by handle.
std::vector<ClassItem> BuildClassTree(QTreeWidget& tree, const quonda::QtegrpAuxDriver& classes);

// The sub class of a tree item, or null (a root, or no item).
const ClassItem* SubClassOf(const std::vector<ClassItem>& items, const QTreeWidgetItem* item);

} // namespace ordaxis::foreign
