/*
 * Loads and saves the quick-symbol list as raw _KT_QUICKINFO records. Loading filters the records
 * through a resolver; the kernel versions supply the control's symbol look-up and the kernel's
 * QuickList. The struct's bytes are the file format, so a change to its layout makes existing
 * files unreadable.
 */
#include "ordaxis/core/quick_info.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_kernel.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstring>
#include <vector>

namespace ordaxis {

namespace {

QString filePath(std::u16string_view path)
{
    // The length is passed along because a string view need not be zero-terminated.
    return QString::fromUtf16(path.data(), static_cast<qsizetype>(path.size()));
}

} // namespace

bool LoadQuickInfoFile(ListBase<_KT_QUICKINFO>& list, std::u16string_view path, const QuickSymbolResolver& resolve)
{
    QFile file(filePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    // The division drops an incomplete last record: 2000 bytes give 2 records, and the remaining
    // 384 bytes are ignored.
    const auto records = static_cast<std::size_t>(data.size()) / sizeof(_KT_QUICKINFO);
    if (records == 0)
        return false;
    // Emptied only after the file has been read and holds a record, so the failures above leave
    // the old list in place.
    list.RemoveAll(true);
    for (std::size_t i = 0; i < records; ++i) {
        _KT_QUICKINFO record;
        std::memcpy(&record, data.constData() + i * sizeof record, sizeof record);
        record.GroupName[199] = 0;   // a damaged file cannot leave a text unterminated
        // Must come before the resolver runs, since it reads Symbol as a terminated text.
        record.Symbol[199] = 0;
        // A record without a symbol only keeps its group's name (a group renamed while empty).
        const bool nameOnly = record.Symbol[0] == 0 && record.GroupName[0] != 0;
        // With an empty resolver only the name-only records are kept.
        if (nameOnly || (resolve && resolve(record) != 0))
            *list.Add() = record;
    }
    return true;
}

bool SaveQuickInfoFile(const ListBase<_KT_QUICKINFO>& list, std::u16string_view path)
{
    // QSaveFile writes to a temporary file and replaces the real one in commit; returning early
    // after a failed write leaves the previous file untouched.
    QSaveFile file(filePath(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int i = 0; i < list.GetCount(); ++i) {
        const _KT_QUICKINFO* record = list.GetAt(i);
        if (record != nullptr &&
            file.write(reinterpret_cast<const char*>(record), sizeof *record) != static_cast<qint64>(sizeof *record))
            return false;
    }
    return file.commit();
}

bool LoadQuickInfoFile(TradeKernel& kernel, std::u16string_view path)
{
    COrdaxisCtrl& control = kernel.owner();
    return LoadQuickInfoFile(kernel.QuickList, path, [&control](const _KT_QUICKINFO& r) {
        return control.VQGetHInfo(r.mExch, r.sExch, platform::Bstr(r.Symbol), nullptr);
    });
}

bool SaveQuickInfoFile(const TradeKernel& kernel, std::u16string_view path)
{
    return SaveQuickInfoFile(kernel.QuickList, path);
}

} // namespace ordaxis
