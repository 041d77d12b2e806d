#pragma once
// The rows of the symbol search pop-up: the symbol records the last search found, shown as code
// and name. Texts are made when the view asks for a row and kept, so a refill costs only the
// copy of the addresses; the name of a row is converted (Big5 to the user's script) once.

#include "basic/langtext.h"
#include "platform/gdi.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quonda {

class SymbolResultModel : public QAbstractTableModel {
public:
    explicit SymbolResultModel(QObject* parent = nullptr);

    // Replaces the rows with these symbol record addresses, drawn in `colour`.
    void reset(const int64_t* records, int count, QColor colour);
    void clear();
    const std::vector<int64_t>& records() const { return records_; }
    QColor colour() const { return colour_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString nameOf(int row) const;

    std::vector<int64_t> records_;
    mutable std::vector<std::optional<QString>> names_;
    QColor colour_;
    mutable KtLangText lang_; // column titles and the name conversion
};

} // namespace quonda
