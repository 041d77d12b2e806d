/*
 * Keeps the foreign windows' quick symbols in the control's kernel list and serves them by group.
 * LoadQuickGroups refills that shared list from the file, and QuickGroupCells filters the same
 * list, so its result reflects the latest load.
 */
#include "ordaxis/foreign/quick_groups.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/quick_info.h"

#include "platform/appdata.h"
#include "platform/codepage.h"

#include <QComboBox>
#include <QDir>

namespace ordaxis::foreign {

void LoadQuickGroups(COrdaxisCtrl& control, QComboBox& groups, const QString& defaultName)
{
    // Clearing, filling and selecting would otherwise signal index changes from a half-filled
    // combo; the caller has to refresh the cells itself.
    const QSignalBlocker quiet(&groups);
    groups.clear();
    const std::string folder = platform::appDataFolder() + "/Haldmere/BRYX/Tessel/Order/QuickSym";
    QDir().mkpath(QString::fromStdString(folder));
    const bool loaded = LoadQuickInfoFile(control.kernel(), platform::toWide(folder + "/QuickSym.dat"));
    const ListBase<_KT_QUICKINFO>& list = control.kernel().QuickList;
    for (int group = 0; group < kQuickGroups; ++group) {
        QString name;
        // The group's first record names it. After a failed load the list is not searched, so
        // group 2 becomes the default name and "3".
        for (int i = 0; loaded && i < list.GetCount(); ++i)
            if (list.GetAt(i)->Group == group) {
                name = QString::fromUtf16(list.GetAt(i)->GroupName);
                break;
            }
        groups.insertItem(group, name.isEmpty() ? defaultName + QString::number(group + 1) : name);
    }
    groups.setCurrentIndex(0);
}

std::vector<QuickCell> QuickGroupCells(COrdaxisCtrl& control, int group, const quonda::SymbolAuxDriver& symbols)
{
    std::vector<QuickCell> cells;
    const ListBase<_KT_QUICKINFO>& list = control.kernel().QuickList;
    // A group of -1, a combo without a selection, gives no cells.
    for (int i = 0; group >= 0 && i < list.GetCount() && cells.size() < kQuickCells; ++i) {
        const _KT_QUICKINFO& q = *list.GetAt(i);
        if (q.Group != group || q.Symbol[0] == 0)
            continue;
        const std::int64_t handle =
            quonda::QuoteCtrlGetHInfo(control.quoteSite(), q.mExch, q.sExch, platform::Bstr(q.Symbol));
        QString name;
        // An unknown contract still takes its cell, with an empty name.
        if (handle) {
            symbols.put_Handle(handle);
            name = QString::fromStdU16String(symbols.get_Name());
        }
        cells.push_back({handle, name});
    }
    return cells;
}

} // namespace ordaxis::foreign
