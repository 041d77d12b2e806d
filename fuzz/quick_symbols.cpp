// The quick-symbol file QuickSym.dat: read into a list as the foreign futures windows read it
// (every second symbol known), and each record's group and symbol then taken as text.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "ordaxis/core/quick_info.h"

#include <QString>

#include <cstdlib>
#include <iterator>

TESSEL_FUZZ_TARGET(quick_symbols)
{
    fuzz::setUp();
    const std::string path = fuzz::writeFile("QuickSym.dat", data, size);
    ListBase<ordaxis::_KT_QUICKINFO> list;
    std::int64_t next = 0;
    const auto resolve = [&next](const ordaxis::_KT_QUICKINFO&) { return ++next % 2 == 0 ? next : 0; };
    if (!ordaxis::LoadQuickInfoFile(list, std::u16string(path.begin(), path.end()), resolve))
        return 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        const ordaxis::_KT_QUICKINFO* item = list.GetAt(i);
        if (!item)
            std::abort();
        const auto text = [](const char16_t (&field)[200]) {
            return QString::fromUtf16(field, std::find(std::begin(field), std::end(field), u'\0') - field);
        };
        (void)text(item->GroupName).size();
        (void)text(item->Symbol).size();
    }
    return 0;
}
