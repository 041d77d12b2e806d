/*
 * Presents symbol records, given as bare addresses, as a two-column table for a Qt view. A reset
 * copies the addresses and sizes a cache of empty names to match, so one row number indexes both.
 * Later calls to data follow an address to read the text, so the records have to stay in place
 * while their rows are shown.
 */
#include "quonda/windows/symbolresultmodel.h"

#include "quonda/basics/records.h"

#include "platform/codepage.h"

namespace quonda {

namespace {

// The row is not checked here; it has to be below the number of records.
const _SINFO* recordAt(const std::vector<int64_t>& records, int row)
{
    return reinterpret_cast<const _SINFO*>(static_cast<intptr_t>(records[static_cast<size_t>(row)]));
}

} // namespace

SymbolResultModel::SymbolResultModel(QObject* parent) : QAbstractTableModel(parent)
{
    const std::pair<uint16_t, std::pair<const char16_t*, const char16_t*>> titles[] = {
        {1033, {u"Code", u"Name"}}, {2052, {u"代码", u"名称"}}, {1028, {u"代碼", u"名稱"}}, {3076, {u"代碼", u"名稱"}}};
    // For each language the code title goes in before the name title, so headerData can use the
    // column number as the text index: section 1 gives the second text.
    for (const auto& [language, texts] : titles) {
        lang_.AddLanguage(language);
        lang_.AddText(language, texts.first);
        lang_.AddText(language, texts.second);
    }
}

void SymbolResultModel::reset(const int64_t* records, int count, QColor colour)
{
    beginResetModel();
    // A negative count is taken as zero and leaves the table empty.
    records_.assign(records, records + (count > 0 ? count : 0));
    // Emptied together with the addresses, or a row would keep the name of the record it held
    // before.
    names_.assign(records_.size(), std::nullopt);
    colour_ = colour;
    endResetModel();
}

void SymbolResultModel::clear()
{
    beginResetModel();
    records_.clear();
    names_.clear();
    endResetModel();
}

int SymbolResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int SymbolResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QString SymbolResultModel::nameOf(int row) const
{
    std::optional<QString>& name = names_[static_cast<size_t>(row)];
    if (!name) {
        // 8-bit text to UTF-16, read as Big5 and shown in the user's script.
        std::u16string text = platform::toWide(recordAt(records_, row)->Name.Text());
        name = QString::fromStdU16String(lang_.ConvertBig5ForDisplay(text));
    }
    return *name;
}

QVariant SymbolResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::ForegroundRole)
        return colour_;
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == 0)
        return QString::fromStdU16String(platform::toWide(recordAt(records_, index.row())->Symbol.Text()));
    return nameOf(index.row());
}

QVariant SymbolResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 1)
        return {};
    const char16_t* text = lang_.GetText(section);
    return text != nullptr ? QString::fromUtf16(text) : QString();
}

} // namespace quonda
