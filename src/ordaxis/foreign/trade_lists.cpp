/*
 * Rebuilds the two combo boxes of a market's trade types and conditions from the kernel's lists.
 * For each box the kernel list is loaded for the exchange pair first, then the box is emptied,
 * enabled and filled, and disabled again if its first text is blank. Types come before conditions,
 * and only the conditions box has its signals blocked, until the function returns.
 */
#include "ordaxis/foreign/trade_lists.h"

#include "ordaxis/core/market_lists.h"
#include "ordaxis/core/trade_kernel.h"

#include <QComboBox>

namespace ordaxis::foreign {

void FillTradeLists(TradeKernel& kernel, std::uint16_t exch, std::uint16_t sExch, QComboBox& types,
                    QComboBox& conditions, const std::function<QString(char16_t code)>& typeText)
{
    LoadOTypeList(kernel, exch, sExch);
    types.clear();
    types.setEnabled(true);
    for (int i = 0; i < kernel.OTypeList.GetCount(); ++i) {
        const char16_t code = *kernel.OTypeList.GetAt(i);
        const QString text = typeText(code);
        // An unrecognised code leaves the box one entry short of i, so the entries after it are
        // not added either.
        if (!text.isEmpty() && i <= types.count())
            types.insertItem(i, text, QChar(code));
    }
    types.setCurrentIndex(types.count() ? 0 : -1);
    if (types.currentText().isEmpty())
        types.setEnabled(false);

    LoadFordtList(kernel, exch, sExch);
    const QSignalBlocker quiet(&conditions);
    conditions.clear();
    conditions.setEnabled(true);
    // Each condition inserted at its index pushes this blank down, so it ends up last and is
    // selected only when no condition matched.
    if (exch == 1)
        conditions.addItem(QString());
    static constexpr const char16_t* kNames[] = {u"ROD", u"IOC", u"FOK", u"OCO", u"STI", u"FAK"};
    for (int i = 0; i < kernel.FordtList.GetCount(); ++i)
        for (int code = 0; code < 6; ++code)
            if (kernel.FordtList.GetAt(i)->Name == kNames[code])
                conditions.insertItem(i, QString::fromUtf16(kNames[code]), QChar(u'0' + code));
    conditions.setCurrentIndex(conditions.count() ? 0 : -1);
    if (conditions.currentText().isEmpty())
        conditions.setEnabled(false);
}

} // namespace ordaxis::foreign
