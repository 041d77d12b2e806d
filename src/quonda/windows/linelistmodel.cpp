/*
 * Holds text lines newest first for a Qt view, announcing each change through the model's begin
 * and end calls so the view stays in step with the deque.
 */
#include "quonda/windows/linelistmodel.h"

namespace quonda {

void LineListModel::prepend(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    beginInsertRows({}, 0, static_cast<int>(lines.size()) - 1);
    // Pushing a, b, c in front of x gives c, b, a, x, so rows 0 to 2 are new.
    for (const QString& line : lines)
        lines_.push_front(line);
    endInsertRows();
}

void LineListModel::trim(int max)
{
    const int n = rowCount();
    // A negative max leaves the list uncapped.
    if (max < 0 || n <= max)
        return;
    beginRemoveRows({}, max, n - 1);
    lines_.resize(static_cast<size_t>(max));
    endRemoveRows();
}

void LineListModel::clear()
{
    beginResetModel();
    lines_.clear();
    endResetModel();
}

int LineListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant LineListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return lines_[static_cast<size_t>(index.row())];
}

} // namespace quonda
