#pragma once
// The lines of a monitor list, newest first. New lines come in batches at the top (O(batch));
// a cap, when set, drops the oldest from the bottom.

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <deque>

namespace quonda {

class LineListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Adds the lines in arrival order: the last one becomes the first row.
    void prepend(const QStringList& lines);
    // Drops the last rows while more than `max` remain.
    void trim(int max);
    void clear();
    QString line(int row) const { return lines_[static_cast<size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::deque<QString> lines_;
};

} // namespace quonda
