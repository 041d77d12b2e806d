/*
 * Turns the flat class list of the quote data into a two-level tree widget and a vector that leads
 * from its rows back to class handles. Roots are placed first and sub classes are then hung under
 * them. The vector holds plain pointers to rows the tree owns, so it is valid only until the tree
 * is cleared or filled again.
 */
#include "ordaxis/foreign/class_tree.h"

#include <QTreeWidget>

#include <algorithm>

namespace ordaxis::foreign {

std::vector<ClassItem> BuildClassTree(QTreeWidget& tree, const quonda::QtegrpAuxDriver& classes)
{
    tree.clear();
    std::vector<ClassItem> items;
    const std::vector<quonda::QtegrpAuxDriver::ClassEntry> found = classes.classesOf(u"NAT_QTE");
    for (const auto& f : found)
        if (classes.GetGrpID(f.handle) == -1)
            items.push_back({new QTreeWidgetItem(&tree, {QString::fromStdU16String(f.name)}), nullptr, f.handle,
                             kRootClass});
    // A second pass, since a sub class may be listed before its root.
    for (const auto& f : found) {
        if (classes.GetGrpID(f.handle) == -1)
            continue;
        const auto owner = std::find_if(items.begin(), items.end(), [&](const ClassItem& c) {
            return c.kind == kRootClass && classes.sameBranch(c.handle, f.handle);
        });
        if (owner == items.end())
            continue;
        // Copied out first, because push_back may reallocate items and invalidate owner.
        QTreeWidgetItem* root = owner->item;
        items.push_back({new QTreeWidgetItem(root, {QString::fromStdU16String(f.name)}), root, f.handle, kSubClass});
    }
    std::sort(items.begin(), items.end(), [](const ClassItem& a, const ClassItem& b) { return a.handle < b.handle; });
    tree.expandAll();
    return items;
}

const ClassItem* SubClassOf(const std::vector<ClassItem>& items, const QTreeWidgetItem* item)
{
    const auto found = std::find_if(items.begin(), items.end(),
                                    [item](const ClassItem& c) { return item && c.item == item && c.kind == kSubClass; });
    return found == items.end() ? nullptr : &*found;
}

} // namespace ordaxis::foreign
